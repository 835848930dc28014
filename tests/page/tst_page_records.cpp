// Call-record saving of the page: which records are kept (by source, the
// direction of the last call, result and the server's flag), the missed-call
// marks, the record-save thread's writes and the History button.
#include "PageTestSite.h"

#include <SystemControl.h>
#include <TimerTicks.h>

#include "CVIRecordModel.h"
#include "CVIRecordTableView.h"
#include "VIRecResourceView.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QtTest>

#include <thread>

using Kestrava::FillHostServiceTable;
using Kestrava::g_hostServiceTable;

using namespace PageTest;
using KestravaControl::waitFor;
namespace Sdk = KestravaControl::SdkControl;

class tst_PageRecords : public QObject
{
    Q_OBJECT

private slots:
    void filter_data();
    void filter();
    void serverReportOfAMissedCall();
    void missedReportDuringAnotherRing();
    void missedWithoutPopupIsStillStored();
    void serverReportOfAnUnknownDeviceIsDropped();
    void recordsAreWrittenInOrder();
    void unInitWritesWhatIsPending();
    void keptRecordsAreListed();
    void viewer();
    void history_data();
    void history();
};

namespace {

TarvelModel::VIRecordInfo makeRecord(int64_t device, int64_t begin, TarvelModel::VIStatus status)
{
    TarvelModel::VIRecordInfo record;
    record.nDevUniqueID = device;
    record.nBeginTime = begin;
    record.strDevName = "Gate A";
    record.emStatus = status;
    record.nTalkTime = 7;
    return record;
}

// Makes the last call the page set up outgoing (an offline device is called,
// whose failure record is kept) or incoming (an offline device invites and is
// declined, which keeps nothing). Returns the records stored by then.
size_t setDirection(Site &site, bool outgoing)
{
    if (outgoing) {
        QTest::ignoreMessage(QtWarningMsg, "video intercom's device not online");
        site.page->OnVIClicked(kFence);
        if (!waitForStoredRecords(1))
            return size_t(-1);
        return 1;
    }
    QTest::ignoreMessage(QtWarningMsg, "video intercom's device not exist");
    if (!Sdk::deviceInvites(numberOf(kFence)) ||
        !Sdk::waitForCallCount(QStringLiteral("RejectTalk"), 1))
        return size_t(-1);
    return 0;
}

} // namespace

void tst_PageRecords::filter_data()
{
    QTest::addColumn<bool>("outgoing");
    QTest::addColumn<bool>("server");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("orvan");
    QTest::addColumn<bool>("kept");

    QTest::newRow("local, outgoing, failed") << true << false << 2 << false << true;
    QTest::newRow("local, outgoing, missed") << true << false << 3 << true << true;
    QTest::newRow("local, incoming, success") << false << false << 1 << false << true;
    QTest::newRow("local, incoming, failed") << false << false << 2 << false << false;
    QTest::newRow("local, incoming, missed") << false << false << 3 << false << false;
    QTest::newRow("local, incoming, rejected") << false << false << 4 << false << false;
    QTest::newRow("local, incoming, other value") << false << false << 9 << false << false;
    // A report of a call that the PC answered is of an invitation, whatever
    // the last call was: its talk window's record stands for it.
    QTest::newRow("server, outgoing, success with flag") << true << true << 1 << true << false;
    QTest::newRow("server, outgoing, success without flag") << true << true << 1 << false << true;
    QTest::newRow("server, incoming, failed") << false << true << 2 << true << true;
    QTest::newRow("server, incoming, rejected") << false << true << 4 << false << true;
    QTest::newRow("server, incoming, success with flag") << false << true << 1 << true << false;
    QTest::newRow("server, incoming, success without flag") << false << true << 1 << false << true;
}

