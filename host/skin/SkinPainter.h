#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// The colours of one skin.
struct SkinPalette
{
    QString name;
    bool light;
    QColor window; // page background
    QColor panel;  // bars, tiles
    QColor raised; // keys, fields
    QColor border;
    QColor text;
    QColor textDim;
    QColor accent;
    QColor accentDark;
    QColor green;
    QColor greenDark;
    QColor red;
    QColor orange;
    QColor disabled;

    static SkinPalette dustyBlue();
    static SkinPalette white();
};

// Drawing of the skin's images; every function returns a finished image.
namespace SkinPainter {

enum class State { Normal, Hover, Pressed, Disabled };

QImage moduleIcon(const SkinPalette &p, int size);

// The incoming-call popup: image and mask (black = the visible shape).
QImage popupImage(const SkinPalette &p, int state, int width);
QImage popupMask(int width);
QImage popupClose(const SkinPalette &p, bool hover);

QImage dialKey(const SkinPalette &p, const QString &text, int width, int height, bool pressed);

// Device cell.
QImage kindIcon(const SkinPalette &p, const QString &stem, bool online, int size);
QImage cellButton(const SkinPalette &p, const QString &stem, State state);
QImage listState(const SkinPalette &p, bool on);

// The event area's show/hide strip (four states of 94 x 14 stacked).
QImage detailStrip(const SkinPalette &p, bool hide);

// Small images that the style sheets use.
QImage toggleSwitch(const SkinPalette &p, bool on, bool disabled);
QImage glyphButton(const SkinPalette &p, const QString &glyph, int w, int h, State state);
QImage checkBox(const SkinPalette &p, int checkState);
QImage branchArrow(const SkinPalette &p, bool open);
QImage comboArrow(const SkinPalette &p);
QImage treeIcon(const SkinPalette &p, const QString &name, bool online);

} // namespace SkinPainter
