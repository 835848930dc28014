#pragma once

// Small helpers shared by the call-engine suites: an engine over the host
// stand-in, the PC's client registered through the SDK's own threads, SIP
// entries put into the server core, and a recorder of Qt warnings.

#include "VideoIntercomManager.h"

#include <QueuedSignalCounter.h>
#include <SdkControl.h>
#include <WarningRecorder.h>

#include <QCoreApplication>
#include <QMutex>
#include <QStringList>
#include <QTest>

#include <memory>

namespace EngineTest {

// The PC's own client record, as the page hands it over.
inline PannelDeviceInfo pcClientRecord()
{
    PannelDeviceInfo record;
    record.devUniqueID = -1;
    record.eVICallStatus = VICallStatus_Unregistered;
    return record;
}

inline std::unique_ptr<VideoIntercomManager> startedEngine()
{
    std::unique_ptr<VideoIntercomManager> engine(new VideoIntercomManager());
    engine->start();
    return engine;
}

// Adds the PC's client and waits until the SDK's registration result has
// reached the engine's slot on this thread (the result is emitted on an SDK
// thread; the engine's own queued slot runs before the counter's).
inline bool registerPcClient(VideoIntercomManager &engine)
{
    QueuedSignalCounter results(&engine, &VideoIntercomManager::sgnDealRegisterEvent);
    engine.addClients({pcClientRecord()});
    return results.waitFor(1, 5000);
}

// A device entry straight in the server core.
inline bool addSipEntry(const std::string &number, int64_t devUniqueID,
                        Corvex::EM_SIPDEV_TYPE kind = Corvex::EM_SIPDEV_ZELK)
{
    Corvex::tagSIP_NUMADNDEV_INFO entry;
    entry.strSipNum = number;
    entry.emDevType = kind;
    entry.strPassword = "123456";
    entry.strIP = "10.0.0.9";
    entry.iDevUniqueID = devUniqueID;
    entry.iOperateType = Corvex::EM_SIPOPERATE_ADD;
    return Corvex::CVideoIntercomServerCore::Instance(0)->OperateOneSipDev(entry) == 0;
}

// The shared recorder of Qt warnings, under the name the suites use.
using ::WarningRecorder;

} // namespace EngineTest
