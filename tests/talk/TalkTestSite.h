#pragma once

// A small intercom site for the talk-window suites: the call engine over the
// host stand-in with the PC's SIP client registered and one door station in
// the server core, and a talk window set up the way the page sets one up.

#include <HostSandbox.h>
#include <MediaControl.h>
#include <QueuedSignalCounter.h>
#include <SdkControl.h>
#include <WarningRecorder.h>

#include <QCoreApplication>
#include <QMetaType>
#include <QMutex>
#include <QSignalSpy>
#include <QStringList>
#include <QTimer>

#include <media/QRealPlayCtrl.h>

#include <memory>

#include "Calculagraph.h"
#include "TalkDialog.h"
#include "VideoIntercomManager.h"

namespace TalkTest {

const int64_t kStation = 11;
const char *const kStationNumber = "1001";

// The types the page registers before any of them crosses a thread (the
// engine registers its own).
inline void registerMetaTypes()
{
    qRegisterMetaType<VideoIntercomState>("VideoIntercomState");
    qRegisterMetaType<TarvelModel::VIRecordInfo>("TarvelModel::VIRecordInfo");
}

class Site
{
public:
    Site()
    {
        engine = std::make_unique<VideoIntercomManager>();
        engine->start();
        Corvex::tagSIP_NUMADNDEV_INFO entry;
        entry.strSipNum = kStationNumber;
        entry.emDevType = Corvex::EM_SIPDEV_ZELK;
        entry.strPassword = "123456";
        entry.strIP = "10.0.0.9";
        entry.iDevUniqueID = kStation;
        entry.iOperateType = Corvex::EM_SIPOPERATE_ADD;
        const bool added =
            Corvex::CVideoIntercomServerCore::Instance(0)->OperateOneSipDev(entry) == 0;

        PannelDeviceInfo pc;
        pc.devUniqueID = -1;
        pc.eVICallStatus = VICallStatus_Unregistered;
        // Emitted on an SDK thread; the engine's own queued slot has run when
        // the count moves.
        QueuedSignalCounter registered(engine.get(), &VideoIntercomManager::sgnDealRegisterEvent);
        engine->addClients({pc});
        const bool answered = registered.waitFor(1, 5000);
        m_ready = host.isValid() && added && answered;
    }

    bool isReady() const { return m_ready; }

    // A window for the station, prepared and shown as the page does it, with
    // the engine's call states forwarded to it.
    std::unique_ptr<TalkDialog> makeWindow(int doorCount = 2)
    {
        auto window = std::make_unique<TalkDialog>(nullptr);
        window->setVideoIntercomManager(engine.get());
        window->resetCallState();
        window->setDevName(QStringLiteral("Gate A"));
        window->setDevUniqueID(kStation);
        startTime = QDateTime::currentDateTime().addSecs(-5);
        window->setStartTime(startTime);
        window->setDoorCount(doorCount);
        window->show();
        QObject::connect(engine.get(), &VideoIntercomManager::sgnVIStateChanage, window.get(),
                         &TalkDialog::onVIStateChanage);
        return window;
    }

    // The station calls the PC; the invitation stands until answered.
    bool stationCalls()
    {
        return KestravaControl::SdkControl::deviceInvites(QString::fromLatin1(kStationNumber));
    }

    HostSandbox host;
    std::unique_ptr<VideoIntercomManager> engine;
    QDateTime startTime; // of the latest window

private:
    bool m_ready = false;
};

inline QRealPlayCtrl *videoOf(TalkDialog &window)
{
    return window.findChild<QRealPlayCtrl *>(QStringLiteral("realPlayWidget"));
}

inline Calculagraph *clockOf(TalkDialog &window)
{
    return window.findChild<Calculagraph *>(QStringLiteral("calculagraphWidget"));
}

// The timer of the window's delayed close after the peer hangs up.
inline QTimer *delayCloseTimerOf(TalkDialog &window)
{
    return window.findChild<QTimer *>(QStringLiteral("delayCloseTimer"));
}

inline KestravaControl::RealPlayState videoStateOf(TalkDialog &window)
{
    return KestravaControl::realPlayState(videoOf(window));
}

inline TarvelModel::VIRecordInfo recordAt(const QSignalSpy &spy, int index)
{
    return spy.at(index).at(0).value<TarvelModel::VIRecordInfo>();
}

// The shared recorder of Qt warnings, under the name the suites use.
using ::WarningRecorder;

} // namespace TalkTest
