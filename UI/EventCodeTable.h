#pragma once

#include <QString>

// The access-control event codes the host reports, with the text of the
// Event Detail column, the list class (EventListType) and the row flag.
//
// text:     receives the code's text in place of what it held; a code without
//           a text leaves it as it was.
// listType: always written; 1 (not listed) unless the code gives another.
// flag:     written only by codes that set it; the others leave the caller's
//           value.
// state:    1 occurred, 2 disappeared; only code 2 shows it.
// doorTextMode: the page's switch; not 0 once the page has taken an event row
//           (code 106 then reads "Remote Open").
//
// Safe from any thread. Returns 0.
int GetEventCodeInfo(int code, int state, int doorTextMode, QString *text, int *listType,
                     bool *flag);
