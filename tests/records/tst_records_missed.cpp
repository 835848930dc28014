// The missed-call dialog: its model keeps the newest hundred records, newest
// on top, announcing removals before the rows go; every row has the device's
// tree icon and name and a call-back button that follows the row's record.
#include <DeviceControl.h>
#include <HostSandbox.h>
#include <PluginHostControl.h>
#include <ShownText.h>
#include <TimerTicks.h>

#include <HostServiceTable.h>
#include <VIMissedDialog.h>
#include <VIMissedRecordModel.h>
#include <VIMissedRecordTableView.h>

#include <KvGUI/KvSkin.h>

#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>
#include <QtTest>

#include <memory>

using Kestrava::FillHostServiceTable;
using Kestrava::g_hostServiceTable;

namespace {

// The two devices that init() registers. Tests use any other id, such as 999, as a device the site
// does not know.
constexpr int64_t kDoorStation = 501;
constexpr int64_t kIndoorUnit = 502;

// The begin time is derived from the id, so different ids have different times: id 501 begins at
// 1700000501. The status is missed unless the caller gives another.
TarvelModel::VIRecordInfo makeRecord(int64_t id,
                                     TarvelModel::VIStatus status = TarvelModel::VIStatus_Missed)
{
    TarvelModel::VIRecordInfo record;
    record.nDevUniqueID = id;
    record.nBeginTime = 1700000000 + id;
    record.strDevName = "Dev " + std::to_string(id);
    record.emStatus = status;
    return record;
}

// Reads the whole record through the model's record role, so the tests check row order by id
// without relying on displayed text.
int64_t idAt(const QAbstractItemModel &model, int row)
{
    return model.index(row, 0)
        .data(VIMissedRecordModel::RecordRole)
        .value<TarvelModel::VIRecordInfo>()
        .nDevUniqueID;
}

// Queues the records and makes the model's refresh step; true when the step
// announced the new rows.
bool addAndShow(VIMissedRecordModel &model, const QList<TarvelModel::VIRecordInfo> &records)
{
    // The spy is made after any earlier refresh, so it counts this step alone. An empty list gives
    // false, because a refresh with nothing queued announces nothing.
    QSignalSpy counted(&model, &VIMissedRecordModel::sgnRowCountChanged);
    for (const TarvelModel::VIRecordInfo &record : records)
        model.AddRecord(record);
    model.FlushPending();
    return counted.count() == 1;
}

// Ids rise in the order of adding, so the last one is the newest: records(3, 1) gives 1, 2, 3, and
// after a refresh 3 is on top.
QList<TarvelModel::VIRecordInfo> records(int count, int64_t firstId)
{
    QList<TarvelModel::VIRecordInfo> list;
    for (int i = 0; i < count; ++i)
        list << makeRecord(firstId + i);
    return list;
}

// Loads the expected icon from the current skin's folder, relative to the working directory, so
// the skin must be set first. The fixed format matters because images of different formats do not
// compare equal.
QImage treeIcon(const QString &name)
{
    return QImage(QStringLiteral("./Skin/%1/TreeIcon/%2").arg(KvGUI::GetSkinVersion(), name))
        .convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class tst_RecordsMissed : public QObject
{
    Q_OBJECT

private slots:
    // Sets up a sandbox with two devices and fills the service table before each test row. The
    // host types differ, 10 and 12, and rowsShowDeviceAndCallBack expects a different tree icon
    // for each.
    void init()
    {
        m_host = std::make_unique<HostSandbox>();
        KestravaControl::SiteDevice station;
        station.id = kDoorStation;
        station.name = "Gate";
        station.ip = "10.0.0.5";
        station.hostType = 10;
        QVERIFY(KestravaControl::addDevice(station));
        KestravaControl::SiteDevice indoor;
        indoor.id = kIndoorUnit;
        indoor.name = "Indoor";
        indoor.ip = "10.0.0.6";
        indoor.hostType = 12;
        QVERIFY(KestravaControl::addDevice(indoor));
        // The directory comes from the sandbox made above, so the list can be built only after it.
        m_list = {KestravaControl::serviceDirectory()};
        QVERIFY(FillHostServiceTable(m_list, g_hostServiceTable));
    }
    // The global table is emptied first, while the host it was filled from still exists, and then
    // the sandbox goes.
    void cleanup()
    {
        g_hostServiceTable = HostServiceTable();
        m_host.reset();
    }

    void flushKeepsTheNewestHundred_data()
    {
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("queued");
        QTest::addColumn<int>("removeBegin"); // -2: no removal announced
        QTest::addColumn<int>("removeEnd");

        QTest::newRow("room for all") << 4 << 3 << -2 << -2;
        QTest::newRow("full list, one new") << 100 << 1 << 99 << 99;
        // 30 and 80 make 110, ten over the limit. The ten oldest rows are at the bottom, so rows
        // 20 to 29 are announced.
        QTest::newRow("30 shown, 80 queued") << 30 << 80 << 20 << 29;
        // The queue alone exceeds the limit, so the ten shown rows all go, and of the queue only
        // the newest hundred are kept.
        QTest::newRow("150 queued over 10") << 10 << 150 << 0 << 9;
        // A queue of a hundred takes the place of whatever is shown, and that is announced even
        // for an empty list. The range is then 0 to -1, which listeners must accept as no rows.
        QTest::newRow("100 queued over none") << 0 << 100 << 0 << -1;
    }

    // Fills the model, records its signals during one more refresh, and compares their order,
    // their arguments and the resulting rows.
    void flushKeepsTheNewestHundred()
    {
        QFETCH(int, shown);
        QFETCH(int, queued);
        QFETCH(int, removeBegin);
        QFETCH(int, removeEnd);

        VIMissedRecordModel model;
        // Skipped for zero rows, since addAndShow would report false for an empty list.
        if (shown > 0)
            QVERIFY(addAndShow(model, records(shown, 1)));
        // Both signals write into one list, so the comparison also proves their order. The
        // connections are made after the first fill, which therefore leaves no entries here.
        QStringList seen;
        // Declared after the model and the list, so it is destroyed before them and takes along
        // the connections whose lambdas refer to both.
        QObject context;
        connect(&model, &VIMissedRecordModel::sgnRowsRemove, &context, [&](int b, int e) {
            seen << QStringLiteral("remove %1 %2 at %3").arg(b).arg(e).arg(model.rowCount());
        });
        connect(&model, &VIMissedRecordModel::sgnRowCountChanged, &context,
                [&](int n) { seen << QStringLiteral("count %1").arg(n); });
        // Queued ids start at 1000, so they cannot be confused with the shown ones, which run from
        // 1 to at most 100.
        QVERIFY(addAndShow(model, records(queued, 1000)));

        const int rows = std::min(100, shown + queued);
        QStringList expected;
        // The row count noted with the removal must be the old one, which proves that the rows are
        // still there when listeners hear of it.
        if (removeBegin != -2)
            expected
                << QStringLiteral("remove %1 %2 at %3").arg(removeBegin).arg(removeEnd).arg(shown);
        expected << QStringLiteral("count %1").arg(rows);
        QCOMPARE(seen, expected);
        QCOMPARE(model.rowCount(), rows);

        const int fresh = std::min(queued, 100);
        // The new rows come in reverse order of adding. With 150 queued, rows 0 to 99 hold ids
        // 1149 down to 1050, and 1000 to 1049 are never shown.
        for (int row = 0; row < fresh; ++row)
            QCOMPARE(idAt(model, row), int64_t(1000 + queued - 1 - row));
        // Below the new rows come the newest of the old ones. With 30 shown and 80 queued, rows 80
        // to 99 hold ids 30 down to 11.
        for (int row = fresh; row < rows; ++row)
            QCOMPARE(idAt(model, row), int64_t(shown - (row - fresh)));
    }

    // The model's own coarse 1000 ms timer makes the refresh step; a tick of
    // any other timer shows nothing.
    void theRefreshTimerTicksEverySecond()
    {
        VIMissedRecordModel model;
        // The timer is looked up on the model itself, so the test can send ticks by hand and need
        // not wait a second.
        const QList<QAbstractEventDispatcher::TimerInfo> timers = OwnTimers(&model);
        QCOMPARE(timers.size(), 1);
        QCOMPARE(timers.at(0).interval, 1000);
        QCOMPARE(timers.at(0).timerType, Qt::CoarseTimer);

        QSignalSpy counted(&model, &VIMissedRecordModel::sgnRowCountChanged);
        model.AddRecord(makeRecord(kDoorStation));
        model.AddRecord(makeRecord(kIndoorUnit));
        // An id the model does not own; the two records must stay queued through this tick.
        DeliverTick(&model, timers.at(0).timerId + 1);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(counted.count(), 0);
        DeliverTick(&model, timers.at(0).timerId);
        QCOMPARE(counted.count(), 1);
        QCOMPARE(model.rowCount(), 2);
        // The indoor unit was added last, so it is on top although both records arrived in the
        // same step.
        QCOMPARE(idAt(model, 0), kIndoorUnit);
    }

    void aTickWithoutRecordsAnnouncesNothing()
    {
        VIMissedRecordModel model;
        QSignalSpy counted(&model, &VIMissedRecordModel::sgnRowCountChanged);
        QSignalSpy removed(&model, &VIMissedRecordModel::sgnRowsRemove);
        // Two steps with an empty queue, from the timer and called directly.
        const QList<QAbstractEventDispatcher::TimerInfo> timers = OwnTimers(&model);
        QCOMPARE(timers.size(), 1);
        DeliverTick(&model, timers.at(0).timerId);
        model.FlushPending();
        QCOMPARE(counted.count(), 0);
        QCOMPARE(removed.count(), 0);
    }

    void modelCells()
    {
        VIMissedRecordModel model;
        QVERIFY(addAndShow(model, {makeRecord(kDoorStation)}));
        QCOMPARE(model.columnCount(), 3);
        // Items have neither rows nor columns below them, as a flat table requires.
        QCOMPARE(model.columnCount(model.index(0, 0)), 0);
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);
        QVERIFY(!model.index(0, 0).data().isValid()); // the device cell widget covers it
        // The expected text is built in local time as well, so the test does not depend on the
        // machine's time zone.
        QCOMPARE(model.index(0, 1).data().toString(),
                 QDateTime::fromSecsSinceEpoch(1700000000 + kDoorStation)
                     .toLocalTime()
                     .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        QVERIFY(!model.index(0, 2).data().isValid());
        // 132 is Qt::AlignCenter, the sum of AlignHCenter (4) and AlignVCenter (128).
        QCOMPARE(model.index(0, 2).data(Qt::TextAlignmentRole).toInt(), 132);
        // 258 is Qt::UserRole + 2.
        QVERIFY(!model.index(0, 1).data(258).isValid()); // no sort role here
        // 33 is ItemIsSelectable (1) plus ItemIsEnabled (32), so the cell is not editable, and
        // setData refuses a value too.
        QCOMPARE(model.flags(model.index(0, 1)), Qt::ItemFlags(33));
        QVERIFY(!model.setData(model.index(0, 1), QStringLiteral("x")));
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Device Name"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Occur Time"));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Operation"));
        QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), 132);
        QCOMPARE(model.GetRecordAt(0)->nDevUniqueID, kDoorStation);
        // An index past the end or below zero gives a null pointer, so callers have to test the
        // result.
        QVERIFY(!model.GetRecordAt(1));
        QVERIFY(!model.GetRecordAt(-1));
    }

    void rowsShowDeviceAndCallBack_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<qlonglong>("device");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("callShown");

        // Four cases in each of two skins. The device decides the icon and the status decides the
        // button, so the cases vary the two separately.
        for (const QString &skin : {QStringLiteral("DustyBlue"), QStringLiteral("White")}) {
            const QByteArray s = skin.toUtf8();
            QTest::newRow(s + " door station, missed")
                << skin << qlonglong(kDoorStation) << 3 << "ZelkOnline.png" << true;
            QTest::newRow(s + " other device, missed")
                << skin << qlonglong(kIndoorUnit) << 3 << "LuskOnline.png" << true;
            // Id 999 is not registered in init(). The row falls back to the same icon as a device
            // that is no door station, and the failed call can still be called back.
            QTest::newRow(s + " unknown device, failed")
                << skin << qlonglong(999) << 2 << "LuskOnline.png" << true;
            // Status 1 is a successful call, the one case here whose button is hidden.
            QTest::newRow(s + " door station, success")
                << skin << qlonglong(kDoorStation) << 1 << "ZelkOnline.png" << false;
        }
    }

    void rowsShowDeviceAndCallBack()
    {
        QFETCH(QString, skin);
        QFETCH(qlonglong, device);
        QFETCH(int, status);
        QFETCH(QString, icon);
        QFETCH(bool, callShown);

        // The skin is set before the table creates its cell widgets, and treeIcon reads the same
        // setting for the expected picture.
        KestravaControl::setSkinVersion(skin);
        VIMissedRecordModel model;
        VIMissedRecordTableView table;
        // The model is attached while still empty, so the cell widgets must come from rows that
        // arrive later, as they do in use.
        table.setModel(&model);
        QVERIFY(addAndShow(model, {makeRecord(device, TarvelModel::VIStatus(status))}));

        // No event loop runs in between: the cell widgets have to exist as soon as the refresh
        // returns.
        QWidget *pDevice = table.indexWidget(model.index(0, 0));
        QVERIFY(pDevice);
        auto *pIcon = pDevice->findChild<QLabel *>(QStringLiteral("labelDevPicture"));
        auto *pName = pDevice->findChild<QLabel *>(QStringLiteral("labelDevNameText"));
        QVERIFY(pIcon && pName);
        // Both images are brought to the same format, so the comparison depends on the pixels and
        // not on how the label stored its pixmap.
        QCOMPARE(pIcon->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32),
                 treeIcon(icon));
        QCOMPARE(pName->text(), QStringLiteral("Dev %1").arg(device));

        QWidget *pOperation = table.indexWidget(model.index(0, 2));
        QVERIFY(pOperation);
        auto *pCall = pOperation->findChild<QPushButton *>(QStringLiteral("btnVideoIntercom"));
        QVERIFY(pCall);
        // Tests isHidden() because the table is never shown here; isVisible() would be false for
        // the button in every case.
        QCOMPARE(!pCall->isHidden(), callShown);
        QCOMPARE(pCall->size(), QSize(18, 18));
        QVERIFY(pOperation->styleSheet().contains(QLatin1String("btnVideoIntercom")));
    }

    void cellsFollowTheRecordOfTheirRow()
    {
        VIMissedRecordModel model;
        VIMissedRecordTableView table;
        table.setModel(&model);
        // Begins with a successful call, whose button is hidden, so that a cell left behind at its
        // old row would show up after the next insertion.
        QVERIFY(addAndShow(model, {makeRecord(kDoorStation, TarvelModel::VIStatus_Success)}));
        QWidget *pOperation = table.indexWidget(model.index(0, 2));
        QVERIFY(pOperation->findChild<QPushButton *>()->isHidden());

        // A missed call of another device now takes the top row.
        QVERIFY(addAndShow(model, {makeRecord(kIndoorUnit, TarvelModel::VIStatus_Missed)}));
        // After the second refresh, row 0 is the missed call with a visible button, and row 1 is
        // the old successful call with a hidden one. Name and button are compared with the record
        // now in the same row.
        for (int row = 0; row < 2; ++row) {
            const auto record = model.index(row, 0)
                                    .data(VIMissedRecordModel::RecordRole)
                                    .value<TarvelModel::VIRecordInfo>();
            const auto *pName = table.indexWidget(model.index(row, 0))
                                    ->findChild<QLabel *>(QStringLiteral("labelDevNameText"));
            QCOMPARE(pName->text(), QString::fromStdString(record.strDevName));
            const auto *pCall = table.indexWidget(model.index(row, 2))->findChild<QPushButton *>();
            QCOMPARE(pCall->isHidden(), record.emStatus == TarvelModel::VIStatus_Success);
        }
        QCOMPARE(idAt(model, 0), kIndoorUnit);
    }

    void theOldestRowsCellsGoWithThem()
    {
        VIMissedRecordModel model;
        VIMissedRecordTableView table;
        table.setModel(&model);
        QVERIFY(addAndShow(model, records(100, 1)));
        // Five new records over a full list push out the five oldest rows at the bottom.
        QVERIFY(addAndShow(model, records(5, 1000)));
        QCOMPARE(model.rowCount(), 100);
        // Widgets of removed rows may be deleted only once the event loop runs, so the count is
        // polled for up to two seconds. It must settle at exactly 100, one button for each row.
        QTRY_COMPARE_WITH_TIMEOUT(
            table.viewport()
                ->findChildren<QPushButton *>(QStringLiteral("btnVideoIntercom"))
                .size(),
            100, 2000);
        // The right number of buttons is not enough: each remaining row must still have its own
        // device cell and operation cell.
        for (int row = 0; row < 100; ++row) {
            QVERIFY(table.indexWidget(model.index(row, 0)));
            QVERIFY(table.indexWidget(model.index(row, 2)));
        }
    }

    void outsideTextsShowAsWritten_data()
    {
        QTest::addColumn<QString>("name");
        // A label that detects rich text by itself would show this as a bold word without the
        // tags.
        QTest::newRow("bold markup") << "<b>Exit</b>";
        QTest::newRow("image markup") << "<img src=\"/etc/hostname\">";
        // Guards the opposite mistake: a name escaped for markup but shown as plain text would no
        // longer read as written.
        QTest::newRow("plain") << "Gate & Co";
    }

    // Device names are shown as written, and the time's tool tip stays while
    // the mouse rests on it.
    void outsideTextsShowAsWritten()
    {
        QFETCH(QString, name);
        VIMissedRecordModel model;
        VIMissedRecordTableView table;
        table.setModel(&model);
        table.resize(375, 158);
        table.show();
        // The tool tip part needs a window on screen with its rows laid out, since it asks the
        // view for the cell's position.
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        TarvelModel::VIRecordInfo record = makeRecord(kDoorStation);
        record.strDevName = name.toStdString();
        QVERIFY(addAndShow(model, {record}));
        const auto *pName = table.indexWidget(model.index(0, 0))
                                ->findChild<QLabel *>(QStringLiteral("labelDevNameText"));
        QVERIFY(pName);
        QCOMPARE(shownText(pName), name);

        // A tip left from an earlier row would make the visibility check below pass by itself, so
        // the test first waits until none is shown.
        HideToolTipNow();
        QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 2000);
        const QModelIndex time = model.index(0, 1);
        const QPoint at = table.visualRect(time).center();
        // Item views receive tool tip requests through their viewport, so the event carries
        // viewport coordinates and the matching global position.
        QHelpEvent rest(QEvent::ToolTip, at, table.viewport()->mapToGlobal(at));
        QApplication::sendEvent(table.viewport(), &rest);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), time.data().toString());
        // A second of rest: the model's refresh tick, and what it queues.
        QCOMPARE(DeliverDueTicks(&model, 1000), 1);
        // Gives events posted by the tick a chance to run before the tip is checked again.
        QTest::qWait(0);
        QVERIFY(QToolTip::isVisible());
        QToolTip::hideText();
    }

    // Follows a record through the whole dialog: added to the dialog, queued in the model, shown
    // by the table, and reported by the dialog's own signal when its button is clicked.
    void dialogPassesTheCallBackOn()
    {
        VIMissedDialog dialog;
        QCOMPARE(dialog.GetTitle(), QStringLiteral("Missed video intercom"));
        QCOMPARE(dialog.size(), QSize(377, 192));
        auto *pTable =
            dialog.findChild<VIMissedRecordTableView *>(QStringLiteral("viMissedRecView"));
        QVERIFY(pTable);
        QVERIFY(pTable->isHeaderHidden());
        QCOMPARE(pTable->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(pTable->alternatingRowColors());
        auto *pModel = qobject_cast<VIMissedRecordModel *>(pTable->model());
        QVERIFY(pModel);

        QSignalSpy counted(pModel, &VIMissedRecordModel::sgnRowCountChanged);
        dialog.AddRecord(makeRecord(kIndoorUnit));
        dialog.AddRecord(makeRecord(kDoorStation));
        // The dialog only queues the records; the rows wait for the model's refresh step.
        QCOMPARE(pModel->rowCount(), 0);
        pModel->FlushPending();
        QCOMPARE(counted.count(), 1);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The column widths are read after the window is exposed, when the layout is done.
        QCOMPARE(pTable->columnWidth(0), 140);
        QCOMPARE(pTable->columnWidth(1), 130);

        QSignalSpy called(&dialog, &VIMissedDialog::sgnVIClicked);
        // The indoor unit was added first, so it is the older record and sits in row 1, below the
        // door station.
        auto *pCall = pTable->indexWidget(pModel->index(1, 2))->findChild<QPushButton *>();
        QTest::mouseClick(pCall, Qt::LeftButton);
        QCOMPARE(called.count(), 1);
        // The signal carries the unique id of the row's device, which shows that the click was
        // matched to row 1 and not to the top row.
        QCOMPARE(called.at(0).at(0).value<int64_t>(), kIndoorUnit);
        QCOMPARE(pModel->rowCount(), 2); // a call-back removes nothing
    }

private:
    // Recreated by init() and destroyed by cleanup(), so no test sees devices of another.
    std::unique_ptr<HostSandbox> m_host;
    ResourceManagerList m_list;
};

QTEST_MAIN(tst_RecordsMissed)
#include "tst_records_missed.moc"
