#pragma once

#include <QString>

// Loads a site description (JSON) into the host: the device table, the park,
// the host database rows the page reads at start-up (SIP numbers and
// call-priority rules), the access-control users, readers and tree, and the
// devices' SIP registration states in the SDK. The file is read and checked
// whole before anything is changed, so a bad file changes nothing; the
// error then names the fault. Load over a fresh host (after resetHost).
namespace KestravaControl {

bool loadSite(const QString &path, QString *error = nullptr);

// The site bundled with the host stand-in.
QString demoSitePath();

} // namespace KestravaControl
