#include <media/QVizoPicWidget.h>

#include "KvGUI/HostTheme.h"

#include <QPainter>

QVizoPicWidget::QVizoPicWidget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QVizoPicWidget::~QVizoPicWidget() = default;

void QVizoPicWidget::SetImage(const QImage &image, int mode, bool stretchSmall)
{
    m_image = image;
    m_mode = mode;
    m_stretchSmall = stretchSmall;
    update();
}

void QVizoPicWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), HostTheme::current().videoBackground);
    if (m_image.isNull()) {
        p.setPen(QColor(255, 255, 255, 90));
        p.drawText(rect(), Qt::AlignCenter, tr("No picture"));
        return;
    }
    QSize size = m_image.size();
    const bool fits = size.width() <= width() && size.height() <= height();
    if (!fits || m_stretchSmall)
        size = m_mode == 1 ? size.scaled(this->size(), Qt::KeepAspectRatio) : this->size();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(rect().center() - QPoint(size.width() / 2, size.height() / 2), size),
                m_image);
}
