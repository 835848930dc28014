#pragma once

#include <TarvelModel/VIStatus.h>

#include <QString>

#include <cstdint>

// A duration split for display: whole hours (not folded into days), minutes
// and seconds.
struct TalkTimeSpan
{
    int32_t nHours = 0;
    int32_t nMinutes = 0;
    int32_t nSeconds = 0;
};

TalkTimeSpan MakeTalkTimeSpan(int64_t seconds);

// "hh:mm:ss"; the hours take three digits from 100 on, and more when needed.
QString FormatTalkTime(const TalkTimeSpan &span);

// The operator's text for a call result, translated in the context "QObject".
QString CallResultText(const TarvelModel::VIStatus &status);

// The result as a three-digit number text, so that results sort by number
// when compared as text.
QString VIStatusToString(const TarvelModel::VIStatus &status);
