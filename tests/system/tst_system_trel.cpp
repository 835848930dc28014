/*
 * Checks the host utility library: the print log, the mutexes and the bounded string helpers. A
 * log call is seen in two places, as a record in memory that keeps the text as given and as a line
 * in the log file with control characters escaped; the cases compare both. The string helpers are
 * tested on buffers larger than the size they are told, filled with a marker so that a write past
 * the bound shows. The thread cases join their workers before they read the results.
 */
#include <HostSandbox.h>
#include <SystemControl.h>

#include <trel/trel.h>

#include <QFile>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cstring>
#include <memory>

using namespace KestravaControl;

// The host utility library: print log, mutexes, bounded string helpers.
class tst_SystemTrel : public QObject
{
    Q_OBJECT

private slots:
    // A new sandbox also means a new log, so line counts start from zero in every case.
    void init() { m_sandbox = std::make_unique<HostSandbox>(); }
    void cleanup() { m_sandbox.reset(); }

    void printLogWritesTheFileAndKeepsTheLines()
    {
        // The arguments are source, line, function, tag and level, followed by a printf format and
        // its values.
        trel::DPrintLog::instance()->Log("UI\\TalkDialog", 42, "TalkDialog::capture", "", 6,
                                         "%s InsertResource() failed, disk is full!",
                                         "TalkDialog::capture");
        trel::DPrintLog::instance()->Log("Center", 7, "f", "ACS", 4, "card %d", 1234);

        const QList<PrintLogLine> lines = printLogLines();
        QCOMPARE(lines.size(), 2);
        // Level 6 appears as [ERROR] in the file and level 4 as [INFO]; the record in memory keeps
        // the number.
        QCOMPARE(lines[0].level, 6);
        QCOMPARE(lines[0].source, QStringLiteral("UI\\TalkDialog"));
        QCOMPARE(lines[0].line, 42);
        QCOMPARE(lines[0].function, QStringLiteral("TalkDialog::capture"));
        QVERIFY(lines[0].tag.isEmpty());
        QCOMPARE(lines[0].text,
                 QStringLiteral("TalkDialog::capture InsertResource() failed, disk is full!"));
        QCOMPARE(lines[1].tag, QStringLiteral("ACS"));
        QCOMPARE(lines[1].text, QStringLiteral("card 1234"));

        QCOMPARE(printLogFile(), m_sandbox->root() + "/log/host.log");
        QFile file(printLogFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Every line ends in a line feed, so splitting two lines gives a third, empty piece.
        const QList<QByteArray> written = file.readAll().split('\n');
        QCOMPARE(written.size(), 3); // two lines and the end
        QVERIFY(written[0].contains("[ERROR]"));
        QVERIFY(
            written[0].endsWith(": TalkDialog::capture InsertResource() failed, disk is full!"));
        QVERIFY(written[1].contains("[INFO]"));
        // A tag that is not empty is written between angle brackets.
        QVERIFY(written[1].contains("<ACS>"));
    }

    // Texts from outside (device names) cannot end their line in the file,
    // forge another one or reorder it on screen: control characters and the
    // bidirectional controls are written as escapes, and the lines in memory
    // keep the text as given.
    void printLogEscapesControlCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("written");
        // Written raw, this name would end its line and add one that looks like a real error
        // entry.
        QTest::newRow("line feed") << QStringLiteral("Gate\n2024-01-01 00:00:00.000 [ERROR] forged")
                                   << QByteArray("Gate\\n2024-01-01 00:00:00.000 [ERROR] forged");
        QTest::newRow("carriage return") << QStringLiteral("a\rb") << QByteArray("a\\rb");
        QTest::newRow("tab and escape")
            << QStringLiteral("a\tb\x1b[2J") << QByteArray("a\\tb\\x1b[2J");
        QTest::newRow("next line")
            << QStringLiteral("a") + QChar(0x85) + QStringLiteral("b") << QByteArray("a\\x85b");
        QTest::newRow("line separator")
            << QStringLiteral("a") + QChar(0x2028) + QStringLiteral("b") << QByteArray("a\\u2028b");
        QTest::newRow("right-to-left override")
            << QStringLiteral("Gate") + QChar(0x202e) + QStringLiteral("1 roD")
            << QByteArray("Gate\\u202e1 roD");
        QTest::newRow("embeddings and pop")
            << QChar(0x202a) + QStringLiteral("a") + QChar(0x202b) + QStringLiteral("b") +
                   QChar(0x202c) + QChar(0x202d)
            << QByteArray("\\u202aa\\u202bb\\u202c\\u202d");
        QTest::newRow("isolates") << QChar(0x2066) + QStringLiteral("a") + QChar(0x2067) +
                                         QChar(0x2068) + QStringLiteral("b") + QChar(0x2069)
                                  << QByteArray("\\u2066a\\u2067\\u2068b\\u2069");
        // The characters next to the two ranges are no controls of that kind.
        const QString neighbours = QString(QChar(0x202f)) + QChar(0x2065) + QChar(0x206a);
        // U+202F follows the range 202A to 202E, and U+2065 and U+206A enclose 2066 to 2069. They
        // must come through as plain UTF-8, which catches a range that is one too wide.
        QTest::newRow("neighbours of the ranges") << neighbours << neighbours.toUtf8();
        QTest::newRow("plain") << QStringLiteral("Gate 1 / Door 2")
                               << QByteArray("Gate 1 / Door 2");
    }

