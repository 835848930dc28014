// The event code table: text, list class and row flag of every code, the
// state text of code 2, the door-text switch of code 106, and the codes that
// leave the caller's text and flag alone.
#include <HostSandbox.h>
#include <SystemControl.h>

#include <EventCodeTable.h>
#include <KestravaCenterWidget.h>

#include <QTranslator>
#include <QtTest>

namespace {

// An expected outcome, not a flag value: Cleared and Set stand for a false and a true that the
// code table writes, Kept for a code that writes nothing. That is why Kept is compared with an
// empty optional and not with a bool.
enum Flag { Cleared, Set, Kept };

// A translator that answers every text with its context and source, so that
// a test sees which context a text was translated in.
class ContextMarkingTranslator : public QTranslator
{
public:
    // A QTranslator that has loaded no catalogue calls itself empty, and installTranslator()
    // returns false for an empty one, so without this override the QVERIFY in
    // translationContexts() would fail.
    bool isEmpty() const override { return false; }
    // The two-string form of arg() fills both markers in a single pass, so a "%1" inside a source
    // text comes through untouched for its caller to fill. "Card Open" looked up in "QObject"
    // gives "[QObject]Card Open".
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        return QStringLiteral("[%1]%2").arg(QLatin1String(context), QLatin1String(source));
    }
};

} // namespace

// QVariant has to know the enum before addColumn<Flag> and QFETCH can carry it. The macro
// specialises a Qt template, so it must stand at global scope, after the unnamed namespace is
// closed.
Q_DECLARE_METATYPE(Flag)