void tst_PageRecords::filter()
{
    QFETCH(bool, outgoing);
    QFETCH(bool, server);
    QFETCH(int, status);
    QFETCH(bool, orvan);
    QFETCH(bool, kept);
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    const size_t before = setDirection(site, outgoing);
    QVERIFY(before != size_t(-1));

    site.page->OnSaveVIRecord(makeRecord(kGate, 1000, TarvelModel::VIStatus(status)), server,
                              orvan);
    // A record that every filter keeps marks the end.
    site.page->OnSaveVIRecord(makeRecord(kVilla, 2000, TarvelModel::VIStatus_Failed), true);

    const size_t expected = before + (kept ? 2 : 1);
    QVERIFY(waitForStoredRecords(int(expected)));
    const auto records = Site::storedRecords();
    QCOMPARE(records.size(), expected);
    QCOMPARE(records.back().nDevUniqueID, kVilla);
    if (kept) {
        const TarvelModel::VIRecordInfo &record = records.at(expected - 2);
        QCOMPARE(record.nDevUniqueID, kGate);
        QCOMPARE(record.nBeginTime, int64_t(1000));
        QCOMPARE(int(record.emStatus), status);
        QCOMPARE(record.nTalkTime, int64_t(7));
    }
}

void tst_PageRecords::serverReportOfAMissedCall()
{
    SiteSpec spec;
    spec.ringTimeoutSeconds = 1;
    Site site(spec);
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    QVERIFY(site.popup()->IsMissedListEmpty());

    // The ring times out: the page's own record of it is dropped ...
    QVERIFY(Sdk::deviceInvites(numberOf(kGate)));
    QTRY_VERIFY_WITH_TIMEOUT(site.popupRings(), 5000);
    QVERIFY(FireTimer(site.pageTimer("ringTimer")));
    QVERIFY(Sdk::waitForCallCount(QStringLiteral("RejectTalk"), 1, 4000));

    // ... and the server's report of the same missed call is kept.
    Corvex::tagCALL_INFO info;
    info.strCallerNum = numberOf(kGate).toStdString();
    info.iDevUniqueID = kGate;
    info.iStartTime = 1700000100;
    info.iTalkTime = 0;
    info.iCallStatus = TarvelModel::VIStatus_Missed;
    QVERIFY(Sdk::reportCallInfo(info));
    QVERIFY(waitForStoredRecords(1));
    const auto records = Site::storedRecords();
    QCOMPARE(records.size(), size_t(1));
    QCOMPARE(records.front().nDevUniqueID, kGate);
    QCOMPARE(records.front().nBeginTime, int64_t(1700000100));
    QCOMPARE(records.front().emStatus, TarvelModel::VIStatus_Missed);
    QCOMPARE(QString::fromStdString(records.front().strDevName), QStringLiteral("Gate A"));
    QVERIFY(records.front().strPicturePath.empty());
    QVERIFY(!site.popup()->IsMissedListEmpty());

    // A device that the SDK forgets leaves the missed list.
    site.page->OnDealWithDelDevResponse(0, kGate, 1, false);
    QVERIFY(site.popup()->IsMissedListEmpty());
}

void tst_PageRecords::missedReportDuringAnotherRing()
{
    Site site;
    QVERIFY(site.isReady());
    QVERIFY(site.waitForPopup());
    QVERIFY(Sdk::deviceInvites(numberOf(kVilla)));
    QTRY_VERIFY_WITH_TIMEOUT(site.popupRings(), 5000);

    // The server reports an earlier missed call of the gate meanwhile.
    Corvex::tagCALL_INFO info;
    info.strCallerNum = numberOf(kGate).toStdString();
    info.iDevUniqueID = kGate;
    info.iStartTime = 1700000200;
    info.iCallStatus = TarvelModel::VIStatus_Missed;
    QVERIFY(Sdk::reportCallInfo(info));
    QVERIFY(waitForStoredRecords(1));
    QVERIFY(!site.popup()->IsMissedListEmpty());
    // The villa still rings in the popup and can be answered there.
    QVERIFY(site.popupRings());
    QMetaObject::invokeMethod(site.popup(), "onQuickAcceptVIClicked");
    QTRY_COMPARE_WITH_TIMEOUT(Sdk::callCount(QStringLiteral("AcceptTalk")), 1, 5000);
}

