#pragma once

#include <QString>
#include <functional>

namespace KestravaControl {

// Returns the whole stand-in to a fresh state over a new host root folder:
// every area's reset hook runs (stopping its threads, dropping its state and
// its scripted answers), in the order the areas registered them. Tests call
// it at the start of each case with a temporary folder.
void resetHost(const QString &rootFolder);

// The host root folder in force (settings file, database, logs, folders).
QString hostRoot();

// Each area of the stand-in registers its reset once, from a static
// initialiser of its control source. Returns true, for that initialiser.
bool addResetHook(const char *area, std::function<void()> hook);

} // namespace KestravaControl
