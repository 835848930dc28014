#include "SafeText.h"

#include <QTextDocument>

namespace Kestrava {

QString PlainToolTip(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    // Kept on its lines, as a plain tool tip would be.
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

QString MaskedCardNumber(const QString &card)
{
    constexpr int kShown = 4;
    if (card.size() <= kShown)
        return card;
    return QString(card.size() - kShown, QLatin1Char('*')) + card.right(kShown);
}

} // namespace Kestrava
