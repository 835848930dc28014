// The page's access-control listener on the host's threads: which host
// events become rows, and what each row holds (code, class, name, detail,
// times, card, person, direction, temperature, alarm scheme); and the
// offline reports of the logic observer.
#include "EventRowCollector.h"
#include "EventsPageFixture.h"

#include <AlarmEvent/HostAlarmDetail.h>

#include <QTranslator>

#include <cstring>
#include <limits>

using namespace EventsTest;
using KestravaControl::AlarmDetailSpec;

namespace {

// fromSecsSinceEpoch() gives a local-time QDateTime, so a text built with this format is local
// time in whole seconds. The expected and the built text must both drop fractions of a second
// before they are compared.
const char kTimeFormat[] = "yyyy-MM-dd hh:mm:ss";

// The marker event that follows an event expected to make no row: rows come
// in order, so once the marker is in, the event before it has been handled.
HostAlarmInfo marker()
{
    // The tests deliver their own events of device 102 on channel 1, so channel 2 keeps the
    // marker's row apart from theirs.
    return KestravaControl::makeAcsEvent(104, 102, 2);
}

bool isMarker(const EventListInfo_t &row)
{
    // Only the code and the channel are looked at, not the device. A test event of code 104 on
    // channel 2 would be taken for the marker, and deliver() would then strip its row.
    return row.iEventType == 104 && row.iChannelNo == 2;
}

// Answers every text with its context and source while installed, so that a
// test sees which context a text was translated in.
class ContextMarkingTranslator : public QTranslator
{
public:
    // Installing in the constructor and removing in the destructor ties the marking to the scope
    // of a local object. Texts translated before it is created keep their plain form.
    ContextMarkingTranslator() { QCoreApplication::installTranslator(this); }
    ~ContextMarkingTranslator() override { QCoreApplication::removeTranslator(this); }
    // A QTranslator without loaded data reports itself empty, and installTranslator() returns
    // false for an empty one without announcing a language change. This override makes it count as
    // filled.
    bool isEmpty() const override { return false; }
    // The disambiguation and the plural count are ignored. Source "Card Open" in context "QObject"
    // becomes "[QObject]Card Open", so the context can be read straight from a row's text.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        return QStringLiteral("[%1]%2").arg(QLatin1String(context), QLatin1String(source));
    }
};

// The data rows fill this by brace lists in field order: emitted, code, list type, name, detail,
// open method, direction, card. Swapping two fields of the same type would still compile and
// silently change what the rows expect.
struct Expected
{
    // When false, rows() checks only that no row was made; the remaining fields are then not
    // compared.
    bool emitted = true;
    int code = 0;
    int listType = 0;
    QString name;
    QString detail;
    int openMethod = 0;
    int direction = 0;
    QString card;
};

} // namespace

// addColumn() and QFETCH carry these types through the meta-type system, so both declarations must
// stand at global scope and before the test class uses them.
Q_DECLARE_METATYPE(AlarmDetailSpec)
Q_DECLARE_METATYPE(Expected)

class tst_EventsListener : public QObject
{
    Q_OBJECT

    std::unique_ptr<PageFixture> m_site;
    // Declared after m_site, so that it is also destroyed first by default: the collector was
    // built on the page that the fixture holds.
    std::unique_ptr<EventRowCollector> m_rows;

    // Delivers the event and then the marker; returns the rows the event
    // made (the marker's row left out).
    QList<EventListInfo_t> deliver(const HostAlarmInfo &info)
    {
        // Rows of earlier deliveries stay in the collector, so the rows of this event are those
        // from this index on.
        const int before = m_rows->rows.size();
        KestravaControl::deliverAcsEvent(info);
        KestravaControl::deliverAcsEvent(marker());
        // Both conditions are needed. After an earlier call the last row is already a marker, so
        // without the size check the wait would end at once, before the new event was handled.
        const bool arrived = KestravaControl::waitFor(
            [&] { return m_rows->rows.size() > before && isMarker(m_rows->rows.last()); }, 5000);
        // A marker that never came gives the same empty list as an event without rows. rows()
        // therefore also looks at the collector when it expects nothing.
        if (!arrived)
            return {};
        // With 3 rows before and one made by the event, the collector holds 5; mid(3) gives two,
        // and dropping the marker leaves the event's one.
        QList<EventListInfo_t> made = m_rows->rows.mid(before);
        made.removeLast();
        return made;
    }

    // Gives the detail block as plain bytes, so that tests can shorten it, patch it or put their
    // own tail on it before they attach it to an event.
    static QByteArray block(const AlarmDetailSpec &spec)
    {
        return KestravaControl::makeAlarmDetail(spec);
    }

private slots:
    // Qt Test calls this before each data row as well as before each plain test, so counts such as
    // "one row" start from an empty collector. The collector needs the page, so the fixture comes
    // first.
    void init()
    {
        m_site = std::make_unique<PageFixture>();
        m_rows = std::make_unique<EventRowCollector>(m_site->page.data());
    }

    // Runs after a failed check too. The collector goes before the page it was built on.
    void cleanup()
    {
        m_rows.reset();
        m_site.reset();
    }

    // The values of a row must follow the order of the columns and have exactly their types. That
    // is why the device ids are written as 102ll: a plain 102 would be an int and not match the
    // qint64 column.
    void rows_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<qint64>("device");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("withBlock");
        QTest::addColumn<AlarmDetailSpec>("spec");
        QTest::addColumn<Expected>("expected");