    void printLogEscapesControlCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, written);
        const QByteArray utf8 = text.toUtf8();
        trel::DPrintLog::instance()->Log("src", 1, "f", "", 4, "name = %s", utf8.constData());
        // The source, function and tag carry control characters here, as they are escaped in the
        // file just like the text.
        trel::DPrintLog::instance()->Log("src\nX", 2, "f\rY", "t\nZ", 4, "second");

        const QList<PrintLogLine> lines = printLogLines();
        QCOMPARE(lines.size(), 2);
        // In memory the text is compared unescaped, so a reader of the records gets the name as it
        // was given.
        QCOMPARE(lines[0].text, "name = " + text);
        QFile file(printLogFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> fileLines = file.readAll().split('\n');
        // Three pieces mean that no line feed from the texts reached the file, not even from the
        // forged entry.
        QCOMPARE(fileLines.size(), 3); // two lines and the end
        // Only the end of the line is compared, because what comes before the source, such as the
        // level, is not the subject here.
        QVERIFY2(fileLines[0].endsWith("src:1 f: name = " + written), fileLines[0].constData());
        QVERIFY2(fileLines[1].endsWith("src\\nX:2 f\\rY <t\\nZ>: second"),
                 fileLines[1].constData());
        QVERIFY(!fileLines[0].contains('\r') && !fileLines[1].contains('\r'));
    }

    void printLogTakesLongTextWhole()
    {
        // The text is long enough to show a fixed formatting buffer of a few kilobytes, which
        // would cut it.
        const QByteArray longText(5000, 'z');
        trel::DPrintLog::instance()->Log("src", 1, "f", "", 2, "%s", longText.constData());
        // If nothing was logged, value(0) gives an empty record, so the check fails cleanly where
        // an index would be out of range.
        QCOMPARE(printLogLines().value(0).text.size(), 5000);
    }

    void printLogIsSafeFromManyThreads()
    {
        constexpr int kThreads = 4;
        constexpr int kLines = 200;
        std::vector<std::unique_ptr<QThread>> threads;
        for (int t = 0; t < kThreads; ++t) {
            // The thread number is captured by value, because the loop variable changes while the
            // workers run.
            threads.emplace_back(QThread::create([t] {
                for (int i = 0; i < kLines; ++i)
                    trel::DPrintLog::instance()->Log("src", t, "worker", "", 2, "%d-%d", t, i);
            }));
            threads.back()->start();
        }
        for (auto &thread : threads)
            thread->wait();
        // Four threads with 200 lines each must give 800 records and 800 line feeds; a lost record
        // or line lowers one of the counts.
        QCOMPARE(printLogLines().size(), kThreads * kLines);
        QFile file(printLogFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().count('\n'), kThreads * kLines);
    }

    void aResetStartsAFreshLog()
    {
        trel::DPrintLog::instance()->Log("src", 1, "f", "", 2, "before");
        // The second sandbox takes over the host while the first still exists, and as a local it
        // is gone before cleanup destroys the first.
        HostSandbox next;
        QVERIFY(printLogLines().isEmpty());
        trel::DPrintLog::instance()->Log("src", 1, "f", "", 2, "after");
        // The log follows the new root, so the earlier line cannot turn up in the file read below.
        QCOMPARE(printLogFile(), next.root() + "/log/host.log");
        QFile file(printLogFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("after"));
        QVERIFY(!text.contains("before"));
    }

    // The result is the length without the terminator, or -1 if the text was cut. With 123456789
    // the text has 9 + 6 = 15 characters: 16 bytes just hold it and its terminator, while 15 bytes
    // keep 14 characters and give -1.
    void sprintfStaysWithinTheBuffer_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<qlonglong>("device");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("text");
        // A camera id, "%lld$1$0$%d" with channel 0.
        QTest::newRow("room to spare")
            << 1024 << 1234567890LL << 16 << QByteArray("1234567890$1$0$0");
        QTest::newRow("exact fit") << 16 << 123456789LL << 15 << QByteArray("123456789$1$0$0");
        QTest::newRow("one short") << 15 << 123456789LL << -1 << QByteArray("123456789$1$0$");
        // One byte has room for the terminator alone, so the text is empty and counts as cut.
        QTest::newRow("one byte") << 1 << 123456789LL << -1 << QByteArray();
        // The largest signed 64-bit number has 19 digits, which with the 6 characters after it
        // makes 25.
        QTest::newRow("largest id")
            << 1024 << 9223372036854775807LL << 25 << QByteArray("9223372036854775807$1$0$0");
    }

    void sprintfStaysWithinTheBuffer()
    {
        QFETCH(int, size);
        QFETCH(qlonglong, device);
        QFETCH(int, result);
        QFETCH(QByteArray, text);
        // The array is larger than the biggest size in the table, so the byte just past the bound
        // can be read in every row.
        char buffer[1100];
        std::memset(buffer, '#', sizeof buffer);
        QCOMPARE(trel::DStr::sprintf_x(buffer, size_t(size), "%lld$1$0$%d", device, 0), result);
        // The text is read up to its terminator, so this also relies on a cut text being
        // terminated.
        QCOMPARE(QByteArray(buffer), text);
        QCOMPARE(buffer[size], '#'); // nothing written past the bound
    }

    // Without a buffer, or with a size of 0, there is no room even for a terminator, so the call
    // returns -1 and writes nothing.
    void sprintfRefusesNoBuffer()
    {
        char buffer[4] = {'a', 'b', 'c', 'd'};
        QCOMPARE(trel::DStr::sprintf_x(nullptr, 10, "%d", 1), -1);
        QCOMPARE(trel::DStr::sprintf_x(buffer, 0, "%d", 1), -1);
        QCOMPARE(buffer[0], 'a');
    }

    void strcpyStaysWithinTheBuffer_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("copied");
        QTest::newRow("short") << QByteArray("Door 1") << 6 << QByteArray("Door 1");
        // A bound of 32 holds 31 characters and the terminator. One character more is cut to 31,
        // and the result is -1 instead of a length.
        QTest::newRow("31 characters") << QByteArray(31, 'n') << 31 << QByteArray(31, 'n');
        QTest::newRow("32 characters cut") << QByteArray(32, 'n') << -1 << QByteArray(31, 'n');
        QTest::newRow("empty") << QByteArray("") << 0 << QByteArray();
    }

    void strcpyStaysWithinTheBuffer()
    {
        QFETCH(QByteArray, source);
        QFETCH(int, result);
        QFETCH(QByteArray, copied);
        char buffer[40];
        std::memset(buffer, '#', sizeof buffer);
        QCOMPARE(trel::DStr::strcpy_x(buffer, 32, source.constData()), result);
        QCOMPARE(QByteArray(buffer), copied);
        // Index 32 is the first byte past the bound and must still hold the marker.
        QCOMPARE(buffer[32], '#');
    }

    void recursiveMutexMayBeTakenAgainByItsHolder()
    {
        trel::DMutex mutex(true);
        QVERIFY(mutex.IsRecursive());
        {
            trel::DMutexLocker outer(mutex);
            // On a mutex that is not recursive this second lock by the same thread would never
            // return.
            trel::DMutexLocker inner(mutex);
            // Still held against another thread.
            std::atomic<bool> other{true};
            // The attempt has to come from another thread, as the holder itself would be let in
            // again. The flag starts as true, so the check also fails if the thread never stores a
            // result.
            QThread *thread = QThread::create([&] { other = mutex.TryLock(); });
            thread->start();
            thread->wait();
            delete thread;
            QVERIFY(!other);
        }
        QVERIFY(mutex.TryLock());
        // A successful TryLock takes the mutex, so it has to be given back before the mutex is
        // destroyed.
        mutex.Unlock();
    }

    void plainMutexExcludesOtherThreads()
    {
        trel::DMutex mutex;
        QVERIFY(!mutex.IsRecursive());
        // The counter is a plain int on purpose: the mutex alone protects it, and two threads
        // inside at once could lose an increment.
        int counter = 0;
        std::vector<std::unique_ptr<QThread>> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back(QThread::create([&] {
                for (int i = 0; i < 10000; ++i) {
                    // The lock is taken and released in every round, so the threads compete 10000
                    // times each and not once.
                    trel::DMutexLocker locker(mutex);
                    ++counter;
                }
            }));
            threads.back()->start();
        }
        for (auto &thread : threads)
            thread->wait();
        // Four threads times 10000 rounds; reading without the lock is fine here because all of
        // them have been joined.
        QCOMPARE(counter, 40000);
    }

private:
    std::unique_ptr<HostSandbox> m_sandbox;
};

QTEST_GUILESS_MAIN(tst_SystemTrel)
#include "tst_system_trel.moc"
