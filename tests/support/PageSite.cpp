#include "PageSite.h"

#include <DeviceControl.h>
#include <PluginHostControl.h>
#include <QueuedSignalCounter.h>
#include <SdkControl.h>
#include <SystemControl.h>
#include <Wait.h>

#include "QuickVIWidget.h"
#include "TalkDialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QSettings>
#include <QTimer>

#include <system/HostFolders.h>

namespace {

void writeRingTimeout(const PageSiteOptions &options)
{
    if (options.ringTimeoutSeconds <= 0 && options.ringTimeoutText.isEmpty())
        return;
    QSettings config(QGetUserConfDirPath() + QStringLiteral("VIConfig.ini"), QSettings::IniFormat);
    config.setValue(QStringLiteral("VIConfig/RingTimeout"),
                    options.ringTimeoutText.isEmpty() ? QString::number(options.ringTimeoutSeconds)
                                                      : options.ringTimeoutText);
}

} // namespace

PageSite::PageSite()
{
    window.resize(1280, 900);
}

PageSite::~PageSite()
{
    if (page)
        page->UnInit();
    delete page.data();
    Kestrava::g_hostServiceTable = HostServiceTable();
}

bool PageSite::start(const PageSiteOptions &options)
{
    namespace Sdk = KestravaControl::SdkControl;
    if (!options.skin.isEmpty())
        KestravaControl::setSkinVersion(options.skin);
    writeRingTimeout(options);

    list.push_back(KestravaControl::serviceDirectory());
    Kestrava::FillHostServiceTable(list, Kestrava::g_hostServiceTable);

    page = new KestravaCenterWidget();
    if (options.embedPage)
        page->setParent(&window);
    page->resize(options.pageSize);
    Sdk::setRegisterAnswer(Sdk::RegisterAnswer::Online);
    Sdk::holdRegisterAnswers(true);
    if (options.beforeInit)
        options.beforeInit();
    page->Init(&list);

    bool ok = host.isValid();
    VideoIntercomManager *engine = page->findChild<VideoIntercomManager *>();
    ok = engine && Sdk::heldRegisterAnswers() == 1 && ok;
    if (engine) {
        // Emitted on an SDK thread; the engine's own queued slot has run when
        // the count moves.
        QueuedSignalCounter registered(engine, &VideoIntercomManager::sgnDealRegisterEvent);
        Sdk::holdRegisterAnswers(false);
        ok = registered.waitFor(1, 5000) && ok;
    }
    Sdk::holdRegisterAnswers(false);
    m_ready = ok;
    return ok;
}

QuickVIWidget *PageSite::popup() const
{
    return window.findChild<QuickVIWidget *>();
}

bool PageSite::waitForPopup() const
{
    return KestravaControl::waitFor([this] { return popup() != nullptr; });
}

bool PageSite::popupRings() const
{
    QuickVIWidget *p = popup();
    QLabel *label = p ? p->findChild<QLabel *>(QStringLiteral("label")) : nullptr;
    return label && !label->text().isEmpty();
}

TalkDialog *PageSite::talkWindow() const
{
    return window.findChild<TalkDialog *>();
}

QTimer *PageSite::pageTimer(const char *name) const
{
    return page ? page->findChild<QTimer *>(QLatin1String(name), Qt::FindDirectChildrenOnly)
                : nullptr;
}

void PageSite::settle()
{
    KestravaControl::waitDeviceDeliveries();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}
