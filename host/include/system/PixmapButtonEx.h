#pragma once

#include <QAbstractButton>
#include <QPixmap>

// The host's image button: it draws one of its pixmaps for its state and has
// no text of its own (a tooltip may say what it does).
class PixmapButtonEx : public QAbstractButton
{
    Q_OBJECT

public:
    explicit PixmapButtonEx(QWidget *parent = nullptr);
    ~PixmapButtonEx() override;

    // The pixmaps of the states normal, hovered, pressed, disabled and checked.
    // An empty pixmap falls back to the normal one.
    void load(const QPixmap &normal, const QPixmap &hover, const QPixmap &pressed,
              const QPixmap &disabled, const QPixmap &checked);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPixmap m_normal, m_hover, m_pressed, m_disabled, m_checked;
    bool m_hovered = false;
};
