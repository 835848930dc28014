#pragma once

#include <QSqlDatabase>
#include <QString>

// The host database: one SQLite file in the host's data folder, with the
// schema of the stand-in. Each thread gets its own connection, opened on
// first use and closed when the thread ends.
namespace HostDatabase {

// The calling thread's open connection, the schema in place; an invalid
// database when the file cannot be opened (a warning says why).
QSqlDatabase connection();

QString filePath();

// Why the calling thread's last connection() gave an invalid database: the
// database file and the reason. Empty once a connection opens.
QString openError();

// Closes every connection; the next use opens the file of the current host
// root. No query may be running.
void closeAll();

} // namespace HostDatabase
