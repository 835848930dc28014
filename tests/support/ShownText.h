#pragma once

#include <QLabel>
#include <QString>
#include <QTextDocument>

// What a label or tool tip in Qt's automatic text format shows of a text: a
// text that looks like markup is read as rich text, any other as plain text.
// A test compares this with the outside text to see it shown as written.
inline QString shownText(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// What the label shows of its text, in the label's own text format.
inline QString shownText(const QLabel *label)
{
    switch (label->textFormat()) {
    case Qt::PlainText:
        return label->text();
    case Qt::RichText: {
        QTextDocument document;
        document.setHtml(label->text());
        return document.toPlainText();
    }
    default:
        return shownText(label->text());
    }
}