        // The specs below start as copies of this one, so "No Mask" can be expected only where a
        // row clears maskWorn itself.
        const AlarmDetailSpec masked; // mask worn, nothing else
        AlarmDetailSpec card = masked;
        card.cardNo = "12345678";
        card.readerNo = "1";
        // The block's open method is carried into the row as it is: 4 here, and 4 in the
        // expectation below.
        card.openMethod = 4;

        Expected e;
        e.code = 108;
        e.listType = 2;
        // The direction is 1 here, yet the name has no " In" behind it; persons() expects that
        // ending for the same event once the card belongs to a known person.
        e.name = "Garage/Door 1";
        e.detail = "12345678 Card Open";
        e.openMethod = 4;
        e.direction = 1;
        e.card = "12345678";
        QTest::newRow("card open, card without person")
            << 108 << 102ll << 1 << 1 << true << card << e;

        AlarmDetailSpec fever = masked;
        fever.temperature = 36.5f;
        fever.maskWorn = false;
        // The temperature follows the event text with no space between, and the comma appears only
        // between temperature and mask text. The reader number is unset here, and the direction is
        // still 1.
        e = Expected{true, 108, 2, "Garage/Door 1", "Card Open36.5\u00b0C,No Mask", 0, 1, ""};
        QTest::newRow("temperature and no mask") << 108 << 102ll << 1 << 1 << true << fever << e;

        AlarmDetailSpec kelvin = masked;
        kelvin.temperature = 300.0f;
        kelvin.temperatureUnit = 2;
        // Only the detail changes; the other expectations carry over from the row before. Unit 2
        // prints K with one decimal and no degree sign, and a worn mask adds no text.
        e.detail = "Card Open300.0K";
        QTest::newRow("kelvin") << 108 << 102ll << 1 << 1 << true << kelvin << e;

        AlarmDetailSpec fahrenheit = masked;
        fahrenheit.temperature = 97.7f;
        fahrenheit.temperatureUnit = 1;
        e.detail = "Card Open97.7\u00b0F";
        QTest::newRow("fahrenheit") << 108 << 102ll << 1 << 1 << true << fahrenheit << e;

        AlarmDetailSpec otherUnit = masked;
        otherUnit.temperature = 36.5f;
        otherUnit.temperatureUnit = 3;
        otherUnit.maskWorn = false;
        // Unit 3 has no text, so the 36.5 is left out entirely. The mask text then follows "Button
        // Open" directly, without the comma that only a printed temperature brings.
        e = Expected{true, 110, 2, "Garage/Door 1", "Button OpenNo Mask", 0, 0, ""};
        QTest::newRow("unknown unit, mask still told")
            << 110 << 102ll << 1 << 1 << true << otherUnit << e;

        AlarmDetailSpec noMask = masked;
        noMask.maskWorn = false;
        // The block says that no mask is worn, but the event's own text tells that already, so "No
        // Mask" is not appended a second time.
        e = Expected{true, 184, 0, "Garage/Door 1", "No Mask Alarm", 0, 0, ""};
        QTest::newRow("184 tells no mask of its own")
            << 184 << 102ll << 1 << 1 << true << noMask << e;

        // The event is delivered as 122, but both the stored code and the text are those of 120.
        e = Expected{true, 120, 1, "Garage/Door 1", "No Grant", 0, 0, ""};
        QTest::newRow("122 taken as 120") << 122 << 102ll << 1 << 1 << true << masked << e;

        // Open method 15 does not come from the block: the same block gives 0 for event 184 above.
        // Its missing mask is not told either, and the name is the device's alone.
        e = Expected{true, 148, 2, "Lobby Gate", "Target Recognition Unlock", 15, 0, ""};
        QTest::newRow("579 on a door station stored as 148")
            << 579 << 101ll << 0 << 1 << true << noMask << e;

        // The same event on device 104 keeps its code 579. The name is again the device's alone,
        // although the event names channel 1; the external alarm below on the same channel gives
        // "Tower/Tower Reader".
        e = Expected{true, 579, 2, "Tower", "Target Recognition Unlock", 15, 0, ""};
        QTest::newRow("579 elsewhere stays") << 579 << 104ll << 1 << 1 << true << noMask << e;

        e = Expected{true, 2, 0, "Tower/Tower Reader", "External Alarm(Occur)", 0, 0, ""};
        QTest::newRow("external alarm occurs") << 2 << 104ll << 1 << 1 << false << masked << e;
        // State 2 still makes a row for this code, with another text. For 104 and 205 the rows
        // further down expect state 2 to make none.
        e.detail = "External Alarm(Disappear)";
        QTest::newRow("external alarm disappears") << 2 << 104ll << 1 << 2 << false << masked << e;

        e = Expected{true, 205, 0, "Garage/Door 1", "Fire Alarm", 0, 0, ""};
        QTest::newRow("alarm range with a text") << 205 << 102ll << 1 << 1 << false << masked << e;
        // A code of the alarm range makes a row even with an empty detail, and it goes to list 1
        // instead of 0. Code 3 below, outside the range and without a text, makes no row.
        e = Expected{true, 250, 1, "Garage/Door 1", "", 0, 0, ""};
        QTest::newRow("alarm range without a text")
            << 250 << 102ll << 1 << 1 << false << masked << e;

        // A row is made, with device and channel named, although the page's own list does not hold
        // the device.
        e = Expected{true, 104, 2, "Car Park ACS/Barrier", "Door Open", 0, 0, ""};
        QTest::newRow("device the page does not list")
            << 104 << 300ll << 1 << 1 << false << masked << e;

