#pragma once

#include <trel/trel.h>

#include <QLoggingCategory>

// The module's diagnostics. Warnings go to the toolkit's log under one
// category, with the source file, line and function that the toolkit's
// message context carries (kept in every build type); the host's print log
// gets the same source place through KV_PRINT_LOG, or the names the host's
// log readers know a line by through KV_PRINT_LOG_AS and KV_PRINT_LOG_NAMED.
Q_DECLARE_LOGGING_CATEGORY(lcKestrava)

// One line in the host's print log, from the place that calls it, with an
// empty tag: KV_PRINT_LOG(trel::LOG_INFO, "format", arguments...).
#define KV_PRINT_LOG(level, ...)                                                                   \
    trel::DPrintLog::instance()->Log(__FILE__, __LINE__, Q_FUNC_INFO, "", (level), __VA_ARGS__)

// A line under a given function name; the source place is the caller's.
#define KV_PRINT_LOG_AS(function, level, ...)                                                      \
    trel::DPrintLog::instance()->Log(__FILE__, __LINE__, (function), "", (level), __VA_ARGS__)

// A line under a given source and function name; the line is the caller's.
#define KV_PRINT_LOG_NAMED(source, function, level, ...)                                           \
    trel::DPrintLog::instance()->Log((source), __LINE__, (function), "", (level), __VA_ARGS__)
