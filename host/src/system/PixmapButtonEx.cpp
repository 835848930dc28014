#include <system/PixmapButtonEx.h>

#include <QPainter>

PixmapButtonEx::PixmapButtonEx(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
}

PixmapButtonEx::~PixmapButtonEx() = default;

void PixmapButtonEx::load(const QPixmap &normal, const QPixmap &hover, const QPixmap &pressed,
                          const QPixmap &disabled, const QPixmap &checked)
{
    m_normal = normal;
    m_hover = hover;
    m_pressed = pressed;
    m_disabled = disabled;
    m_checked = checked;
    updateGeometry();
    update();
}

QSize PixmapButtonEx::sizeHint() const
{
    return m_normal.isNull() ? QSize(24, 24) : m_normal.size() / m_normal.devicePixelRatio();
}

void PixmapButtonEx::paintEvent(QPaintEvent *)
{
    const QPixmap *pixmap = &m_normal;
    auto pick = [&pixmap](const QPixmap &candidate) {
        if (!candidate.isNull())
            pixmap = &candidate;
    };
    if (!isEnabled())
        pick(m_disabled);
    else if (isDown())
        pick(m_pressed);
    else if (m_hovered)
        pick(m_hover);
    else if (isChecked())
        pick(m_checked);
    if (pixmap->isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), *pixmap);
}

void PixmapButtonEx::enterEvent(QEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PixmapButtonEx::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
