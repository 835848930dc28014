#pragma once

#include "KestravaConstants.h"

#include <QString>

#include <optional>

// What the access-control event code table says of one code: the text of the
// Event Detail column, the list class and the row flag.
struct EventCodeInfo
{
    // Empty for a code without a text.
    QString text;
    // EventListType; 1 (not listed) unless the code gives another.
    int listType = EventList_Hidden;
    // Set only by codes that set the row flag; the others leave the row's own.
    std::optional<bool> flag;
};

// The access-control event codes the host reports. state: 1 occurred, 2
// disappeared; only code 2 shows it. bRemoteDoorTexts: the page has taken an
// event row, and code 106 then reads "Remote Open". Safe from any thread.
EventCodeInfo GetEventCodeInfo(int code, int state, bool bRemoteDoorTexts);
