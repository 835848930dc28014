#pragma once

#include <QLabel>

// A one-line label of outside text (device names, the module's notices): the
// text is plain, and a text longer than the room the layout gives is cut
// with an ellipsis instead of widening the window. The whole text is in the
// tool tip.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    void setFullText(const QString &text);
    QString fullText() const { return m_fullText; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();

    QString m_fullText;
};
