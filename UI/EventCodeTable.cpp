#include "EventCodeTable.h"

#include "KestravaConstants.h"
#include "KestravaLog.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace {

const char kPageContext[] = "KestravaCenterWidget";
const char kCodeContext[] = "QObject";

enum FlagRule { FlagFalse, FlagTrue, FlagKept };

struct EventCode
{
    int code;
    const char *text;
    int listType;
    FlagRule flag;
    bool pageContext; // the text is translated in the page's context
};

// Codes 2 to 212, sorted by code. Code 2 and 106 are composed at run time;
// their entries hold the class and flag.
const EventCode kCodes[] = {
    {2, QT_TRANSLATE_NOOP("QObject", "External Alarm"), 0, FlagFalse, false},
    {25, QT_TRANSLATE_NOOP("QObject", "Prevent Remove"), 0, FlagFalse, false},
    {26, QT_TRANSLATE_NOOP("QObject", "Reader Chassis Intruded"), 0, FlagFalse, false},
    {28, QT_TRANSLATE_NOOP("QObject", "Finger Print"), 2, FlagFalse, false},
    {101, QT_TRANSLATE_NOOP("QObject", "Door Not Close Alarm"), 0, FlagFalse, false},
    {102, QT_TRANSLATE_NOOP("QObject", "Repeat Enter"), 1, FlagFalse, false},
    {103, QT_TRANSLATE_NOOP("QObject", "Duress Alarm"), 0, FlagFalse, false},
    {104, QT_TRANSLATE_NOOP("QObject", "Door Open"), 2, FlagFalse, false},
    {105, QT_TRANSLATE_NOOP("QObject", "Door Close"), 2, FlagFalse, false},
    {106, nullptr, 2, FlagFalse, false},
    {107, QT_TRANSLATE_NOOP("QObject", "Password Open"), 2, FlagKept, false},
    {108, QT_TRANSLATE_NOOP("QObject", "Card Open"), 2, FlagKept, false},
    {109, QT_TRANSLATE_NOOP("QObject", "Fingerprint Open"), 2, FlagKept, false},
    {110, QT_TRANSLATE_NOOP("QObject", "Button Open"), 2, FlagFalse, false},
    {111, QT_TRANSLATE_NOOP("QObject", "Key Open"), 2, FlagFalse, false},
    {112, QT_TRANSLATE_NOOP("QObject", "Multi Person"), 2, FlagKept, false},
    {113, QT_TRANSLATE_NOOP("QObject", "Card Before Password Open"), 2, FlagKept, false},
    {114, QT_TRANSLATE_NOOP("QObject", "Card Before Password Open"), 2, FlagKept, false},
    {115, QT_TRANSLATE_NOOP("QObject", "Password and Fingerprint Open"), 2, FlagKept, false},
    {116, QT_TRANSLATE_NOOP("QObject", "Card and Fingerprint Open"), 2, FlagKept, false},
    {117, QT_TRANSLATE_NOOP("QObject", "Password and Card and Fingerprint Open"), 2, FlagKept,
     false},
    {118, QT_TRANSLATE_NOOP("QObject", "Coerce Open Door"), 0, FlagKept, false},
    {119, QT_TRANSLATE_NOOP("QObject", "Blocklist Alarm"), 0, FlagKept, false},
    {120, QT_TRANSLATE_NOOP("QObject", "No Grant"), 1, FlagKept, false},
    {121, QT_TRANSLATE_NOOP("QObject", "Unregister"), 1, FlagKept, false},
    {122, QT_TRANSLATE_NOOP("QObject", "No Grant"), 1, FlagKept, false},
    {123, QT_TRANSLATE_NOOP("QObject", "Mode Error"), 1, FlagTrue, false},
    {124, QT_TRANSLATE_NOOP("QObject", "Valid Period Error"), 1, FlagKept, false},
    {125, QT_TRANSLATE_NOOP("QObject", "Antisubmarine Status"), 1, FlagKept, false},
    {126, QT_TRANSLATE_NOOP("QObject", "No Duress Alarm"), 1, FlagFalse, false},
    {127, QT_TRANSLATE_NOOP("KestravaCenterWidget", "Door Always Close"), 1, FlagKept, true},
    {128, QT_TRANSLATE_NOOP("QObject", "Interlock Status"), 1, FlagFalse, false},
    {129, QT_TRANSLATE_NOOP("QObject", "Patrol Card"), 2, FlagKept, false},
    {130, QT_TRANSLATE_NOOP("QObject", "Break In Status"), 0, FlagFalse, false},
    {131, QT_TRANSLATE_NOOP("QObject", "Period Error"), 1, FlagKept, false},
    {132, QT_TRANSLATE_NOOP("QObject", "Holidays Error"), 1, FlagKept, false},
    {133, QT_TRANSLATE_NOOP("QObject", "Need Header Card"), 1, FlagKept, false},
    {134, QT_TRANSLATE_NOOP("QObject", "Card Correct Password Wrong"), 1, FlagKept, false},
    {135, QT_TRANSLATE_NOOP("QObject", "Card Correct Password Timeout"), 1, FlagKept, false},
    {136, QT_TRANSLATE_NOOP("QObject", "Card Correct Fingerprint Wrong"), 1, FlagKept, false},
    {137, QT_TRANSLATE_NOOP("QObject", "Card Correct Fingerprint Timeout"), 1, FlagKept, false},
    {138, QT_TRANSLATE_NOOP("QObject", "Fingerprint Correct Password Wrong"), 1, FlagKept, false},
    {139, QT_TRANSLATE_NOOP("QObject", "Fingerprint Correct Password Timeout"), 1, FlagKept, false},
    {140, QT_TRANSLATE_NOOP("QObject", "Combi Sequence Error"), 1, FlagKept, false},
    {141, QT_TRANSLATE_NOOP("QObject", "Combi Need Verify"), 2, FlagKept, false},
    {142, QT_TRANSLATE_NOOP("QObject", "Remote Check"), 2, FlagKept, false},
    {144, QT_TRANSLATE_NOOP("QObject", "Cut Line Alarm"), 0, FlagFalse, false},
    {147, QT_TRANSLATE_NOOP("QObject", "QR Code Unlock"), 2, FlagKept, false},
    {148, QT_TRANSLATE_NOOP("QObject", "Target Recognition Unlock"), 2, FlagKept, false},
    {149, QT_TRANSLATE_NOOP("QObject", "Face contrast identity card photo to unlock"), 2, FlagKept,
     false},
    {150,
     QT_TRANSLATE_NOOP("QObject", "Identity card + Face contrast identity card photo to unlock"), 2,
     FlagKept, false},
    {151, QT_TRANSLATE_NOOP("QObject", "UserID + Password to unlock"), 2, FlagKept, false},
    {152, QT_TRANSLATE_NOOP("QObject", "Face + Password to unlock"), 2, FlagKept, false},
    {153, QT_TRANSLATE_NOOP("QObject", "FingerPrint + Password to unlock"), 2, FlagKept, false},
    {154, QT_TRANSLATE_NOOP("QObject", "FingerPrint + Face to unlock"), 2, FlagKept, false},
    {155, QT_TRANSLATE_NOOP("QObject", "Card + Face to unlock"), 2, FlagKept, false},
    {156, QT_TRANSLATE_NOOP("QObject", "FingerPrint + Face + Password to unlock"), 2, FlagKept,
     false},
    {157, QT_TRANSLATE_NOOP("QObject", "Card + Face + Password to unlock"), 2, FlagKept, false},
    {158, QT_TRANSLATE_NOOP("QObject", "Card + FingerPrint + Password to unlock"), 2, FlagKept,
     false},
    {159, QT_TRANSLATE_NOOP("QObject", "Card + FingerPrint + Face to unlock"), 2, FlagKept, false},
    {160, QT_TRANSLATE_NOOP("QObject", "Card + FingerPrint + Face + Password to unlock"), 2,
     FlagKept, false},
    {161, QT_TRANSLATE_NOOP("QObject", "Card correct, face error"), 1, FlagKept, false},
    {162, QT_TRANSLATE_NOOP("QObject", "Card correct,face overtime"), 1, FlagKept, false},
    {163, QT_TRANSLATE_NOOP("QObject", "Single user combined open sequence Error"), 1, FlagKept,
     false},
    {164, QT_TRANSLATE_NOOP("QObject", "User State is Wrong"), 1, FlagKept, false},
    {165, QT_TRANSLATE_NOOP("QObject", "Guest Card is fully used"), 1, FlagKept, false},
    {166, QT_TRANSLATE_NOOP("QObject", "Multiple User repeat"), 1, FlagKept, false},
    {167, QT_TRANSLATE_NOOP("QObject", "Not in multi-user groups"), 1, FlagKept, false},
    {168, QT_TRANSLATE_NOOP("QObject", "Malicious opening card"), 0, FlagFalse, false},
    {169, QT_TRANSLATE_NOOP("QObject", "Malicious opening password"), 0, FlagFalse, false},
    {170, QT_TRANSLATE_NOOP("QObject", "Malicious opening fingerprint"), 0, FlagFalse, false},
    {171, QT_TRANSLATE_NOOP("QObject", "Stay Alarm"), 0, FlagFalse, false},
    {172, QT_TRANSLATE_NOOP("QObject", "Cross Alarm"), 0, FlagFalse, false},
    {173, QT_TRANSLATE_NOOP("QObject", "Following Alarm"), 0, FlagFalse, false},
    {174, QT_TRANSLATE_NOOP("QObject", "Breakdown Alarm"), 0, FlagFalse, false},
    {175, QT_TRANSLATE_NOOP("QObject", "Infrared Breakdown Alarm"), 0, FlagFalse, false},
    {176, QT_TRANSLATE_NOOP("QObject", "Communication Breakdown Alarm"), 0, FlagFalse, false},
    {177, QT_TRANSLATE_NOOP("QObject", "Door Wing Breakdown Alarm"), 0, FlagFalse, false},
    {178, QT_TRANSLATE_NOOP("QObject", "Tolk Intruded Alarm"), 0, FlagFalse, false},
    {179, QT_TRANSLATE_NOOP("QObject", "Break-in Alarm"), 0, FlagFalse, false},
    {180, QT_TRANSLATE_NOOP("QObject", "Illegal Break-in Alarm"), 0, FlagFalse, false},
    {181, QT_TRANSLATE_NOOP("QObject", "Reverse Break-in Alarm"), 0, FlagFalse, false},
    {182, QT_TRANSLATE_NOOP("QObject", "Single user combined open need verify"), 2, FlagKept,
     false},
    {183, QT_TRANSLATE_NOOP("QObject", "Temperature High Alarm"), 0, FlagKept, false},
    {184, QT_TRANSLATE_NOOP("QObject", "No Mask Alarm"), 0, FlagKept, false},
    {185, QT_TRANSLATE_NOOP("QObject", "Combined open, input wrong password exceeds limit"), 1,
     FlagKept, false},
    {186, QT_TRANSLATE_NOOP("QObject", "UserID is Correct,Password is wrong"), 1, FlagKept, false},
    {187, QT_TRANSLATE_NOOP("QObject", "UserID is Correct,Input Password timeout"), 1, FlagKept,
     false},
    {189, QT_TRANSLATE_NOOP("QObject", "No SafeHat Alarm"), 0, FlagKept, false},
    {203, QT_TRANSLATE_NOOP("QObject", "Door Magnetism"), 0, FlagKept, false},
    {204, QT_TRANSLATE_NOOP("QObject", "Prevent Remove"), 0, FlagKept, false},
    {205, QT_TRANSLATE_NOOP("QObject", "Fire Alarm"), 0, FlagKept, false},
    {206, QT_TRANSLATE_NOOP("QObject", "Infrared"), 0, FlagKept, false},
    {207, QT_TRANSLATE_NOOP("QObject", "Gas"), 0, FlagKept, false},
    {208, QT_TRANSLATE_NOOP("QObject", "Smoking"), 0, FlagKept, false},
    {209, QT_TRANSLATE_NOOP("QObject", "Urgency Button"), 0, FlagKept, false},
    {210, QT_TRANSLATE_NOOP("QObject", "Stolen Alarm"), 0, FlagKept, false},
    {211, QT_TRANSLATE_NOOP("QObject", "Perimeter Alarm"), 0, FlagKept, false},
    {212, QT_TRANSLATE_NOOP("QObject", "DoorBell"), 0, FlagKept, false},
};

