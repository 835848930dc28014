/*
 * Table-driven checks of pure conversions, with no engine or SDK involved. Qt Test runs each _data
 * slot first, then calls the slot of the same name once per row, and QFETCH reads the row's
 * columns by name and type. Seconds are split into a span, and that span is formatted; a call
 * status is turned into both a display text and a sort text.
 */
#include "TalkTimeSpan.h"

#include <QTest>

// Durations and call results as the talk clock and the call-record list show
// them.
class tst_EngineTexts : public QObject
{
    Q_OBJECT

private slots:
    void talkTime_data()
    {
        // Column names and types must match the QFETCH lines in talkTime, or the test aborts at
        // run time.
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("secs");
        QTest::addColumn<QString>("text");

        QTest::newRow("zero") << qint64(0) << 0 << 0 << 0 << "00:00:00";
        QTest::newRow("one minute less a second") << qint64(59) << 0 << 0 << 59 << "00:00:59";
        QTest::newRow("one hour less a second") << qint64(3599) << 0 << 59 << 59 << "00:59:59";
        QTest::newRow("one hour") << qint64(3600) << 1 << 0 << 0 << "01:00:00";
        QTest::newRow("a day is not folded") << qint64(86400) << 24 << 0 << 0 << "24:00:00";
        // 99 * 3600 + 59 * 60 + 59 is 359999 seconds, the last value whose hours fit two digits;
        // one second more gives the next row's 100 hours.
        QTest::newRow("two digits at most")
            << qint64(99 * 3600 + 59 * 60 + 59) << 99 << 59 << 59 << "99:59:59";
        QTest::newRow("three digits from 100 hours")
            << qint64(100 * 3600) << 100 << 0 << 0 << "100:00:00";
        QTest::newRow("more digits when needed")
            << qint64(1000 * 3600) << 1000 << 0 << 0 << "1000:00:00";
    }

    void talkTime()
    {
        QFETCH(qint64, seconds);
        QFETCH(int, hours);
        QFETCH(int, minutes);
        QFETCH(int, secs);
        QFETCH(QString, text);

        // The same span feeds the field checks and the text, so a wrong split fails on its field
        // before the text is compared.
        const TalkTimeSpan span = MakeTalkTimeSpan(seconds);
        QCOMPARE(span.nHours, hours);
        QCOMPARE(span.nMinutes, minutes);
        QCOMPARE(span.nSeconds, secs);
        QCOMPARE(FormatTalkTime(span), text);
    }

    void resultText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sortText");

        QTest::newRow("below the range") << 0 << "unknown"
                                         << "000";
        QTest::newRow("success") << 1 << "success"
                                 << "001";
        QTest::newRow("failed") << 2 << "Failed!"
                                << "002";
        QTest::newRow("missed") << 3 << "Missed"
                                << "003";
        QTest::newRow("rejected") << 4 << "Reject call"
                                  << "004";
        // Statuses 0, 5 and 12 share the text "unknown", yet their sort texts keep the number and
        // stay distinct.
        QTest::newRow("above the range") << 5 << "unknown"
                                         << "005";
        QTest::newRow("two digits") << 12 << "unknown"
                                    << "012";
    }

    void resultText()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(QString, sortText);

        const auto value = static_cast<TarvelModel::VIStatus>(status);
        QCOMPARE(CallResultText(value), text);
        QCOMPARE(VIStatusToString(value), sortText);
    }

    // The sort texts order the results by number, which a plain number text
    // would not do for 10 against 9.
    void sortTextOrdersByNumber()
    {
        QVERIFY(VIStatusToString(static_cast<TarvelModel::VIStatus>(9)) <
                VIStatusToString(static_cast<TarvelModel::VIStatus>(10)));
        // Padded, "099" sorts before "100"; unpadded, "99" would sort after it, since strings
        // compare from the first character.
        QVERIFY(VIStatusToString(static_cast<TarvelModel::VIStatus>(99)) <
                VIStatusToString(static_cast<TarvelModel::VIStatus>(100)));
    }
};

QTEST_GUILESS_MAIN(tst_EngineTexts)
#include "tst_engine_texts.moc"