class tst_EventsCodes : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs table() once for each row added here, pairing the two by the _data suffix. The
    // types streamed into a row must match the column types exactly, since a mismatch stops the
    // test run.
    void table_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("state");
        // Holds an int, but table() passes on only whether it is nonzero: 0 is the state before
        // the page has taken a row, 2 a state after it.
        QTest::addColumn<int>("doorTextMode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("listType");
        QTest::addColumn<Flag>("flag");

        // A plain aggregate, so that the list below stays one line per code; the state and the
        // door-text mode are the same for the whole list and are added by the loop.
        struct Row
        {
            int code;
            const char *text;
            int listType;
            Flag flag;
        };
        // Every code of the table, in the occurred state, door-text mode 2.
        const Row rows[] = {
            {25, "Prevent Remove", 0, Cleared},
            {26, "Reader Chassis Intruded", 0, Cleared},
            {28, "Finger Print", 2, Cleared},
            {101, "Door Not Close Alarm", 0, Cleared},
            {102, "Repeat Enter", 1, Cleared},
            {103, "Duress Alarm", 0, Cleared},
            {104, "Door Open", 2, Cleared},
            {105, "Door Close", 2, Cleared},
            {106, "Remote Open", 2, Cleared},
            {107, "Password Open", 2, Kept},
            {108, "Card Open", 2, Kept},
            {109, "Fingerprint Open", 2, Kept},
            {110, "Button Open", 2, Cleared},
            {111, "Key Open", 2, Cleared},
            {112, "Multi Person", 2, Kept},
            {113, "Card Before Password Open", 2, Kept},
            {114, "Card Before Password Open", 2, Kept},
            {115, "Password and Fingerprint Open", 2, Kept},
            {116, "Card and Fingerprint Open", 2, Kept},
            {117, "Password and Card and Fingerprint Open", 2, Kept},
            {118, "Coerce Open Door", 0, Kept},
            {119, "Blocklist Alarm", 0, Kept},
            {120, "No Grant", 1, Kept},
            {121, "Unregister", 1, Kept},
            {122, "No Grant", 1, Kept},
            {123, "Mode Error", 1, Set},
            {124, "Valid Period Error", 1, Kept},
            {125, "Antisubmarine Status", 1, Kept},
            {126, "No Duress Alarm", 1, Cleared},
            {127, "Door Always Close", 1, Kept},
            {128, "Interlock Status", 1, Cleared},
            {129, "Patrol Card", 2, Kept},
            {130, "Break In Status", 0, Cleared},
            {131, "Period Error", 1, Kept},
            {132, "Holidays Error", 1, Kept},
            {133, "Need Header Card", 1, Kept},
            {134, "Card Correct Password Wrong", 1, Kept},
            {135, "Card Correct Password Timeout", 1, Kept},
            {136, "Card Correct Fingerprint Wrong", 1, Kept},
            {137, "Card Correct Fingerprint Timeout", 1, Kept},
            {138, "Fingerprint Correct Password Wrong", 1, Kept},
            {139, "Fingerprint Correct Password Timeout", 1, Kept},
            {140, "Combi Sequence Error", 1, Kept},
            {141, "Combi Need Verify", 2, Kept},
            {142, "Remote Check", 2, Kept},
            {144, "Cut Line Alarm", 0, Cleared},
            {147, "QR Code Unlock", 2, Kept},
            {148, "Target Recognition Unlock", 2, Kept},
            {149, "Face contrast identity card photo to unlock", 2, Kept},
            {150, "Identity card + Face contrast identity card photo to unlock", 2, Kept},
            {151, "UserID + Password to unlock", 2, Kept},
            {152, "Face + Password to unlock", 2, Kept},
            {153, "FingerPrint + Password to unlock", 2, Kept},
            {154, "FingerPrint + Face to unlock", 2, Kept},
            {155, "Card + Face to unlock", 2, Kept},
            {156, "FingerPrint + Face + Password to unlock", 2, Kept},
            {157, "Card + Face + Password to unlock", 2, Kept},
            {158, "Card + FingerPrint + Password to unlock", 2, Kept},
            {159, "Card + FingerPrint + Face to unlock", 2, Kept},
            {160, "Card + FingerPrint + Face + Password to unlock", 2, Kept},
            {161, "Card correct, face error", 1, Kept},
            {162, "Card correct,face overtime", 1, Kept},
            {163, "Single user combined open sequence Error", 1, Kept},
            {164, "User State is Wrong", 1, Kept},
            {165, "Guest Card is fully used", 1, Kept},
            {166, "Multiple User repeat", 1, Kept},
            {167, "Not in multi-user groups", 1, Kept},
            {168, "Malicious opening card", 0, Cleared},
            {169, "Malicious opening password", 0, Cleared},
            {170, "Malicious opening fingerprint", 0, Cleared},
            {171, "Stay Alarm", 0, Cleared},
            {172, "Cross Alarm", 0, Cleared},
            {173, "Following Alarm", 0, Cleared},
            {174, "Breakdown Alarm", 0, Cleared},
            {175, "Infrared Breakdown Alarm", 0, Cleared},
            {176, "Communication Breakdown Alarm", 0, Cleared},
            {177, "Door Wing Breakdown Alarm", 0, Cleared},
            {178, "Tolk Intruded Alarm", 0, Cleared},
            {179, "Break-in Alarm", 0, Cleared},
            {180, "Illegal Break-in Alarm", 0, Cleared},
            {181, "Reverse Break-in Alarm", 0, Cleared},
            {182, "Single user combined open need verify", 2, Kept},
            {183, "Temperature High Alarm", 0, Kept},
            {184, "No Mask Alarm", 0, Kept},
            {185, "Combined open, input wrong password exceeds limit", 1, Kept},
            {186, "UserID is Correct,Password is wrong", 1, Kept},
            {187, "UserID is Correct,Input Password timeout", 1, Kept},
            {189, "No SafeHat Alarm", 0, Kept},
            {203, "Door Magnetism", 0, Kept},
            {204, "Prevent Remove", 0, Kept},
            {205, "Fire Alarm", 0, Kept},
            {206, "Infrared", 0, Kept},
            {207, "Gas", 0, Kept},
            {208, "Smoking", 0, Kept},
            {209, "Urgency Button", 0, Kept},
            {210, "Stolen Alarm", 0, Kept},
            {211, "Perimeter Alarm", 0, Kept},
            {212, "DoorBell", 0, Kept},
            {579, "Target Recognition Unlock", 2, Kept},
            {10000, "Access Control Offline", 1, Cleared},
            {10001, "Close Door Failed", 1, Cleared},
            {80000, "Led Device Offline", 1, Cleared},
        };
        // State 1 and mode 2 go to each listed code. The row is named after its code, so a failure
        // on 106 is reported as table(106), apart from the separately named special cases that
        // follow.
        for (const Row &r : rows)
            QTest::addRow("%d", r.code)
                << r.code << 1 << 2 << QString::fromLatin1(r.text) << r.listType << r.flag;

        // The same code 106 reads "Remote Open" in the list above, where the mode is 2. Only the
        // text depends on the mode; list class 2 and the cleared flag are the same in both rows.
        QTest::newRow("106 before any row")
            << 106 << 1 << 0 << "Manage Open All Doors" << 2 << Cleared;
        // States 1 and 2 each add their own word in brackets.
        QTest::newRow("2 occurred") << 2 << 1 << 2 << "External Alarm(Occur)" << 0 << Cleared;
        QTest::newRow("2 disappeared")
            << 2 << 2 << 2 << "External Alarm(Disappear)" << 0 << Cleared;
        // A state other than 1 or 2 drops the brackets as well as the word, so no empty "()" is
        // left behind the text.
        QTest::newRow("2 other state") << 2 << 3 << 2 << "External Alarm" << 0 << Cleared;

        // No text: the caller's text and flag stay, the class is 1.
        const int silent[] = {0,   1,   3,   24,  27,  29,  100, 143,  145,   146,   188,
                              190, 202, 213, 300, 578, 580, 999, 9999, 10002, 20001, -5};
        // The values sit in the gaps and at the edges of the table, such as 143 between 142 and
        // 144 or 10002 just after 10001, plus zero and a negative code. A range check in the table
        // that reaches one code too far shows up here.
        for (int code : silent)
            QTest::addRow("silent %d", code) << code << 1 << 2 << QString() << 1 << Kept;
    }

    // Each code: a code without a text gives none, a code that keeps the
    // flag gives no flag.
    void table()
    {
        QFETCH(int, code);
        QFETCH(int, state);
        QFETCH(int, doorTextMode);
        QFETCH(QString, text);
        QFETCH(int, listType);
        QFETCH(Flag, flag);

        // The mode column becomes the bool that the function takes: 0 gives false, 2 gives true.
        const EventCodeInfo got = GetEventCodeInfo(code, state, doorTextMode != 0);
        // QString's comparison treats a null and an empty string as equal, so for a silent code
        // this accepts either one.
        QCOMPARE(got.text, text);
        QCOMPARE(got.listType, listType);
        // Whether a flag exists is settled before its value is read. For 108 (Kept) the optional
        // must be empty; for 110 (Cleared) it must hold false, which is a different result.
        QCOMPARE(got.flag.has_value(), flag != Kept);
        if (got.flag)
            QCOMPARE(*got.flag, flag == Set);
    }

    // The page's form of the table leaves the caller's text for a code
    // without one and the caller's flag for a code that keeps it, over both
    // presets of the flag; it reads the page's own door-text switch.
    void pageFormKeepsWhatTheCodeLeaves_data()
    {
        QTest::addColumn<int>("code");
        // True makes the page take one row before the lookup, which turns its door-text switch for
        // code 106.
        QTest::addColumn<bool>("afterARow");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("listType");
        QTest::addColumn<Flag>("flag");
        QTest::newRow("text, flag kept") << 108 << false << "Card Open" << 2 << Kept;
        QTest::newRow("text, flag cleared") << 110 << false << "Button Open" << 2 << Cleared;
        QTest::newRow("text, flag set") << 123 << false << "Mode Error" << 1 << Set;
        // The null QString marks a code without a text; the test asks isNull() to tell that the
        // caller's own text must survive.
        QTest::newRow("no text") << 3 << false << QString() << 1 << Kept;
        QTest::newRow("106 before a row")
            << 106 << false << "Manage Open All Doors" << 2 << Cleared;
        QTest::newRow("106 after a row") << 106 << true << "Remote Open" << 2 << Cleared;
    }

    // Calls the page's method, which writes through pointers, with recognisable values already in
    // place. Each result then shows whether the page wrote it or left it alone.
    void pageFormKeepsWhatTheCodeLeaves()
    {
        QFETCH(int, code);
        QFETCH(bool, afterARow);
        QFETCH(QString, text);
        QFETCH(int, listType);
        QFETCH(Flag, flag);
        // Declared before the page and so destroyed after it: the page lives entirely within the
        // host's lifetime.
        HostSandbox host;
        KestravaCenterWidget page;
        if (afterARow) {
            EventListInfo_t row; // of the alarm list, without a device: shown, not stored
            row.strDetail = QStringLiteral("summary");
            page.OnLoadDoorEventInfo(row);
        }
        // One preset could not tell a kept flag from one that was written with the same value.
        // Code 108 has to give back true and then false, while 110 has to give false both times.
        for (bool preset : {true, false}) {
            const QString before = QStringLiteral("caller's text");
            QString got = before;
            // No list class has the value -7, so a call that forgot to write the class would fail
            // the comparison below.
            int gotList = -7;
            bool gotFlag = preset;
            // The return value is 0 for a code without a text too, so it doesn't tell a caller
            // whether the text was written.
            QCOMPARE(page.GetEventInfoByType(code, 1, &got, &gotList, &gotFlag), 0);
            QCOMPARE(got, text.isNull() ? before : text);
            QCOMPARE(gotList, listType);
            // For a kept flag the expected value is the preset itself. For code 123 it is true
            // under both presets, and for code 110 false under both.
            QCOMPARE(gotFlag, flag == Kept ? preset : flag == Set);
        }
    }

    // The code texts are translated in the context "QObject", except the
    // state texts of code 2 and the text of code 127, which are the page's;
    // the brackets around the state text are not translated.
    void translationContexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("doorTextMode");
        QTest::addColumn<QString>("text");
        QTest::newRow("card open") << 108 << 1 << 0 << "[QObject]Card Open";
        QTest::newRow("door always close")
            << 127 << 1 << 0 << "[KestravaCenterWidget]Door Always Close";
        // Two lookups are nested here: the state word is translated first, in the page's context,
        // and then put into the already translated outer text. The marks of both show in one
        // string.
        QTest::newRow("2 occurred")
            << 2 << 1 << 0 << "[QObject]External Alarm([KestravaCenterWidget]Occur)";
        QTest::newRow("2 disappeared")
            << 2 << 2 << 0 << "[QObject]External Alarm([KestravaCenterWidget]Disappear)";
        // Both wordings of 106 are listed, since each is a separate source text with its own
        // lookup.
        QTest::newRow("106 before the first row")
            << 106 << 1 << 0 << "[QObject]Manage Open All Doors";
        QTest::newRow("106 afterwards") << 106 << 1 << 2 << "[QObject]Remote Open";
        QTest::newRow("579") << 579 << 1 << 0 << "[QObject]Target Recognition Unlock";
        QTest::newRow("10000") << 10000 << 1 << 0 << "[QObject]Access Control Offline";
        QTest::newRow("10001") << 10001 << 1 << 0 << "[QObject]Close Door Failed";
        QTest::newRow("80000") << 80000 << 1 << 0 << "[QObject]Led Device Offline";
    }

    void translationContexts()
    {
        QFETCH(int, code);
        QFETCH(int, state);
        QFETCH(int, doorTextMode);
        QFETCH(QString, text);
        HostSandbox host;
        ContextMarkingTranslator translator;
        // installTranslator() sends its lookups to the newest translator first, so this one
        // answers before any other that is installed.
        QVERIFY(QCoreApplication::installTranslator(&translator));
        const QString got = GetEventCodeInfo(code, state, doorTextMode != 0).text;
        // The text was already built while the translator was in place, so taking it out doesn't
        // change the result. It is removed before the comparison because a failing QCOMPARE
        // returns from the function at once.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(got, text);
    }

    // The two host offline codes leave a line in the print log.
    void offlineCodesAreLogged_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("line");
        QTest::newRow("access control") << 10000 << "GetEventInfoByType Access Control Offline";
        // The log line says "LED Control Offline", while the text of the same code is "Led Device
        // Offline". The two strings are separate, and a change to one must not be carried over to
        // the other.
        QTest::newRow("led") << 80000 << "GetEventInfoByType LED Control Offline";
    }

    // Searches the whole print log for the line, since other code may write to the same log.
    void offlineCodesAreLogged()
    {
        QFETCH(int, code);
        QFETCH(QString, line);
        HostSandbox host;
        // The returned information is dropped; only the line that the call leaves in the log
        // matters here.
        GetEventCodeInfo(code, 1, false);
        bool found = false;
        for (const auto &l : KestravaControl::printLogLines()) {
            // Level and text must both match exactly. A line with the right text on another level
            // is passed over and ends in the failure after the loop.
            if (l.level != 4 || l.text != line)
                continue;
            found = true;
            // The line names the code table's source and the function that
            // wrote it, with an empty tag.
            QVERIFY2(l.source.endsWith(QLatin1String("UI/EventCodeTable.cpp")),
                     qPrintable(l.source));
            // Only checked to be positive, so that edits which move the logging statement within
            // its source don't break the test.
            QVERIFY(l.line > 0);
            // Looks for the name as a part of the recorded function, so a full signature around it
            // is accepted as well.
            QVERIFY2(l.function.contains(QLatin1String("highCode")), qPrintable(l.function));
            QVERIFY(l.tag.isEmpty());
        }
        // Without this check a log that holds no matching line would pass, because the checks in
        // the loop would never run.
        QVERIFY(found);
    }
};

// Supplies main() with the application object that installing a translator and creating widgets
// depend on. The moc output is included after it because the Q_OBJECT class is defined in this
// source and not in a header.
QTEST_MAIN(tst_EventsCodes)
#include "tst_events_codes.moc"
