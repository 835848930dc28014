#pragma once

#include "SystemControl.h"

// The print log's lines in memory and its file, for the control API.
namespace PrintLogStore {

QList<KestravaControl::PrintLogLine> lines();
QString filePath();
// Drops the lines and closes the file, so the next line opens the file of
// the host root in force.
void reset();

} // namespace PrintLogStore
