#pragma once

// What a panel test reads off a device cell: its buttons as the operator
// sees them (label, place, image, enabled, visible), found among the cell's
// child items and named after the skin image they show.

#include "GraphicsButtonItem.h"
#include "PannelDeviceInfo.h"
#include "VIPannelWidget.h"

#include <KvGUI/KvSkin.h>

#include <QDir>
#include <QGraphicsPixmapItem>
#include <QGraphicsTextItem>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>

namespace PanelTest {

inline QString skinFolder()
{
    return QStringLiteral("./Skin/%1/Kestrava/").arg(KvGUI::GetSkinVersion());
}

// The skin file whose picture the pixmap shows, or an empty text. Files are
// tried normal first, so an indicator with one image for every state reads
// as its one file.
inline QString imageName(const QPixmap &pixmap)
{
    if (pixmap.isNull())
        return QString();
    const QImage shown = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    QStringList files = QDir(skinFolder()).entryList({QStringLiteral("*.png")}, QDir::Files);
    std::stable_sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
        return a.endsWith(QLatin1String("_n.png")) && !b.endsWith(QLatin1String("_n.png"));
    });
    for (const QString &file : files) {
        const QImage candidate(skinFolder() + file);
        if (candidate.size() == shown.size() &&
            candidate.convertToFormat(QImage::Format_ARGB32) == shown)
            return file;
    }
    return QStringLiteral("?");
}

inline QList<GraphicsButtonItem *> buttons(const VIPannelWidget *cell)
{
    QList<GraphicsButtonItem *> result;
    for (QGraphicsItem *child : cell->childItems()) {
        if (auto *button = dynamic_cast<GraphicsButtonItem *>(child))
            result << button;
    }
    return result;
}

// The visible button whose image file starts with the stem, or null.
inline GraphicsButtonItem *visibleButton(const VIPannelWidget *cell, const QString &stem,
                                         const QString &label = QString())
{
    for (GraphicsButtonItem *button : buttons(cell)) {
        if (button->isVisible() && imageName(button->pixmap()).startsWith(stem) &&
            (label.isNull() || button->GetText() == label))
            return button;
    }
    return nullptr;
}

// Door buttons shown, as "label:open|close@x,y", in child order.
inline QStringList shownDoors(const VIPannelWidget *cell)
{
    QStringList result;
    for (GraphicsButtonItem *button : buttons(cell)) {
        const QString image = imageName(button->pixmap());
        if (!button->isVisible() || !image.startsWith(QLatin1String("door_")))
            continue;
        const QString kind = image.startsWith(QLatin1String("door_open")) ? QStringLiteral("open")
                                                                          : QStringLiteral("close");
        result << QStringLiteral("%1:%2@%3,%4")
                      .arg(button->GetText(), kind)
                      .arg(button->pos().x())
                      .arg(button->pos().y());
    }
    std::sort(result.begin(), result.end());
    return result;
}

inline QList<QGraphicsTextItem *> texts(const VIPannelWidget *cell)
{
    QList<QGraphicsTextItem *> result;
    for (QGraphicsItem *child : cell->childItems()) {
        if (auto *text = dynamic_cast<QGraphicsTextItem *>(child))
            result << text;
    }
    return result;
}

inline QString kindIcon(const VIPannelWidget *cell)
{
    for (QGraphicsItem *child : cell->childItems()) {
        auto *pixmap = dynamic_cast<QGraphicsPixmapItem *>(child);
        if (pixmap && !dynamic_cast<GraphicsButtonItem *>(child))
            return imageName(pixmap->pixmap());
    }
    return QString();
}

inline PannelDeviceInfo record(int64_t id, VICallStatus_e status, Corvex::EM_SIPDEV_TYPE kind,
                               const QVector<QPair<int, bool>> &doors = {},
                               const QString &missed = QString())
{
    PannelDeviceInfo info;
    info.devUniqueID = id;
    info.qstrDevName = QStringLiteral("record name %1").arg(id);
    info.qstrDevNum = QStringLiteral("80%1").arg(id % 1000, 3, 10, QLatin1Char('0'));
    info.eVICallStatus = status;
    info.emDevType = kind;
    info.vecDoorStatus = doors;
    info.qstrMissed = missed;
    return info;
}

} // namespace PanelTest