QString codeText(const char *text)
{
    return QCoreApplication::translate(kCodeContext, text);
}

QString pageText(const char *text)
{
    return QCoreApplication::translate(kPageContext, text);
}

// Codes above 579: the host's and the page's own offline and door-failure
// codes; all stay unlisted.
void highCode(int code, EventCodeInfo &info)
{
    switch (code) {
    case EventCode_DeviceOffline:
        KV_PRINT_LOG(trel::LOG_INFO, "GetEventInfoByType Access Control Offline");
        info.flag = false;
        info.text = codeText(QT_TRANSLATE_NOOP("QObject", "Access Control Offline"));
        break;
    case EventCode_CloseDoorFailed:
        info.flag = false;
        info.text = codeText(QT_TRANSLATE_NOOP("QObject", "Close Door Failed"));
        break;
    case 80000:
        KV_PRINT_LOG(trel::LOG_INFO, "GetEventInfoByType LED Control Offline");
        info.flag = false;
        info.text = codeText(QT_TRANSLATE_NOOP("QObject", "Led Device Offline"));
        break;
    default:
        break;
    }
}

} // namespace

EventCodeInfo GetEventCodeInfo(int code, int state, bool bRemoteDoorTexts)
{
    QString stateText;
    if (state == 2)
        stateText = pageText(QT_TRANSLATE_NOOP("KestravaCenterWidget", "Disappear"));
    else if (state == 1)
        stateText = pageText(QT_TRANSLATE_NOOP("KestravaCenterWidget", "Occur"));

    EventCodeInfo info;
    if (code == 579) {
        info.listType = EventList_AccessCtl;
        info.text = codeText(QT_TRANSLATE_NOOP("QObject", "Target Recognition Unlock"));
        return info;
    }
    if (code > 579) {
        highCode(code, info);
        return info;
    }

    const auto *end = std::end(kCodes);
    const auto *entry = std::lower_bound(std::begin(kCodes), end, code,
                                         [](const EventCode &e, int c) { return e.code < c; });
    if (entry == end || entry->code != code)
        return info;

    if (code == 2) {
        info.text = codeText(entry->text);
        if (!stateText.isEmpty())
            info.text += QLatin1Char('(') + stateText + QLatin1Char(')');
    } else if (code == 106) {
        info.text = bRemoteDoorTexts
                        ? codeText(QT_TRANSLATE_NOOP("QObject", "Remote Open"))
                        : codeText(QT_TRANSLATE_NOOP("QObject", "Manage Open All Doors"));
    } else {
        info.text = entry->pageContext ? pageText(entry->text) : codeText(entry->text);
    }
    info.listType = entry->listType;
    if (entry->flag != FlagKept)
        info.flag = entry->flag == FlagTrue;
    return info;
}
