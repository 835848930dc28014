#pragma once

#include <HostSandbox.h>

#include "HostServiceTable.h"
#include "KestravaCenterWidget.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

class QuickVIWidget;
class TalkDialog;
class QTimer;

// How a page site starts its page.
struct PageSiteOptions
{
    QString skin;          // the host skin to start in (empty: the default)
    bool embedPage = true; // the page gets the host window as parent
    QSize pageSize = QSize(1100, 860);
    int ringTimeoutSeconds = 0;       // 0: the settings file's default
    QString ringTimeoutText;          // written as it stands when not empty
    std::function<void()> beforeInit; // runs over the fresh host just before Init
};

// A started page over a small site of the test's own: a fresh host, the
// service table filled from the host's directory, a host window, the page and
// its Init, with the PC's registration answered. The stand-in holds that
// answer back until the site's counter for it is made, so that the wait for
// it neither misses it nor waits out a delay.
//
// An area fixture adds its devices to the fresh host (made with the site),
// then calls start(). The page goes with the site, unloaded first as the host
// does it; a test may unload or delete it earlier.
class PageSite
{
public:
    PageSite();
    ~PageSite();

    // False when the page, its call engine or the registration answer is
    // missing.
    bool start(const PageSiteOptions &options = PageSiteOptions());
    bool isReady() const { return m_ready; }

    // The popup exists once the page's queued request has run.
    QuickVIWidget *popup() const;
    bool waitForPopup() const;
    bool popupRings() const;
    TalkDialog *talkWindow() const;

    // One of the page's own timers by name ("ringTimer", "eventFlushTimer",
    // "doorStateTimer"), for a test that makes its tick (TimerTicks'
    // FireTimer) instead of waiting its interval out.
    QTimer *pageTimer(const char *name) const;

    // Lets queued deliveries from the SDK and host threads run.
    static void settle();

    PageSite(const PageSite &) = delete;
    PageSite &operator=(const PageSite &) = delete;

    HostSandbox host;
    ResourceManagerList list;
    QWidget window;
    QPointer<KestravaCenterWidget> page;

private:
    bool m_ready = false;
};
