/*
 * Lays out the header, page area and strip, then feeds text into them for as long as the window
 * lives. Notifications may start on another thread: the text is put together there, queued to the
 * window's thread, shown, and replaced by the idle text when the timer runs out. The simulation
 * text sits beside them without a timer. Messages posted by the module arrive as custom events,
 * and one of them opens the call history, which is built on first use. A window resized below its
 * minimum grows back in a later event-loop pass, with a flag between the two passes that allows
 * only one try.
 */
#include "HostMainWindow.h"

#include "CallHistoryWindow.h"
#include "ElidedLabel.h"

#include <SystemControl.h>

#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QResizeEvent>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The module's request for the host's call history.
constexpr int kHistoryMessage = 50;

// How long a notification stays in the strip.
constexpr int kNotificationMs = 5000;

// The # selectors match the object names set in the constructor, so a name changed in one place
// only loses its style without an error. The tab rule matches tool buttons anywhere below
// hostTabs, which is why addPage() sets no style of its own.
const char *const kStyle = R"(
QMainWindow, #hostCentral { background: #1c2530; }
#hostHeader { background: #141b23; border-bottom: 1px solid #2c3a48; }
#hostBrand { color: #e3e9ef; font-size: 15px; font-weight: bold; padding: 0 18px; }
#hostTabs QToolButton { color: #e3e9ef; background: #24405c; border: none;
                        border-bottom: 2px solid #3d8bd6; padding: 6px 16px; font-size: 13px; }
#hostStrip { background: #141b23; border-top: 1px solid #2c3a48; }
#hostNotification { color: #b8c4cf; padding: 0 12px; font-size: 12px; }
#hostSimulation { color: #7f9bb5; padding: 0 12px; font-size: 12px; }
QMenuBar { background: #141b23; color: #e3e9ef; font-size: 13px; }
QMenuBar::item:selected { background: #24405c; }
)";

} // namespace

HostMainWindow::HostMainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("hostMainWindow"));
    setWindowTitle(QStringLiteral("Security Client"));
    setStyleSheet(QLatin1String(kStyle));

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("hostCentral"));
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QWidget(central);
    header->setObjectName(QStringLiteral("hostHeader"));
    header->setFixedHeight(44);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    auto *brand = new QLabel(QStringLiteral("Security Client"), header);
    brand->setObjectName(QStringLiteral("hostBrand"));
    headerLayout->addWidget(brand);
    m_pTabs = new QWidget(header);
    m_pTabs->setObjectName(QStringLiteral("hostTabs"));
    auto *tabsLayout = new QHBoxLayout(m_pTabs);
    tabsLayout->setContentsMargins(0, 6, 0, 0);
    headerLayout->addWidget(m_pTabs);
    headerLayout->addStretch();
    layout->addWidget(header);

    auto *pageArea = new QWidget(central);
    m_pPageArea = new QVBoxLayout(pageArea);
    m_pPageArea->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the page area all the height that the fixed header (44) and strip (28)
    // leave: 728 of a central area 800 high.
    layout->addWidget(pageArea, 1);

    auto *strip = new QWidget(central);
    strip->setObjectName(QStringLiteral("hostStrip"));
    strip->setFixedHeight(28);
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    // Both texts carry device names: plain and cut to the strip's room.
    m_pNotification = new ElidedLabel(strip);
    m_pNotification->setObjectName(QStringLiteral("hostNotification"));
    m_pNotification->setFullText(tr("No notifications"));
    m_pNotificationTimer = new QTimer(this);
    m_pNotificationTimer->setSingleShot(true);
    m_pNotificationTimer->setInterval(kNotificationMs);
    connect(m_pNotificationTimer, &QTimer::timeout, this,
            [this] { m_pNotification->setFullText(tr("No notifications")); });
    // The strip is shared at a fixed ratio whatever the lengths of the texts,
    // the module's notices taking the larger part.
    m_pNotification->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // With the widths ignored by the size policy, the factors 3 and 2 alone share the strip: of
    // 1000 free pixels this label gets 600 and the simulation text 400.
    stripLayout->addWidget(m_pNotification, 3);
    m_pSimulation = new ElidedLabel(strip);
    m_pSimulation->setObjectName(QStringLiteral("hostSimulation"));
    m_pSimulation->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_pSimulation->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    stripLayout->addWidget(m_pSimulation, 2);
    layout->addWidget(strip);

    setCentralWidget(central);
}

