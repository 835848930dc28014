// The event row: its default value, and the equal copy a queued signal hands
// over from a host thread under the name the page's signal carries it by.
#include <EventListInfo.h>

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

namespace {

// Emits rows by reference, as the page's signal does.
class RowSender : public QObject
{
    Q_OBJECT
signals:
    void sgnRow(EventListInfo_t &row);
};

class RowReceiver : public QObject
{
    Q_OBJECT
public:
    QList<EventListInfo_t> rows;
    QList<QThread *> threads;
public slots:
    void onRow(EventListInfo_t &row)
    {
        rows.append(row);
        threads.append(QThread::currentThread());
    }
};

EventListInfo_t fullRow()
{
    EventListInfo_t row;
    row.iDeviceID = 4401;
    row.iChannelID = 440102;
    row.iChannelNo = 2;
    row.iIndex = 9;
    row.iEventType = 108;
    row.uPersonCode = 77;
    row.strRecvTime = "2027-01-01 06:30:11";
    row.strEventTime = "2027-01-01 06:30:12";
    row.strName = QString::fromUtf8("Tor \xc3\xb6st/Door 2 In");
    row.strDetail = "Card Open";
    row.bAlarmScheme = true;
    row.bHasSourceText = true;
    row.bTypeFlag = true;
    row.iListType = 2;
    row.strCardNumber = "00012345";
    row.iOpenMethod = 4;
    row.iDirection = 1;
    row.strChannelID = "4401$1$0$2";
    row.strSourceText = "source";
    row.strSourceNote = "note";
    row.strTemperature = "36.5\xc2\xb0"
                         "C";
    row.strBlockText = "block";
    row.strBlockName = "name";
    return row;
}

bool sameRow(const EventListInfo_t &a, const EventListInfo_t &b)
{
    return a.iDeviceID == b.iDeviceID && a.iChannelID == b.iChannelID &&
           a.iChannelNo == b.iChannelNo && a.iIndex == b.iIndex && a.iEventType == b.iEventType &&
           a.uPersonCode == b.uPersonCode && a.strRecvTime == b.strRecvTime &&
           a.strEventTime == b.strEventTime && a.strName == b.strName &&
           a.strDetail == b.strDetail && a.bAlarmScheme == b.bAlarmScheme &&
           a.bHasSourceText == b.bHasSourceText && a.bTypeFlag == b.bTypeFlag &&
           a.iListType == b.iListType && a.strCardNumber == b.strCardNumber &&
           a.strReserved == b.strReserved && a.iOpenMethod == b.iOpenMethod &&
           a.iDirection == b.iDirection && a.strChannelID == b.strChannelID &&
           a.strReserved1 == b.strReserved1 && a.strSourceText == b.strSourceText &&
           a.strSourceNote == b.strSourceNote && a.strReserved2 == b.strReserved2 &&
           a.strTemperature == b.strTemperature && a.strBlockText == b.strBlockText &&
           a.strBlockName == b.strBlockName;
}

} // namespace

class tst_EventsRow : public QObject
{
    Q_OBJECT

private slots:
    void defaultRow()
    {
        const EventListInfo_t row;
        QCOMPARE(row.iDeviceID, int64_t(0));
        QCOMPARE(row.iChannelID, int64_t(0));
        QCOMPARE(row.iEventType, 0);
        QCOMPARE(row.iListType, 0);
        QCOMPARE(row.uPersonCode, 0u);
        QVERIFY(!row.bAlarmScheme && !row.bHasSourceText && !row.bTypeFlag);
        QVERIFY(row.strName.isEmpty() && row.strDetail.isEmpty() && row.strEventTime.isEmpty());
        QVERIFY(row.strChannelID.empty() && row.strTemperature.empty());
    }

    // The sender's row is destroyed right after the emission; the receiver
    // still gets an equal copy on its own thread.
    void queuedCopyFromAHostThread()
    {
        RegisterEventListInfoMetaType();
        RowSender sender;
        RowReceiver receiver;
        QVERIFY(connect(&sender, SIGNAL(sgnRow(EventListInfo_t &)), &receiver,
                        SLOT(onRow(EventListInfo_t &)), Qt::QueuedConnection));

        QThread *host = QThread::create([&sender] {
            EventListInfo_t row = fullRow();
            emit sender.sgnRow(row);
            row = EventListInfo_t();
        });
        host->start();
        QVERIFY(host->wait(5000));
        delete host;

        QTRY_COMPARE_WITH_TIMEOUT(receiver.rows.size(), 1, 5000);
        QCOMPARE(receiver.threads.first(), QThread::currentThread());
        QVERIFY(sameRow(receiver.rows.first(), fullRow()));
    }
};

QTEST_MAIN(tst_EventsRow)
#include "tst_events_row.moc"
