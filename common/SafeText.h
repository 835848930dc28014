#pragma once

#include <QString>

// Outside text in safe forms: names and numbers are shown as written (markup
// in them is never interpreted), and secrets reach a log only masked.
namespace Kestrava {

// A tool tip that shows the text as written. Qt takes a tool tip that looks
// like markup for rich text; such a text is escaped into a rich text of the
// same look, any other text is returned as it is.
QString PlainToolTip(const QString &text);

// A card number as it may appear in a log: all but its last four characters
// replaced by '*'.
QString MaskedCardNumber(const QString &card);

} // namespace Kestrava
