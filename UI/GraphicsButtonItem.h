#pragma once

#include <QGraphicsPixmapItem>
#include <QObject>
#include <QPixmap>
#include <QString>

// An image button of the device panel: four images (normal, pressed, hover,
// disabled), a short label drawn beside the image, hover feedback and a click
// signal. It starts disabled, showing its disabled image; a disabled item gets
// no mouse or hover events, so it never reports a click.
class GraphicsButtonItem : public QObject, public QGraphicsPixmapItem
{
    Q_OBJECT

public:
    GraphicsButtonItem(const QPixmap &pixNormal, const QPixmap &pixPressed, const QPixmap &pixHover,
                       const QPixmap &pixDisabled, const QString &strText,
                       QGraphicsItem *parent = nullptr);
    ~GraphicsButtonItem() override;

    // Normal image and enabled, or disabled image and disabled; repaints.
    void SetEnable(bool bEnable);
    // Replaces the four images; the image shown stays until the next state change.
    // Kept with the button; nothing calls it.
    void SetPixmaps(const QPixmap &pixNormal, const QPixmap &pixPressed, const QPixmap &pixHover,
                    const QPixmap &pixDisabled);

    // The label; the cell changes it on its status indicator.
    void SetText(const QString &strText);
    QString GetText() const { return m_strText; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;

signals:
    void sgnClicked();

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QPixmap m_pixPressed;
    QPixmap m_pixNormal;
    QPixmap m_pixHover;
    QPixmap m_pixDisabled;
    QString m_strText;
};