void tst_PageRecords::missedWithoutPopupIsStillStored()
{
    SiteSpec spec;
    spec.embedPage = false;
    Site site(spec);
    QVERIFY(site.isReady());
    Site::settle();
    QVERIFY(!site.popup());
    site.page->OnSaveVIRecord(makeRecord(kGate, 3000, TarvelModel::VIStatus_Missed), true);
    QVERIFY(waitForStoredRecords(1));
    QCOMPARE(Site::storedRecords().front().emStatus, TarvelModel::VIStatus_Missed);
}

void tst_PageRecords::serverReportOfAnUnknownDeviceIsDropped()
{
    Site site;
    QVERIFY(site.isReady());
    site.page->OnAddCallInfo(77, false, 1000, 5, TarvelModel::VIStatus_Failed);
    site.page->OnAddCallInfo(kVilla, false, 1001, 5, TarvelModel::VIStatus_Failed);
    QVERIFY(waitForStoredRecords(1));
    QCOMPARE(Site::storedRecords().size(), size_t(1));
    QCOMPARE(Site::storedRecords().front().nDevUniqueID, kVilla);
    QCOMPARE(Site::storedRecords().front().nTalkTime, int64_t(5));
    QCOMPARE(QString::fromStdString(Site::storedRecords().front().strDevName),
             QStringLiteral("Villa B"));
}

void tst_PageRecords::recordsAreWrittenInOrder()
{
    Site site;
    QVERIFY(site.isReady());
    // Writes are slow: records kept during a drain wait for it to end.
    KestravaControl::setCallRecordWriteDelay(100);
    for (int i = 0; i < 3; ++i)
        site.page->OnSaveVIRecord(makeRecord(kGate, 5000 + i, TarvelModel::VIStatus_Failed), true);
    QVERIFY(waitForStoredRecords(3));
    site.page->OnSaveVIRecord(makeRecord(kGate, 5003, TarvelModel::VIStatus_Failed), true);
    QVERIFY(waitForStoredRecords(4));
    const auto stored = KestravaControl::storedCallRecords();
    QCOMPARE(stored.size(), size_t(4));
    for (size_t i = 0; i < stored.size(); ++i) {
        QCOMPARE(stored.at(i).record.nBeginTime, int64_t(5000 + i));
        if (i > 0)
            QVERIFY(stored.at(i).writeTimeMs > stored.at(i - 1).writeTimeMs);
    }
}

void tst_PageRecords::unInitWritesWhatIsPending()
{
    Site site;
    QVERIFY(site.isReady());
    // Held up by a slow write on the save thread, the second record is still
    // pending when the page shuts down; UnInit writes it before it returns.
    KestravaControl::setCallRecordWriteDelay(300);
    site.page->OnSaveVIRecord(makeRecord(kGate, 6000, TarvelModel::VIStatus_Failed), true);
    // The save thread's tick, asked for from a thread of its own, so that
    // this one goes on while the write is slow.
    std::thread ticker([] { KestravaControl::tickThreadTimers(); });
    const bool writing = waitFor([] { return KestravaControl::callRecordWrites() == 1; });
    site.page->OnSaveVIRecord(makeRecord(kGate, 6001, TarvelModel::VIStatus_Failed), true);
    site.page->UnInit();
    ticker.join();
    QVERIFY(writing);
    QCOMPARE(KestravaControl::storedCallRecords().size(), size_t(2));
    const int writes = KestravaControl::callRecordWrites();
    site.page->UnInit();
    QCOMPARE(KestravaControl::callRecordWrites(), writes);
}