        // The spec is the full one from the first row. rows() cuts the block when the row's name
        // begins with "short", so that name must keep its beginning. Card, open method and
        // direction then stay empty or 0, although the spec sets a card, a reader and open method
        // 4.
        AlarmDetailSpec shortBlock = card;
        e = Expected{true, 108, 2, "Garage/Door 1", "Card Open", 0, 0, ""};
        QTest::newRow("short detail block is not read")
            << 108 << 102ll << 1 << 1 << true << shortBlock << e;

        Expected none;
        none.emitted = false;
        QTest::newRow("external alarm of another kind")
            << 2 << 103ll << 0 << 1 << false << masked << none;
        // 200 and 299 lie just outside the alarm range, which runs from 201 to 298. 212 lies
        // inside it and still makes no row.
        for (int code : {143, 144, 200, 212, 299})
            QTest::addRow("%d makes no row", code)
                << code << 102ll << 1 << 1 << false << masked << none;
        QTest::newRow("disappeared") << 104 << 102ll << 1 << 2 << false << masked << none;
        QTest::newRow("alarm range disappeared")
            << 205 << 102ll << 1 << 2 << false << masked << none;
        QTest::newRow("no text and no temperature")
            << 3 << 102ll << 1 << 1 << false << masked << none;
        QTest::newRow("device not access-capable")
            << 104 << 999ll << 1 << 1 << false << masked << none;
    }

    void rows()
    {
        QFETCH(int, code);
        QFETCH(qint64, device);
        QFETCH(int, channel);
        QFETCH(int, state);
        QFETCH(bool, withBlock);
        QFETCH(AlarmDetailSpec, spec);
        QFETCH(Expected, expected);

        // The row shows this moment in local time. In a zone one hour ahead of UTC it reads
        // 2027-01-01 00:15:05, so the expected text has to be converted in the same way and not
        // written out.
        const QDateTime deviceTime(QDate(2026, 12, 31), QTime(23, 15, 5), Qt::UTC);
        HostAlarmInfo info =
            KestravaControl::makeAcsEvent(code, device, channel, state, deviceTime);
        if (withBlock)
            info.baDetail = block(spec);
        // The cut depends on the data row's name. 100 bytes are too few for the block to be read,
        // so the row is built from the event alone.
        if (QByteArray(QTest::currentDataTag()).startsWith("short"))
            info.baDetail.truncate(100);
        // The accented letter tests the encoding: the row holds the text as std::string, and
        // fromStdString() decodes it as UTF-8. Any other encoding on the way in would not compare
        // equal.
        info.strSourceText = QStringLiteral("Front \u00e9");

        const QList<EventListInfo_t> made = deliver(info);
        if (!expected.emitted) {
            // Without this check a marker that never arrived would pass as "no row made".
            QVERIFY(m_rows->rows.size() >= 1); // the marker came
            QCOMPARE(made.size(), 0);
            return;
        }
        QCOMPARE(made.size(), 1);
        const EventListInfo_t &row = made.first();
        // The collector is new for this data row, so its first entry belongs to the tested event.
        // The row must be delivered on the test's own thread, not on a host thread.
        QCOMPARE(m_rows->threads.first(), QThread::currentThread());
        QCOMPARE(row.iDeviceID, int64_t(device));
        QCOMPARE(row.iChannelNo, channel);
        QCOMPARE(row.iEventType, expected.code);
        QCOMPARE(row.iListType, expected.listType);
        QCOMPARE(row.strName, expected.name);
        QCOMPARE(row.strDetail, expected.detail);
        QCOMPARE(row.iOpenMethod, expected.openMethod);
        QCOMPARE(row.iDirection, expected.direction);
        QCOMPARE(row.strCardNumber, expected.card);
        QCOMPARE(
            row.strEventTime,
            QDateTime::fromSecsSinceEpoch(deviceTime.toSecsSinceEpoch()).toString(kTimeFormat));
        // The receive time may hold milliseconds. Going through whole seconds cuts it just as the
        // device time is cut above.
        QCOMPARE(row.strRecvTime, QDateTime::fromSecsSinceEpoch(info.dtRecvTime.toSecsSinceEpoch())
                                      .toString(kTimeFormat));
        // Rows of the alarm range carry no more than their name and code.
        const bool alarmRange = code > 200 && code < 299;
        // Both limits are exclusive: code 205 expects an empty channel id and no source text,
        // while code 2 or 579 expects both taken over from the event.
        QCOMPARE(row.strChannelID, alarmRange ? std::string() : info.strSourceID.toStdString());
        QCOMPARE(row.bHasSourceText, !alarmRange);
        QCOMPARE(QString::fromStdString(row.strSourceText),
                 alarmRange ? QString() : info.strSourceText);
        // A slash means that the channel was resolved to a name, so its id must be known as well.
        // Names without one, such as "Lobby Gate", are left unchecked.
        if (expected.name.contains(QLatin1Char('/')))
            QVERIFY(row.iChannelID != 0);
    }

    // The page follows the host's alarm listener interface but takes none of
    // its events.
    void alarmListenerEventsAreIgnored()
    {
        // The single registration shows that the page does listen. Without it, the missing row
        // below would prove nothing.
        QCOMPARE(KestravaControl::alarmListenerCount(), 1);
        // Delivered as an access-control event, the same content does make a row in other tests,
        // so the path of delivery is the only reason for its absence.
        KestravaControl::deliverAlarmEvent(KestravaControl::makeAcsEvent(104, 102, 1));
        // The alarm deliveries must be finished before the marker is sent; otherwise a row from
        // them could still come after the count was taken.
        QVERIFY(KestravaControl::waitAlarmDeliveries());
        KestravaControl::deliverAcsEvent(marker());
        QTRY_COMPARE_WITH_TIMEOUT(m_rows->rows.size(), 1, 5000);
        QVERIFY(isMarker(m_rows->rows.first())); // the marker alone
    }

    // The device's offset to UTC is added to the device time.
    void deviceOffsetMovesTheEventTime()
    {
        // The offset has to be set before the event is delivered. With 3600 the expected moment is
        // one hour later: 23:15:05 UTC becomes 00:15:05 UTC of the next day.
        KestravaControl::setDeviceUtcOffset(102, 3600);
        const QDateTime deviceTime(QDate(2026, 12, 31), QTime(23, 15, 5), Qt::UTC);
        const auto made = deliver(KestravaControl::makeAcsEvent(104, 102, 1, 1, deviceTime));
        QCOMPARE(made.size(), 1);
        QCOMPARE(made.first().strEventTime,
                 QDateTime::fromSecsSinceEpoch(deviceTime.toSecsSinceEpoch() + 3600)
                     .toString(kTimeFormat));
    }

    // The device time plus the device's offset is taken as an unsigned 32-bit
    // count of seconds, whatever the two hold.
    void deviceTimeIsCutTo32Bits_data()
    {
        // The expected seconds are the low 32 bits of the sum, so 1798761600 - 3600 stays
        // 1798758000, while 0x100000064 loses its top bit and leaves 0x64, which is 100.
        QTest::addColumn<qint64>("deviceTime");
        QTest::addColumn<int>("offset");
        QTest::addColumn<quint32>("seconds");
        QTest::newRow("offset behind UTC") << qint64(1798761600) << -3600 << quint32(1798758000);
        QTest::newRow("sum beyond 32 bits") << qint64(0x100000064) << 0 << quint32(100);
        QTest::newRow("negative device time") << qint64(-1) << 0 << quint32(0xFFFFFFFF);
        // The highest 64-bit value plus 1 has the pattern 0x8000000000000000, whose low 32 bits
        // are 0. A signed addition would overflow here, which C++ leaves undefined; an unsigned
        // one wraps.
        QTest::newRow("sum beyond 63 bits")
            << std::numeric_limits<qint64>::max() << 1 << quint32(0);
        // The lowest value minus 1 wraps to 0x7FFFFFFFFFFFFFFF, so the low 32 bits are all ones.
        QTest::newRow("sum below the lowest 64-bit value")
            << std::numeric_limits<qint64>::min() << -1 << quint32(0xFFFFFFFF);
    }

    void deviceTimeIsCutTo32Bits()
    {
        QFETCH(qint64, deviceTime);
        QFETCH(int, offset);
        QFETCH(quint32, seconds);
        KestravaControl::setDeviceUtcOffset(102, offset);
        HostAlarmInfo info = KestravaControl::makeAcsEvent(104, 102, 1);
        // Set directly on the event, over the time makeAcsEvent() gave it, so that values no
        // ordinary date would produce can be tested.
        info.iDeviceTime = deviceTime;
        const auto made = deliver(info);
        QCOMPARE(made.size(), 1);
        // The count is widened without a sign: 0xFFFFFFFF means 4294967295 seconds, a moment in
        // 2106, and not one second before 1970.
        QCOMPARE(made.first().strEventTime,
                 QDateTime::fromSecsSinceEpoch(qint64(seconds)).toString(kTimeFormat));
    }

    // A channel id text that does not parse names device 0, which is no
    // access-control device.
    void unreadableSourceMakesNoRow()
    {
        HostAlarmInfo info = KestravaControl::makeAcsEvent(104, 102, 1);
        // Only the event is spoiled. The marker that deliver() sends after it keeps a readable
        // source, so the wait can still end.
        info.strSourceID = QStringLiteral("not a channel");
        QCOMPARE(deliver(info).size(), 0);
    }

    // A card field that fills all its 32 bytes without a zero byte is cut to
    // what the row's buffer holds, and nothing beyond the field is read.
    void cardFieldWithoutTerminator()
    {
        AlarmDetailSpec spec;
        spec.readerNo = "1";
        QByteArray detail = block(spec);
        HostAlarmDetail raw;
        // The bytes are copied into a real struct, so the fields can be filled by name and no
        // pointer into the byte array has to be aligned for it.
        std::memcpy(&raw, detail.constData(), sizeof raw);
        std::memset(raw.szCardNo, 'A', sizeof raw.szCardNo);
        // Another letter makes a read that runs on into these bytes visible: the card would then
        // contain a B.
        std::memset(raw.byReserved64, 'B', sizeof raw.byReserved64);
        detail = QByteArray(reinterpret_cast<const char *>(&raw), sizeof raw);
        HostAlarmInfo info = KestravaControl::makeAcsEvent(108, 102, 1);
        info.baDetail = detail;
        const auto made = deliver(info);
        QCOMPARE(made.size(), 1);
        // Of the 32 bytes, 31 characters remain, since the row's buffer needs one for its closing
        // zero. The detail text must show the same cut card.
        QCOMPARE(made.first().strCardNumber, QString(31, QLatin1Char('A')));
        QCOMPARE(made.first().strDetail, QString(31, QLatin1Char('A')) + " Card Open");
    }

    // A block that ends inside the person name is read up to its end; one
    // that ends before the name is not read at all.
    void blockEndingInThePersonName_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("blockName");
        QTest::addColumn<QString>("blockText");
        QTest::addColumn<QString>("card");
        QTest::newRow("whole block") << int(sizeof(HostAlarmDetail)) << "Visitor Lee"
                                     << "gate"
                                     << "12345678";
        // Five bytes of "Visitor Lee" are left in the block, so the name reads "Visit". The end of
        // the block stands in for the missing zero byte.
        QTest::newRow("name cut") << int(offsetof(HostAlarmDetail, szPersonName) + 5) << "Visit"
                                  << "gate"
                                  << "12345678";
        // The block ends exactly where the name would begin. Text and card are then empty too,
        // although the same text and card are read from a block only five bytes longer.
        QTest::newRow("no name byte") << int(offsetof(HostAlarmDetail, szPersonName)) << ""
                                      << ""
                                      << "";
    }

    void blockEndingInThePersonName()
    {
        QFETCH(int, size);
        QFETCH(QString, blockName);
        QFETCH(QString, blockText);
        QFETCH(QString, card);
        AlarmDetailSpec spec;
        spec.cardNo = "12345678";
        spec.text = "gate";
        spec.personName = "Visitor Lee";
        HostAlarmInfo info = KestravaControl::makeAcsEvent(148, 102, 1);
        info.baDetail = block(spec).left(size);
        // left() returns the whole array when asked for more than it holds, so this makes sure
        // that the block really was long enough to be cut at the wanted place.
        QCOMPARE(info.baDetail.size(), size);
        const auto made = deliver(info);
        QCOMPARE(made.size(), 1);
        QCOMPARE(made.first().strBlockName, blockName);
        QCOMPARE(made.first().strBlockText, blockText);
        QCOMPARE(made.first().strCardNumber, card);
    }

    // The person name runs past the fields before it to its first zero byte
    // or to the block's end: a long name is not cut to a fixed width, and
    // what follows its zero byte is not part of it.
    void longPersonNameIsReadWhole_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("after"); // bytes after the name, if any
        // The length must be given because the literal starts with a zero byte: one zero and eight
        // letters make 9. Without it QByteArray would stop at the zero and be empty.
        QTest::newRow("100 bytes, zero after") << 100 << QByteArray("\0trailing", 9);
        QTest::newRow("200 bytes, zero after") << 200 << QByteArray("\0", 1);
        QTest::newRow("200 bytes to the block's end") << 200 << QByteArray();
        QTest::newRow("64 bytes to the block's end") << 64 << QByteArray();
    }

    void longPersonNameIsReadWhole()
    {
        QFETCH(int, length);
        QFETCH(QByteArray, after);
        AlarmDetailSpec spec;
        spec.cardNo = "12345678";
        spec.text = "gate";
        QByteArray name;
        // The letters run from a to z and start over, so the name holds no zero byte, and a
        // shifted piece would differ from it as well as a shortened one.
        for (int i = 0; i < length; ++i)
            name += char('a' + i % 26);
        HostAlarmInfo info = KestravaControl::makeAcsEvent(148, 102, 1);
        // The block is put together by hand: the real fields up to the name, then the name, then
        // the tail. Its size follows the name and need not be that of the struct.
        info.baDetail =
            block(spec).left(int(offsetof(HostAlarmDetail, szPersonName))) + name + after;
        const auto made = deliver(info);
        QCOMPARE(made.size(), 1);
        QCOMPARE(made.first().strBlockName, QString::fromLatin1(name));
        QCOMPARE(made.first().strBlockText, QStringLiteral("gate"));
    }

    void persons_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("duress");
        QTest::addColumn<QString>("eventCard");
        QTest::addColumn<QString>("personCode");
        QTest::addColumn<int>("listType");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("card");
        QTest::addColumn<uint>("personCodeOut");

        // A known person puts "name(number kind) " before the event text and the direction behind
        // the door's name. The card number itself is then not in the detail, unlike for a card
        // that names nobody.
        QTest::newRow("normal user by card") << 0 << false << "12345678"
                                             << "" << 2 << "Garage/Door 1 In"
                                             << "Mara(P0005 Normal User) Card Open"
                                             << "12345678" << 0u;
        QTest::newRow("visitor") << 2 << false << "12345678"
                                 << "" << 2 << "Garage/Door 1 In"
                                 << "Mara(P0005 Visitor User) Card Open"
                                 << "12345678" << 0u;
        QTest::newRow("unknown kind") << 9 << false << "12345678"
                                      << "" << 2 << "Garage/Door 1 In"
                                      << "Mara(P0005 Other User) Card Open"
                                      << "12345678" << 0u;
        // Only the list changes, to 0 instead of 2; name, detail and card are built as for the
        // other kinds.
        QTest::newRow("blocklist goes to the alarm list") << 4 << false << "12345678"
                                                          << "" << 0 << "Garage/Door 1 In"
                                                          << "Mara(P0005 Blocklist User) Card Open"
                                                          << "12345678" << 0u;
        QTest::newRow("duress card") << 0 << true << "12345678"
                                     << "" << 2 << "Garage/Door 1 In"
                                     << "Mara(P0005 Normal User(Duress Card) ) Card Open"
                                     << "12345678" << 0u;
        // The event has no card, so the person is found by "PC-5" and the row's card is filled
        // from the person. uPersonCode is 5 here and 0 in the rows where the card led to the
        // person.
        QTest::newRow("by person code, card from the person") << 1 << false << ""
                                                              << "PC-5" << 2 << "Garage/Door 1 In"
                                                              << "Mara(P0005 VIP User) Card Open"
                                                              << "12345678" << 5u;
    }

    void persons()
    {
        QFETCH(int, kind);
        QFETCH(bool, duress);
        QFETCH(QString, eventCard);
        QFETCH(QString, personCode);
        QFETCH(int, listType);
        QFETCH(QString, name);
        QFETCH(QString, detail);
        QFETCH(QString, card);
        QFETCH(uint, personCodeOut);

        TarvelModel::_PERSON person;
        person.uPersonID = 5;
        person.strPersonNo = "P0005";
        person.strName = "Mara";
        person.strCardNo = "12345678";
        person.iPersonType = kind;
        TarvelModel::_PERSON_CARD personCard;
        // The duress mark belongs to the single card and not to the person, so the card number has
        // to stand in the card list as well as on the person.
        personCard.strCardNo = "12345678";
        personCard.bDuress = duress;
        person.vecCards.push_back(personCard);
        QVERIFY(KestravaControl::addPerson(person, QStringLiteral("PC-5")));

        AlarmDetailSpec spec;
        spec.cardNo = eventCard.toStdString();
        spec.personCode = personCode.toStdString();
        spec.readerNo = "1";
        HostAlarmInfo info = KestravaControl::makeAcsEvent(108, 102, 1);
        info.baDetail = block(spec);
        const auto made = deliver(info);
        QCOMPARE(made.size(), 1);
        const EventListInfo_t &row = made.first();
        QCOMPARE(row.iListType, listType);
        QCOMPARE(row.strName, name);
        QCOMPARE(row.strDetail, detail);
        QCOMPARE(row.strCardNumber, card);
        QCOMPARE(row.uPersonCode, personCodeOut);
    }

    // The listener's own texts: the event vocabulary (person kinds, "Duress
    // Card", "No Mask", "Device Offline") in the context "QObject", the
    // brackets and the direction in the page's.
    void translationContexts()
    {
        TarvelModel::_PERSON person;
        person.uPersonID = 5;
        person.strPersonNo = "P0005";
        person.strName = "Mara";
        person.strCardNo = "12345678";
        TarvelModel::_PERSON_CARD personCard;
        personCard.strCardNo = "12345678";
        personCard.bDuress = true;
        person.vecCards.push_back(personCard);
        QVERIFY(KestravaControl::addPerson(person, QStringLiteral("PC-5")));

        // Created after the site and the person are set up, and removed when the test returns. The
        // texts of the event and of the offline report below both pass through it.
        ContextMarkingTranslator translator;
        AlarmDetailSpec spec;
        spec.cardNo = "12345678";
        spec.readerNo = "1";
        spec.maskWorn = false;
        HostAlarmInfo info = KestravaControl::makeAcsEvent(108, 102, 1);
        info.baDetail = block(spec);
        const auto made = deliver(info);
        QCOMPARE(made.size(), 1);
        const QString page = QStringLiteral("[KestravaCenterWidget]");
        QCOMPARE(made.first().strName, "Garage/Door 1 " + page + "In");
        // Both opening brackets and both closing ") " are translated on their own, so each carries
        // the page's context. The kind, "Duress Card", the event text and "No Mask" carry
        // "QObject".
        QCOMPARE(made.first().strDetail, "Mara" + page + "(P0005 [QObject]Normal User" + page +
                                             "([QObject]Duress Card" + page + ") " + page +
                                             ") [QObject]Card Open[QObject]No Mask");

        QVERIFY(KestravaControl::setDeviceOnline(102, false));
        QVERIFY(KestravaControl::waitDeviceDeliveries());
        // Called only for its wait; the returned list is not needed. The offline row may have come
        // before this call, so it is searched for among all rows collected.
        deliver(marker());
        const auto offline =
            std::find_if(m_rows->rows.cbegin(), m_rows->rows.cend(),
                         [](const EventListInfo_t &r) { return r.iEventType == 10000; });
        QVERIFY(offline != m_rows->rows.cend());
        QCOMPARE(offline->strDetail, QStringLiteral("[QObject]Device Offline"));
    }

    // Cards are padded as the host configures them; a card that names nobody
    // stays in the row only when it looks like a card number.
    void cardsWithoutPerson_data()
    {
        QTest::addColumn<bool>("pad");
        QTest::addColumn<QString>("eventCard");
        QTest::addColumn<QString>("personCode");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("card");
        QTest::newRow("padded to 8") << true << "1234"
                                     << ""
                                     << "00001234 Card Open"
                                     << "00001234";
        // "PC-none" names nobody. An empty card padded to 8 places would be all zeros, which the
        // row "all zeros dropped" shows is not kept either.
        QTest::newRow("padded empty card is dropped") << true << ""
                                                      << "PC-none"
                                                      << "Card Open"
                                                      << "";
        // This is the same card as in the padded row, but here it stays at four characters and
        // does not pass as a card number.
        QTest::newRow("short card dropped") << false << "1234"
                                            << ""
                                            << "Card Open"
                                            << "";
        QTest::newRow("card with other signs dropped") << false << "1234-5678"
                                                       << ""
                                                       << "Card Open"
                                                       << "";
        QTest::newRow("all zeros dropped") << false << "00000000"
                                           << ""
                                           << "Card Open"
                                           << "";
        // "Letters and digits only" up to the very end: a final line feed
        // is not let through.
        QTest::newRow("card ending in a line feed dropped") << false << "12345678\n"
                                                            << ""
                                                            << "Card Open"
                                                            << "";
    }

    void cardsWithoutPerson()
    {
        QFETCH(bool, pad);
        QFETCH(QString, eventCard);
        QFETCH(QString, personCode);
        QFETCH(QString, detail);
        QFETCH(QString, card);
        // The settings take effect through the reload, so it must follow both writes and come
        // before the event. They must not last into the next data row: the unpadded rows expect
        // "1234" to stay unpadded.
        if (pad) {
            KestravaControl::writeHostSetting("AccessControl/CardPadZero", "true");
            KestravaControl::writeHostSetting("AccessControl/CardLength", "8");
            KestravaControl::reloadSystemSettings();
        }
        AlarmDetailSpec spec;
        spec.cardNo = eventCard.toStdString();
        spec.personCode = personCode.toStdString();
        HostAlarmInfo info = KestravaControl::makeAcsEvent(108, 102, 1);
        info.baDetail = block(spec);
        const auto made = deliver(info);
        QCOMPARE(made.size(), 1);
        QCOMPARE(made.first().strDetail, detail);
        QCOMPARE(made.first().strCardNumber, card);
    }

    // The card of an event reaches the print log masked, all but its last
    // four characters hidden, in memory and in the log file alike.
    void cardNumberIsMaskedInThePrintLog_data()
    {
        QTest::addColumn<QString>("eventCard");
        QTest::addColumn<QString>("logged");
        QTest::newRow("eight digits") << "12345678"
                                      << "****5678";
        QTest::newRow("letters and digits") << "AB12CD34EF"
                                            << "******34EF";
        // With just four characters nothing is hidden, so the logged text equals the card.
        QTest::newRow("four characters") << "1234"
                                         << "1234";
    }

    void cardNumberIsMaskedInThePrintLog()
    {
        QFETCH(QString, eventCard);
        QFETCH(QString, logged);
        AlarmDetailSpec spec;
        spec.cardNo = eventCard.toStdString();
        HostAlarmInfo info = KestravaControl::makeAcsEvent(108, 102, 1);
        info.baDetail = block(spec);
        QCOMPARE(deliver(info).size(), 1);

        QStringList cardLines;
        for (const auto &line : KestravaControl::printLogLines()) {
            // Other lines may stand in the print log, so only those with this prefix are checked
            // and collected.
            if (!line.text.startsWith(QLatin1String("stuEventListInfo.strCardNumber :")))
                continue;
            cardLines << line.text;
            // Logged at info level where the row's person is looked up,
            // with an empty tag.
            QCOMPARE(line.level, int(trel::LOG_INFO));
            QVERIFY2(line.source.endsWith(QLatin1String("UI/EventRowBuilder.cpp")),
                     qPrintable(line.source));
            QVERIFY2(line.function.contains(QLatin1String("AddPersonToRow")),
                     qPrintable(line.function));
            QVERIFY(line.tag.isEmpty());
        }
        // Comparing the whole list also shows that the card was logged once and not repeated.
        QCOMPARE(cardLines, QStringList{"stuEventListInfo.strCardNumber :" + logged});
        // A card of four characters is logged in full, so the check below that the file does not
        // contain it could not hold.
        if (eventCard.size() > 4) {
            QFile file(KestravaControl::printLogFile());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray text = file.readAll();
            QVERIFY(text.contains(("strCardNumber :" + logged).toUtf8()));
            QVERIFY(!text.contains(eventCard.toUtf8()));
        }
    }

    // Direction from the reader number and the door's orientation.
    void direction_data()
    {
        // storedOrientation counts only where stored is true; otherwise the door keeps what the
        // fixture gave it. The two flags are neighbours of the same type, so swapping them in a
        // row would go unnoticed by the compiler.
        QTest::addColumn<bool>("twoWay");
        QTest::addColumn<bool>("storedOrientation"); // readers stored, with this flag
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("readerNo");
        QTest::addColumn<int>("direction");
        QTest::newRow("one-way reads entries") << false << true << false << "2" << 1;
        // On a one-way door the reader number does not decide: reader 2 above gives 1, and reader
        // 1 here gives 2, because the stored flag is false.
        QTest::newRow("one-way, stored exit orientation") << false << false << true << "1" << 2;
        QTest::newRow("two-way odd reader in") << true << true << false << "3" << 1;
        QTest::newRow("two-way even reader out") << true << true << false << "4" << 2;
        // A false flag turns the door round: reader 3 gives 1 without it and 2 with it, and reader
        // 4 the other way about.
        QTest::newRow("two-way turned round, odd out") << true << false << true << "3" << 2;
        QTest::newRow("two-way turned round, even in") << true << false << true << "4" << 1;
        // Text that is no number is taken as 0, which is even, so on a two-way door it gives 2
        // like reader 4.
        QTest::newRow("reader not a number counts as 0") << true << true << false << "x" << 2;
    }

    void direction()
    {
        QFETCH(bool, twoWay);
        QFETCH(bool, storedOrientation);
        QFETCH(bool, stored);
        QFETCH(QString, readerNo);
        QFETCH(int, direction);

        KestravaControl::AcsDeviceSpec acs;
        acs.bidirection = twoWay;
        KestravaControl::setAcsDevice(102, acs);
        if (stored) {
            TarvelModel::_AcsReaderInfo readers;
            readers.bOrientation = storedOrientation;
            readers.strEntryReaderName = "In";
            readers.strExitReaderName = "Out";
            KestravaControl::setDoorReaders(10203, readers); // door 1 of the garage
        }
        AlarmDetailSpec spec;
        spec.readerNo = readerNo.toStdString();
        HostAlarmInfo info = KestravaControl::makeAcsEvent(108, 102, 1);
        info.baDetail = block(spec);
        const auto made = deliver(info);
        QCOMPARE(made.size(), 1);
        // The readers are stored under this id, so the check confirms that the event was resolved
        // to the very door whose orientation was set.
        QCOMPARE(made.first().iChannelID, int64_t(10203));
        QCOMPARE(made.first().iDirection, direction);
    }

    void alarmScheme_data()
    {
        // Any of the three conditions can fail by itself: the query must answer with 0, an entry
        // must be matched, and the check must confirm it.
        QTest::addColumn<int>("queryResult");
        QTest::addColumn<bool>("matched");
        QTest::addColumn<bool>("check");
        QTest::addColumn<bool>("scheme");
        QTest::newRow("matched and confirmed") << 0 << true << true << true;
        QTest::newRow("matched, not confirmed") << 0 << true << false << false;
        QTest::newRow("no match") << 0 << false << true << false;
        QTest::newRow("no answer") << 1 << true << true << false;
    }

    void alarmScheme()
    {
        QFETCH(int, queryResult);
        QFETCH(bool, matched);
        QFETCH(bool, check);
        QFETCH(bool, scheme);
        QMap<int, AlarmSchemeMatch> matches;
        AlarmSchemeMatch other;
        // An entry with the default match state comes first in the map's key order, so looking at
        // the first entry alone would not find the hit under key 2.
        matches.insert(1, other);
        AlarmSchemeMatch hit;
        hit.bMatched = matched ? 1 : 0;
        hit.iSchemeID = 2;
        matches.insert(2, hit);
        KestravaControl::setSchemeAnswer(queryResult, matches, check);
        const auto made = deliver(KestravaControl::makeAcsEvent(104, 102, 1));
        QCOMPARE(made.size(), 1);
        QCOMPARE(made.first().bAlarmScheme, scheme);
    }

    // One hidden "Device Offline" row per time a device goes offline.
    void offlineReports()
    {
        // The count covers the whole collector and looks only at code 10000, so the marker rows
        // that settle() adds do not change it.
        auto offlineRows = [this] {
            int n = 0;
            for (const EventListInfo_t &row : m_rows->rows)
                n += row.iEventType == 10000 ? 1 : 0;
            return n;
        };
        // The device deliveries are waited for first, so that their rows are ahead of the marker.
        // The delivered event is itself a marker, so the wait may end at the first of the two; a
        // late second one does not touch the offline count.
        auto settle = [this] {
            KestravaControl::waitDeviceDeliveries();
            const auto made = deliver(marker());
            Q_UNUSED(made);
        };

        QVERIFY(KestravaControl::setDeviceOnline(102, false));
        settle();
        QCOMPARE(offlineRows(), 1);
        // Dereferencing is allowed because the count just before was exactly 1. The row is copied,
        // since the collector goes on growing and could move its rows.
        const EventListInfo_t row =
            *std::find_if(m_rows->rows.cbegin(), m_rows->rows.cend(),
                          [](const EventListInfo_t &r) { return r.iEventType == 10000; });
        QCOMPARE(row.iDeviceID, int64_t(102));
        QCOMPARE(row.iListType, 1);
        QCOMPARE(row.strName, QStringLiteral("Garage"));
        QCOMPARE(row.strDetail, QStringLiteral("Device Offline"));
        // An offline report has no device time of its own, so both columns hold the same moment.
        QCOMPARE(row.strEventTime, row.strRecvTime);
        QVERIFY(!row.strEventTime.isEmpty());

        QVERIFY(KestravaControl::setDeviceOnline(102, false)); // told again: no second row
        settle();
        QCOMPARE(offlineRows(), 1);

        // Coming online lets the next loss be reported again. Both changes are sent without a wait
        // between them and must still give exactly one new row.
        QVERIFY(KestravaControl::setDeviceOnline(102, true));
        QVERIFY(KestravaControl::setDeviceOnline(102, false));
        settle();
        QCOMPARE(offlineRows(), 2);

        // The host's deletion answer takes the device out of the set too.
        QVERIFY(KestravaControl::deleteDevice(102));
        KestravaControl::waitDeviceDeliveries();
        // The device has to exist again before it can go offline. It is never set online here, so
        // the third report shows that the deletion alone cleared the earlier one.
        EventsTest::addSiteDevice(102, "Garage", 11, -1, {door(1, "Door 1"), door(2, "Door 2")});
        QVERIFY(KestravaControl::setDeviceOnline(102, false));
        settle();
        QCOMPARE(offlineRows(), 3);

        int logged = 0;
        for (const auto &line : KestravaControl::printLogLines()) {
            if (line.text != "NotifyEvent Access Control Offline  strName = Garage")
                continue;
            ++logged;
            // From the page's listener itself.
            QVERIFY2(line.source.endsWith(QLatin1String("UI/KestravaCenterWidget.cpp")),
                     qPrintable(line.source));
            QVERIFY2(line.function.contains(QLatin1String("KestravaCenterWidget::NotifyEvent")),
                     qPrintable(line.function));
        }
        // One log line belongs to each of the three rows; the repeated offline message in between
        // must not have logged either.
        QCOMPARE(logged, 3);
    }
};

// Supplies main() and the application object that the page and the translator need. The two
// includes below compile the moc output of the collector and of this test class into the program.
QTEST_MAIN(tst_EventsListener)
#include "moc_EventRowCollector.cpp"
#include "tst_events_listener.moc"
