#pragma once

#include <QString>

#include <string>

// A text for a bound value: never a null QString, which would bind as SQL
// NULL where the schema wants an empty text.
inline QString sqlText(const std::string &text)
{
    return text.empty() ? QStringLiteral("") : QString::fromStdString(text);
}

inline QString sqlText(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}