void tst_PageRecords::keptRecordsAreListed()
{
    Site site;
    QVERIFY(site.isReady());
    auto *table = site.page->findChild<CVIRecordTableView *>(QStringLiteral("realtimeVIRecView"));
    QVERIFY(table && table->model());
    QCOMPARE(table->model()->rowCount(), 0);
    QTest::ignoreMessage(QtWarningMsg, "video intercom's device not online");
    site.page->OnVIClicked(kFence); // outgoing, failed: kept
    site.page->OnSaveVIRecord(makeRecord(kGate, 4000, TarvelModel::VIStatus_Success), true);
    // The list's refresh step, made here instead of waiting for its second.
    auto *proxy = qobject_cast<QSortFilterProxyModel *>(table->model());
    auto *model = proxy ? qobject_cast<CVIRecordModel *>(proxy->sourceModel()) : nullptr;
    QVERIFY(model);
    const auto rowsAfterRefresh = [&] {
        model->FlushPending();
        return table->model()->rowCount();
    };
    QTRY_COMPARE_WITH_TIMEOUT(rowsAfterRefresh(), 2, 5000);
    // The newest on top.
    const auto top = table->model()->index(0, 0).data(CVIRecordModel::RecordRole);
    QCOMPARE(top.value<TarvelModel::VIRecordInfo>().nBeginTime, int64_t(4000));

    // The table's call button reaches the page like a device cell's.
    emit table->sgnVIClicked(kVilla);
    QVERIFY(site.talkWindow());
}

void tst_PageRecords::viewer()
{
    Site site;
    QVERIFY(site.isReady());
    auto *table = site.page->findChild<CVIRecordTableView *>(QStringLiteral("realtimeVIRecView"));

    // Neither file on disk: the viewer says so itself and is gone at once.
    TarvelModel::VIRecordInfo empty = makeRecord(kGate, 1, TarvelModel::VIStatus_Success);
    empty.strPicturePath = (site.host.root() + "/missing.jpg").toStdString();
    emit table->sgnViewClicked(empty);
    QVERIFY(!site.page->findChild<VIRecResourceView *>());

    // A picture: the viewer runs modal until closed, and is kept until the
    // next request, which replaces it.
    const QString picture = site.host.root() + "/shot.jpg";
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(picture));
    TarvelModel::VIRecordInfo record = makeRecord(kGate, 2, TarvelModel::VIStatus_Success);
    record.strPicturePath = picture.toStdString();
    // The operator closes each as soon as it runs modal.
    QTimer closer;
    connect(&closer, &QTimer::timeout, &closer, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(1);
    for (int i = 0; i < 2; ++i) {
        emit table->sgnViewClicked(record);
        QCOMPARE(site.page->findChildren<VIRecResourceView *>().size(), 1);
    }
    closer.stop();
}

void tst_PageRecords::history_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<bool>("mainFrame");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("notice"); // empty: the history is asked for

    QTest::newRow("allowed") << true << true << true << QString();
    QTest::newRow("no right") << true << true << false
                              << "The current user does not have view video intercom record "
                                 "permission!";
    QTest::newRow("no main frame") << true << false << true << "Get main widget failed!";
    QTest::newRow("nobody logged in") << false << true << true << "Get current user info failed!";
}

void tst_PageRecords::history()
{
    QFETCH(bool, loggedIn);
    QFETCH(bool, mainFrame);
    QFETCH(bool, right);
    QFETCH(QString, notice);
    Site site;
    QVERIFY(site.isReady());
    QObject frame;
    KestravaControl::setMainFrame(mainFrame ? &frame : nullptr);
    FillHostServiceTable(site.list, g_hostServiceTable);
    const uint64_t rights = right ? ~uint64_t(0) : ~(uint64_t(1) << 42);
    if (loggedIn)
        KestravaControl::setLoggedInUser(5, QStringLiteral("operator"), rights);
    else
        KestravaControl::logOutUser();

    // Not from a click: nothing.
    site.page->OnHistoryBtnClicked();
    QVERIFY(Site::notices().isEmpty());
    QVERIFY(KestravaControl::sentHostMessages().isEmpty());

    site.page->findChild<QPushButton *>(QStringLiteral("btnHisEvent"))->click();
    if (notice.isEmpty()) {
        QCOMPARE(KestravaControl::sentHostMessages().size(), 1);
        QCOMPARE(KestravaControl::sentHostMessages().front().receiver, &frame);
        QCOMPARE(KestravaControl::sentHostMessages().front().msg, 50);
        QVERIFY(Site::notices().isEmpty());
    } else {
        QVERIFY(KestravaControl::sentHostMessages().isEmpty());
        QCOMPARE(Site::notices(), QStringList{notice});
    }
}

QTEST_MAIN(tst_PageRecords)
#include "tst_page_records.moc"
