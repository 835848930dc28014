// The demo host's window: it keeps the page at its minimum size also when
// something outside resizes it, and the strip's texts, which carry device
// names, are plain and cut to the strip instead of widening the window.
#include <ElidedLabel.h>
#include <HostMainWindow.h>
#include <HostSandbox.h>

#include <system/QPageComponent.h>

#include <QGridLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>

namespace {

// Stands for the module's page: a layout whose content has a minimum size.
QWidget *makePage(const QSize &least)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    auto *layout = new QGridLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget(page);
    content->setMinimumSize(least);
    layout->addWidget(content, 0, 0);
    return page;
}

QString longMarkedName()
{
    QString name = QStringLiteral("<b>");
    while (name.size() < 326)
        name += QStringLiteral("Tower C Entrance ");
    return name.left(326) + QStringLiteral("</b>");
}

} // namespace

class tst_HostWindow : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_sandbox = std::make_unique<HostSandbox>(); }
    void cleanup() { m_sandbox.reset(); }

    void anOutsideResizeKeepsThePageAtItsMinimum();
    void thePagerAtItsNarrowestShowsItsTexts();
    void stripTextsArePlainAndElided_data();
    void stripTextsArePlainAndElided();

private:
    std::unique_ptr<HostSandbox> m_sandbox;
};

// A display without a window manager applies a resize from outside (a
// script, a test harness) as it comes, below the window's minimum.
void tst_HostWindow::anOutsideResizeKeepsThePageAtItsMinimum()
{
    const QSize least(714, 602);
    HostMainWindow window;
    QWidget *page = makePage(least);
    window.addPage(QStringLiteral("Page"), QString(), QString(), page);
    window.resize(1280, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QSize windowLeast = window.minimumSizeHint();
    QVERIFY(windowLeast.width() >= least.width() && windowLeast.height() > least.height());

    QSignalSpy widths(window.windowHandle(), &QWindow::widthChanged);
    window.windowHandle()->resize(640, 480);
    // The outside size arrives first, then the window's own answer.
    QTRY_VERIFY_WITH_TIMEOUT(widths.contains(QVariantList{640}), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(
        window.width() >= windowLeast.width() && window.height() >= windowLeast.height(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(page->width() >= least.width() && page->height() >= least.height(),
                             5000);
    // A size above the minimum is the outside's to choose.
    window.windowHandle()->resize(900, 760);
    QTRY_COMPARE_WITH_TIMEOUT(window.size(), QSize(900, 760), 5000);
}

// At the window's minimum the page's pager gets its least width; its
// buttons keep their texts whole there ("Go" was cut to "Gc").
void tst_HostWindow::thePagerAtItsNarrowestShowsItsTexts()
{
    QPageComponent pager;
    pager.SetCount(8080);
    pager.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pager));
    pager.resize(pager.minimumSizeHint());
    QTRY_COMPARE_WITH_TIMEOUT(pager.width(), pager.minimumSizeHint().width(), 5000);
    auto *go = pager.findChild<QPushButton *>(QStringLiteral("btnGo"));
    QVERIFY(go);
    // The text and the style's padding of 6 on each side.
    QVERIFY2(go->width() >= go->fontMetrics().horizontalAdvance(go->text()) + 12,
             qPrintable(QString::number(go->width())));
}

void tst_HostWindow::stripTextsArePlainAndElided_data()
{
    QTest::addColumn<bool>("notification");
    QTest::newRow("simulated device") << false;
    QTest::newRow("notification") << true;
}

void tst_HostWindow::stripTextsArePlainAndElided()
{
    QFETCH(bool, notification);
    HostMainWindow window;
    window.addPage(QStringLiteral("Page"), QString(), QString(), makePage(QSize(700, 600)));
    window.resize(1280, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int leastWidth = window.minimumSizeHint().width();

    const QString name = longMarkedName();
    QCOMPARE(name.size(), 330);
    QLabel *label = window.findChild<QLabel *>(notification ? QStringLiteral("hostNotification")
                                                            : QStringLiteral("hostSimulation"));
    QVERIFY(label);
    if (notification)
        window.showNotification(QStringLiteral("Call"), name);
    else
        window.showSimulation(name);
    QTRY_VERIFY_WITH_TIMEOUT(label->text().contains(QStringLiteral("<b>Tower C")), 5000);

    // The window neither grows nor needs more room.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(window.minimumSizeHint().width(), leastWidth);
    QCOMPARE(window.width(), 1280);
    // Markup shows as the characters it is, cut with an ellipsis to the room.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QVERIFY2(label->text().endsWith(QChar(0x2026)), qPrintable(label->text()));
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
    // The whole text stays in the tool tip, markup escaped there too.
    QVERIFY2(label->toolTip().contains(QStringLiteral("&lt;b&gt;")), qPrintable(label->toolTip()));
}

QTEST_MAIN(tst_HostWindow)
#include "tst_host_window.moc"