void HostMainWindow::addPage(const QString &title, const QString &description,
                             const QString &iconPath, QWidget *page)
{
    auto *tab = new QToolButton(m_pTabs);
    tab->setText(title);
    tab->setToolTip(description);
    tab->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Without an icon file the tab shows its title alone.
    if (QFileInfo::exists(iconPath))
        tab->setIcon(QIcon(iconPath));
    m_pTabs->layout()->addWidget(tab);
    // The layout belongs to the page area widget, so this makes that widget the page's parent; the
    // page dies with the window unless it is deleted earlier.
    m_pPageArea->addWidget(page);
}

void HostMainWindow::showNotification(const QString &title, const QString &text)
{
    // The time is taken at the call, not when the strip gets to show it. Title "Door" and text
    // "Open" give "09:05:07  Door: Open", and an empty title gives "09:05:07  Open". Both values
    // go into one arg() call, so a "%2" inside a title stays as it is.
    const QString line = QStringLiteral("%1  %2").arg(
        QTime::currentTime().toString(QStringLiteral("hh:mm:ss")),
        title.isEmpty() ? text : QStringLiteral("%1: %2").arg(title, text));
    // Queued even when called on the GUI thread, so that labels and timer are touched there only
    // and lines keep the order in which they were posted. Qt drops the call if the window is
    // destroyed first.
    QMetaObject::invokeMethod(
        this, [this, line] { setNotification(line); }, Qt::QueuedConnection);
}

// A notification stays a few seconds, as the host's own do.
void HostMainWindow::setNotification(const QString &line)
{
    m_pNotification->setFullText(line);
    // Starting a running timer restarts it: a line that arrives 3 s after another stays its full 5
    // s, until second 8.
    m_pNotificationTimer->start();
}

void HostMainWindow::showSimulation(const QString &text)
{
    m_pSimulation->setFullText(tr("Simulated: %1").arg(text));
}

// The layout keeps the toolkit from making the window smaller than the page
// needs, and the window manager is told so; a display without one applies an
// outside resize as it comes. The window then grows back to its minimum
// instead of squeezing the page below it.
void HostMainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The flag is used up by the first resize event after the window's own resize. If that event
    // is still too small, the function returns below instead of asking again and again.
    const bool growing = m_bGrowing;
    m_bGrowing = false;
    // The larger of the explicit minimum and the layout's, taken separately for width and height.
    const QSize least = minimumSize().expandedTo(minimumSizeHint());
    // A platform that refuses the window's own resize is left as it is.
    if (growing ||
        (event->size().width() >= least.width() && event->size().height() >= least.height()))
        return;
    // Put off to a later event-loop pass so that no resize starts inside a resize event. The sizes
    // are read anew there, as they may have changed: at a minimum of 900x600, a window of 700x650
    // becomes 900x650.
    QTimer::singleShot(0, this, [this] {
        const QSize bounded = size().expandedTo(minimumSize().expandedTo(minimumSizeHint()));
        if (bounded == size())
            return;
        // Set only when a resize really follows; set before the return above, it would make the
        // next outside resize pass unchecked.
        m_bGrowing = true;
        resize(bounded);
    });
}

void HostMainWindow::customEvent(QEvent *event)
{
    // The cast below is valid only for this event type. Host messages with another number end here
    // without effect.
    if (event->type() != KestravaControl::HostMessageEvent::eventType()) {
        QMainWindow::customEvent(event);
        return;
    }
    if (static_cast<KestravaControl::HostMessageEvent *>(event)->msg == kHistoryMessage)
        showCallHistory();
}

void HostMainWindow::showCallHistory()
{
    // The pointer turns null when the history window is deleted, so the next request builds a new
    // one; otherwise the same window is refreshed and brought to the front.
    if (!m_pCallHistory)
        m_pCallHistory = new CallHistoryWindow(this);
    m_pCallHistory->refresh();
    m_pCallHistory->show();
    m_pCallHistory->raise();
    m_pCallHistory->activateWindow();
}

void HostMainWindow::showError(const QString &text)
{
    auto *label = new QLabel(text, this);
    // The text can hold file names and loader messages, which must not be read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: #e07070; font-size: 14px;"));
    m_pPageArea->addWidget(label);
}
