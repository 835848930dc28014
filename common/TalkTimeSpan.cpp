#include "TalkTimeSpan.h"

#include <QObject>

TalkTimeSpan MakeTalkTimeSpan(int64_t seconds)
{
    // The minutes are taken in 32 bits; the subtractions wrap like the 32-bit
    // arithmetic they stand for instead of overflowing.
    const int32_t minutes = static_cast<int32_t>(seconds / 60);
    TalkTimeSpan span;
    span.nSeconds =
        static_cast<int32_t>(static_cast<uint32_t>(seconds) - 60u * static_cast<uint32_t>(minutes));
    span.nHours = minutes / 60;
    span.nMinutes = static_cast<int32_t>(static_cast<uint32_t>(minutes) -
                                         60u * static_cast<uint32_t>(span.nHours));
    return span;
}

QString FormatTalkTime(const TalkTimeSpan &span)
{
    const QChar zero(QLatin1Char('0'));
    const int hourWidth = span.nHours >= 100 ? 3 : 2;
    return QStringLiteral("%1:%2:%3")
        .arg(span.nHours, hourWidth, 10, zero)
        .arg(span.nMinutes, 2, 10, zero)
        .arg(span.nSeconds, 2, 10, zero);
}

QString CallResultText(const TarvelModel::VIStatus &status)
{
    switch (static_cast<int>(status)) {
    case 1:
        return QObject::tr("success");
    case 2:
        return QObject::tr("Failed!");
    case 3:
        return QObject::tr("Missed");
    case 4:
        return QObject::tr("Reject call");
    default:
        return QObject::tr("unknown");
    }
}

QString VIStatusToString(const TarvelModel::VIStatus &status)
{
    return QStringLiteral("%1").arg(static_cast<int>(status), 3, 10, QLatin1Char('0'));
}
