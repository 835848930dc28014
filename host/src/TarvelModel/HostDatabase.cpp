/*
 * Gives each thread its own SQLite connection to the host's file and creates the tables when a
 * connection opens. A thread-local record remembers the connection's name and the generation it
 * was opened in; the set of open names and the generation counter are shared by the threads.
 * closeAll raises the generation, so a thread that comes back drops its old name and opens the
 * file at the path valid then. A failed open is retried on the next call, with the reason kept per
 * thread.
 */
#include "HostDatabase.h"

#include "system/HostPaths.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <set>

namespace HostDatabase {

namespace {

// One statement per entry, since the SQLite driver runs a single statement per exec. IF NOT EXISTS
// lets each new connection run the list again, but it also means that a changed column list does
// not alter a table already in the file.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS VideoTalkDevNum ("
    " DevUniqueID INTEGER PRIMARY KEY, SipNum TEXT NOT NULL, DevType INTEGER NOT NULL DEFAULT 8,"
    " SipPassword TEXT NOT NULL DEFAULT '', DevName TEXT NOT NULL DEFAULT '',"
    " DevIP TEXT NOT NULL DEFAULT '', DevPort INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS VideoTalkPriority ("
    " RuleID INTEGER PRIMARY KEY, RuleName TEXT NOT NULL DEFAULT '',"
    " Priority INTEGER NOT NULL DEFAULT 0, CallerNums TEXT NOT NULL DEFAULT '',"
    " MemberIDs TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS VideoTalkRecord ("
    " RecordID INTEGER PRIMARY KEY AUTOINCREMENT, DevUniqueID INTEGER NOT NULL,"
    " DevNum TEXT NOT NULL DEFAULT '', BeginTime INTEGER NOT NULL, DevName TEXT NOT NULL,"
    " PicturePath TEXT NOT NULL, RecordPath TEXT NOT NULL, Status INTEGER NOT NULL,"
    " TalkTime INTEGER NOT NULL, WriteTime INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS AcsEventInfo ("
    " EventID INTEGER PRIMARY KEY AUTOINCREMENT, ChannelID INTEGER NOT NULL,"
    " DeviceID INTEGER NOT NULL, ChannelNo INTEGER NOT NULL, PersonText TEXT NOT NULL,"
    " CardNumber TEXT NOT NULL, ChannelIDText TEXT NOT NULL, AlarmScheme INTEGER NOT NULL,"
    " EventType INTEGER NOT NULL, EventTime TEXT NOT NULL, RecvTime TEXT NOT NULL,"
    " PersonName TEXT NOT NULL, OpenMethod INTEGER NOT NULL, Direction INTEGER NOT NULL,"
    " PersonType INTEGER NOT NULL, Temperature TEXT NOT NULL, BlockText TEXT NOT NULL)",
};

std::mutex g_mutex;
std::set<QString> g_open;              // connection names in use
std::atomic<unsigned> g_generation{0}; // raised by closeAll
// Makes connection names unique across threads and reopenings, so a new connection does not
// replace one still registered.
std::atomic<unsigned> g_serial{0};

// The connection of one thread; removed when the thread ends.
struct ThreadConnection
{
    QString name;
    unsigned generation = 0;

    ~ThreadConnection() { drop(); }

    void drop()
    {
        if (name.isEmpty())
            return;
        std::lock_guard<std::mutex> lock(g_mutex);
        // The name is missing from the set when closeAll has already removed the connection; the
        // erase result prevents a second removal.
        if (g_open.erase(name))
            QSqlDatabase::removeDatabase(name);
        name.clear();
    }
};

thread_local ThreadConnection t_connection;
thread_local QString t_openError;

bool createSchema(QSqlDatabase &db)
{
    QSqlQuery query(db);
    for (const char *statement : kSchema) {
        if (!query.exec(QString::fromLatin1(statement))) {
            // A file that is no database, or a damaged one, fails here.
            t_openError = QStringLiteral("%1: %2").arg(filePath(), query.lastError().text());
            qWarning("host database: schema: %s", qPrintable(t_openError));
            return false;
        }
    }
    return true;
}

} // namespace

QString filePath()
{
    return HostPaths::dataDir() + QStringLiteral("/host.db");
}

QSqlDatabase connection()
{
    ThreadConnection &local = t_connection;
    // Reuse needs a current generation and an open handle. A connection whose open or schema step
    // failed is not open, so it falls through to drop and a fresh attempt.
    if (!local.name.isEmpty() && local.generation == g_generation.load()) {
        // The false keeps Qt from opening the connection as a side effect. The handle lives only
        // in this block, so it is gone before drop() removes the connection, which Qt wants free
        // of handles.
        QSqlDatabase db = QSqlDatabase::database(local.name, false);
        if (db.isOpen())
            return db;
    }
    local.drop();
    const QString name = QStringLiteral("kestrava-host-%1").arg(++g_serial);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_open.insert(name);
    }
    local.name = name;
    local.generation = g_generation.load();
    db.setDatabaseName(filePath());
    // The timeout is in milliseconds: a statement that meets another connection's lock waits up to
    // five seconds before it fails as busy.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        t_openError = QStringLiteral("%1: cannot open: %2").arg(filePath(), db.lastError().text());
        qWarning("host database: %s", qPrintable(t_openError));
        return QSqlDatabase();
    }
    if (!createSchema(db)) {
        // Closed so that the reuse test above rejects this connection next time and the schema is
        // tried again.
        db.close();
        return QSqlDatabase();
    }
    t_openError.clear();
    return db;
}

QString openError()
{
    return t_openError;
}

void closeAll()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // Raised for the threads that still remember a name: their next connection() sees the
    // mismatch, for example 0 against 1, and opens anew instead of asking for a removed
    // connection.
    ++g_generation;
    for (const QString &name : g_open)
        QSqlDatabase::removeDatabase(name);
    g_open.clear();
}

} // namespace HostDatabase
