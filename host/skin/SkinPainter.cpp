/*
 * Paints every skin image from code, taking the main colours from a palette and the geometry from
 * fixed coordinates. A typical function makes a transparent canvas, switches on smoothing, paints
 * in layers from back to front and returns the finished image. Later shapes cover earlier ones, so
 * the order of the drawing calls is part of the result. The functions share no state and can be
 * called in any order, but those that draw text need a running QGuiApplication. Pictures that must
 * agree with each other, such as the popup and its mask, get their outline from one common helper.
 */
#include "SkinPainter.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

// The name doubles as the folder name of the skin, so changing it moves the output. Every colour
// is set here; one left out would stay an invalid QColor.
SkinPalette SkinPalette::dustyBlue()
{
    SkinPalette p;
    p.name = QStringLiteral("DustyBlue");
    // Besides the colours below, the painters test this flag to choose between pairs of fixed
    // shades that the palette does not hold, such as tiles, switch tracks and window openings.
    p.light = false;
    p.window = QColor(0x26, 0x2b, 0x33);
    p.panel = QColor(0x2f, 0x35, 0x3f);
    p.raised = QColor(0x36, 0x3d, 0x49);
    p.border = QColor(0x45, 0x4d, 0x5a);
    p.text = QColor(0xe6, 0xea, 0xf0);
    p.textDim = QColor(0x93, 0x9c, 0xaa);
    p.accent = QColor(0x3b, 0x8e, 0xea);
    p.accentDark = QColor(0x2a, 0x6f, 0xc0);
    p.green = QColor(0x2d, 0xb6, 0x7c);
    p.greenDark = QColor(0x1f, 0x8f, 0x60);
    p.red = QColor(0xe5, 0x53, 0x4b);
    p.orange = QColor(0xf0, 0x9a, 0x36);
    p.disabled = QColor(0x5c, 0x63, 0x6e);
    return p;
}

// Must fill the same fields as dustyBlue. Here raised is lighter than window and panel, and text
// is dark, so painters must take text colours from the palette or choose them by the light flag
// wherever the background follows the skin.
SkinPalette SkinPalette::white()
{
    SkinPalette p;
    p.name = QStringLiteral("White");
    p.light = true;
    p.window = QColor(0xf4, 0xf6, 0xf9);
    p.panel = QColor(0xe9, 0xed, 0xf2);
    p.raised = QColor(0xff, 0xff, 0xff);
    p.border = QColor(0xd3, 0xd9, 0xe1);
    p.text = QColor(0x2b, 0x31, 0x3b);
    p.textDim = QColor(0x7f, 0x88, 0x95);
    p.accent = QColor(0x2f, 0x80, 0xed);
    p.accentDark = QColor(0x1f, 0x63, 0xc4);
    p.green = QColor(0x23, 0xa8, 0x6e);
    p.greenDark = QColor(0x1a, 0x86, 0x57);
    p.red = QColor(0xe0, 0x4a, 0x42);
    p.orange = QColor(0xef, 0x8c, 0x1e);
    p.disabled = QColor(0xb9, 0xc0, 0xca);
    return p;
}

namespace SkinPainter {

namespace {

// The fill is not optional: a new QImage of a given size holds uninitialised pixels. With the
// default, whatever is not painted stays see-through.
QImage canvas(int w, int h, const QColor &fill = Qt::transparent)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

// Render hints belong to the painter, not the image, so each new QPainter needs this call.
// popupMask leaves it out on purpose.
void setup(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// Sized in pixels, not points, so the text keeps its size inside the fixed-size images whatever
// the screen resolution. If the family is not installed, Qt substitutes another and the glyph
// shapes change.
QFont uiFont(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// A telephone handset in a box of the given size, centred at c.
QPainterPath handsetPath(const QPointF &c, double s)
{
    // Drawn on a 24-unit grid, then scaled.
    QPainterPath path;
    // One closed outline running through the inner curve, the lower right end piece, the outer
    // curve and the upper left end piece. It covers 3 to 21 on both axes, leaving a margin of 3
    // units, so the visible handset is three quarters of the requested size.
    path.moveTo(6.6, 10.8);
    path.cubicTo(8.0, 13.6, 10.4, 16.0, 13.2, 17.4);
    path.lineTo(15.4, 15.2);
    path.cubicTo(15.7, 14.9, 16.1, 14.8, 16.4, 14.9);
    path.cubicTo(17.5, 15.3, 18.7, 15.5, 20.0, 15.5);
    path.cubicTo(20.6, 15.5, 21.0, 15.9, 21.0, 16.5);
    path.lineTo(21.0, 20.0);
    path.cubicTo(21.0, 20.6, 20.6, 21.0, 20.0, 21.0);
    path.cubicTo(10.6, 21.0, 3.0, 13.4, 3.0, 4.0);
    path.cubicTo(3.0, 3.4, 3.4, 3.0, 4.0, 3.0);
    path.lineTo(7.5, 3.0);
    path.cubicTo(8.1, 3.0, 8.5, 3.4, 8.5, 4.0);
    path.cubicTo(8.5, 5.3, 8.7, 6.5, 9.1, 7.6);
    path.cubicTo(9.2, 7.9, 9.1, 8.3, 8.8, 8.6);
    path.closeSubpath();
    QTransform t;
    // QTransform applies the later call first: points are scaled, then moved. The grid centre (12,
    // 12) thus lands on c. With s = 18 and c.x = 44, x = 12 becomes 12 * 0.75 + 44 - 9 = 44.
    // Swapping the two calls would scale the offset as well.
    t.translate(c.x() - s / 2, c.y() - s / 2);
    t.scale(s / 24.0, s / 24.0);
    return t.map(path);
}

// Saves and restores the painter, so the caller's pen and brush survive and it can go on drawing
// with them. The caller's scale still applies: inside moduleIcon the size counts in units of the
// 64-unit grid.
void drawHandset(QPainter &p, const QPointF &c, double s, const QColor &color)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(handsetPath(c, s));
    p.restore();
}

// Hover and Pressed are derived from the base colour, while Disabled ignores it, so all disabled
// buttons of a skin look alike whatever their normal colour.
QColor stateColor(const QColor &base, State state, const SkinPalette &pal)
{
    switch (state) {
    case State::Hover:
        return base.lighter(118);
    case State::Pressed:
        return base.darker(120);
    case State::Disabled:
        return pal.disabled;
    case State::Normal:
        break;
    }
    return base;
}

// The popup's outline: a tab flush with the window's right edge, rounded on
// the left, with a round badge at the top-left corner for the close button.
QPainterPath popupShape(int width)
{
    QPainterPath body;
    // Made 12 wider than the image plus its left offset so that the right-hand rounding falls
    // outside. At width 80 the body runs to x = 95 and its right corners begin at 83; the clip at
    // 80 leaves a straight edge there.
    body.addRoundedRect(QRectF(3, 3, width + 12, 45), 12, 12);
    QPainterPath clip;
    clip.addRect(0, 0, width, 48);
    QPainterPath badge;
    // The same 16 by 16 box as the popupClose image, so that image fits this badge when placed at
    // the top-left corner. Change both together.
    badge.addEllipse(QRectF(0, 0, 16, 16));
    return body.intersected(clip).united(badge);
}

} // namespace

// All coordinates are on a 64-unit grid and the painter is scaled once, so any size gives the same
// drawing. Gradient and pen widths scale along with it.
QImage moduleIcon(const SkinPalette &pal, int size)
{
    QImage img = canvas(size, size);
    QPainter p(&img);
    setup(p);
    const double s = size / 64.0;
    p.scale(s, s);
    QLinearGradient bg(0, 0, 0, 64);
    bg.setColorAt(0, pal.accent.lighter(112));
    bg.setColorAt(1, pal.accentDark);
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 14, 14);
    // Door station front: camera, screen, speaker.
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(QRectF(18, 10, 28, 44), 6, 6);
    p.setBrush(pal.accentDark);
    p.drawEllipse(QPointF(32, 17), 3.2, 3.2);
    p.drawRoundedRect(QRectF(22, 23, 20, 14), 2, 2);
    // Three speaker slots, at y = 41, 44.5 and 48, all inside the white front that ends at 54.
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(25, 41 + i * 3.5, 14, 1.6), 0.8, 0.8);
    // A call badge.
    p.setBrush(pal.green);
    // The white ring separates the green badge from the front and the tile it overlaps. It is set
    // as the pen, so it is drawn half inside and half outside the radius of 10.
    p.setPen(QPen(QColor(255, 255, 255), 2));
    p.drawEllipse(QPointF(47, 47), 10, 10);
    drawHandset(p, QPointF(47, 47), 12, Qt::white);
    return img;
}

// Black marks the popup's shape and white the area outside it. The outline comes from popupShape,
// as in popupImage, so a change there keeps picture and mask in step.
QImage popupMask(int width)
{
    QImage img = canvas(width, 48, Qt::white);
    QPainter p(&img);
    // No anti-aliasing: the mask takes exactly the black pixels.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(popupShape(width));
    // Painting is ended before the pixels are read for the conversion. The result has no alpha
    // channel, just the two opaque colours.
    p.end();
    return img.convertToFormat(QImage::Format_RGB32);
}

// State 3 is ringing and 2 is missed; any other value gets the normal look. The state picks
// colours and symbols but not the width, which the caller must choose to suit: the symbols sit at
// fixed positions and do not follow it.
QImage popupImage(const SkinPalette &pal, int state, int width)
{
    QImage img = canvas(width, 48);
    QPainter p(&img);
    setup(p);
    QColor top, bottom;
    if (state == 3) {
        top = pal.green.lighter(110);
        bottom = pal.greenDark;
    } else if (state == 2) {
        top = pal.red.lighter(108);
        bottom = pal.red.darker(125);
    } else {
        top = pal.accent.lighter(108);
        bottom = pal.accentDark;
    }
    QLinearGradient bg(0, 0, 0, 48);
    bg.setColorAt(0, top);
    bg.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawPath(popupShape(width));
    // A soft sheen on the upper half, inside the outline.
    QLinearGradient sheen(0, 3, 0, 26);
    // The gradient is already fully transparent at y = 26 and stays so below, so filling the whole
    // outline tints just the upper part. Reusing the outline keeps the sheen from spilling over
    // the rounded corners.
    sheen.setColorAt(0, QColor(255, 255, 255, 40));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(sheen);
    p.drawPath(popupShape(width));

    // The disc has a radius of 14. In the collapsed 80-pixel popup it covers x = 30 to 58; when
    // ringing it covers 16 to 44 and the rest of the wide popup stays plain gradient.
    const QPointF icon(state == 3 ? 30 : 44, 26);
    p.setBrush(QColor(255, 255, 255, 46));
    p.drawEllipse(icon, 14, 14);
    drawHandset(p, icon, 18, Qt::white);
    if (state == 3) {
        // Ringing waves.
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 2; ++i) {
            // The outer wave is fainter: radius 5 with alpha 200, then radius 9 with alpha 120.
            // More waves would need a smaller step, as the third would be down to 40.
            p.setPen(QPen(QColor(255, 255, 255, 200 - i * 80), 1.8, Qt::SolidLine, Qt::RoundCap));
            const double r = 5 + i * 4;
            // drawArc counts in sixteenths of a degree, hence the factors of 16. Starting at 0 and
            // running 90 degrees counter-clockwise gives the upper right quarter, next to the
            // earpiece.
            p.drawArc(QRectF(icon.x() + 2 - r, icon.y() - 8 - r, 2 * r, 2 * r), 0 * 16, 90 * 16);
        }
    } else if (state == 2) {
        // A missed-call arrow.
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath arrow;
        // With the icon at (44, 26) the line goes from (51, 14) down to (55, 18) and up to (61,
        // 12), a bounce. The two strokes that follow form the arrow head at that last point.
        arrow.moveTo(icon.x() + 7, icon.y() - 12);
        arrow.lineTo(icon.x() + 11, icon.y() - 8);
        arrow.lineTo(icon.x() + 17, icon.y() - 14);
        p.drawPath(arrow);
        p.drawLine(QPointF(icon.x() + 17, icon.y() - 14), QPointF(icon.x() + 17, icon.y() - 10.5));
        p.drawLine(QPointF(icon.x() + 17, icon.y() - 14), QPointF(icon.x() + 13.5, icon.y() - 14));
    } else {
        // A dial-pad hint: three dots.
        p.setBrush(QColor(255, 255, 255, 200));
        // The dots land at x = 40, 44 and 48 on y = 43, between the disc, which ends at y = 40,
        // and the lower edge. The pen is still off from the background, so they get no outline.
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(icon.x() - 4 + i * 4, icon.y() + 17), 1.2, 1.2);
    }
    return img;
}

// The resting colour is fixed and the same in both skins; the palette matters for hover alone.
QImage popupClose(const SkinPalette &pal, bool hover)
{
    QImage img = canvas(16, 16);
    QPainter p(&img);
    setup(p);
    p.setPen(QPen(QColor(255, 255, 255, 220), 1));
    p.setBrush(hover ? pal.red : QColor(30, 34, 40));
    // Inset by half a pixel so that the one-pixel outline, centred on the edge, fills exactly 0 to
    // 16 and is not cut off.
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5.2, 5.2), QPointF(10.8, 10.8));
    p.drawLine(QPointF(10.8, 5.2), QPointF(5.2, 10.8));
    return img;
}

// The key fills its image to the edges with an opaque colour, so neighbouring cells show no gap of
// their own. Pressed swaps the fill to the accent colour and drops the lower edge.
QImage dialKey(const SkinPalette &pal, const QString &text, int width, int height, bool pressed)
{
    QImage img = canvas(width, height, pressed ? pal.accent : pal.raised);
    QPainter p(&img);
    setup(p);
    if (!pressed) {
        // A faint lower edge gives the key some depth.
        p.fillRect(QRect(0, height - 2, width, 2),
                   pal.light ? QColor(0, 0, 0, 14) : QColor(0, 0, 0, 50));
    }
    p.setPen(pressed ? QColor(Qt::white) : pal.text);
    // Single digits are drawn larger than letters and signs. The length is tested first, so an
    // empty text never reaches at(0).
    p.setFont(uiFont(text.size() == 1 && text.at(0).isDigit() ? 18 : 15, true));
    // The text box leaves out the two pixels of the lower edge in both states; otherwise the
    // caption would jump when the key is pressed.
    p.drawText(QRect(0, 0, width, height - 2), Qt::AlignCenter, text);
    return img;
}

// Drawn on a 52-unit grid and scaled to the requested size. The stem picks the symbol; an unknown
// one falls through to the plain door station, so a misspelt stem gives a plausible picture and no
// error.
QImage kindIcon(const SkinPalette &pal, const QString &stem, bool online, int size)
{
    QImage img = canvas(size, size);
    QPainter p(&img);
    setup(p);
    const double s = size / 52.0;
    p.scale(s, s);
    const QColor tile = pal.light ? QColor(0xe8, 0xf0, 0xfc) : QColor(0x34, 0x3f, 0x4f);
    const QColor fg = online ? pal.accent : pal.disabled;
    // Four shades, chosen by online and by light or dark skin. This is the second tone, used for
    // details on top of shapes in the main foreground colour.
    const QColor fgSoft = online
                              ? (pal.light ? QColor(0xc9, 0xdc, 0xf8) : QColor(0x4b, 0x63, 0x82))
                              : (pal.light ? QColor(0xe1, 0xe4, 0xe8) : QColor(0x47, 0x4c, 0x54));
    p.setPen(Qt::NoPen);
    p.setBrush(online ? tile : (pal.light ? QColor(0xef, 0xf1, 0xf3) : QColor(0x33, 0x37, 0x3d)));
    p.drawRoundedRect(QRectF(1, 1, 50, 50), 12, 12);

    // Draws relative to r, so the same figure can be moved aside to make room. It leaves the brush
    // on the soft tone, so code after it must set its own brush.
    auto doorStation = [&](const QRectF &r) {
        p.setBrush(fg);
        p.drawRoundedRect(r, 4, 4);
        p.setBrush(fgSoft);
        const double cx = r.center().x();
        p.drawEllipse(QPointF(cx, r.top() + 5), 2.2, 2.2);
        // Screen and keypad use fractions of r. For a height of 36 the screen is 10.8 high and
        // ends 20.8 below the top, and the key rows are centred at 21.6, 25.56 and 29.52.
        p.drawRoundedRect(QRectF(r.left() + 3.5, r.top() + 10, r.width() - 7, r.height() * 0.3),
                          1.5, 1.5);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                p.drawEllipse(QPointF(r.left() + r.width() * (0.3 + 0.2 * col),
                                      r.top() + r.height() * (0.6 + 0.11 * row)),
                              1.2, 1.2);
    };
    // Needs a pen for its ring and its text, and switches it off again at the end because the rest
    // of the icon is drawn without outlines.
    auto badge = [&](const QString &text) {
        p.setBrush(online ? pal.orange : pal.disabled);
        p.setPen(QPen(pal.light ? QColor(Qt::white) : tile, 1.5));
        p.drawEllipse(QPointF(39, 39), 8, 8);
        p.setPen(Qt::white);
        p.setFont(uiFont(10, true));
        p.drawText(QRectF(31, 31, 16, 16), Qt::AlignCenter, text);
        p.setPen(Qt::NoPen);
    };

    if (stem == QLatin1String("zelk") || stem == QLatin1String("zelk_2nd")) {
        doorStation(QRectF(17, 8, 18, 36));
        if (stem == QLatin1String("zelk_2nd"))
            badge(QStringLiteral("2"));
    } else if (stem == QLatin1String("zelk_apartment")) {
        // Moved 5 units left of the usual position: it now ends at x = 30, and the block of flats
        // starts at 32.
        doorStation(QRectF(12, 8, 18, 36));
        // A block of flats beside it.
        p.setBrush(fgSoft);
        p.drawRect(QRectF(32, 18, 11, 26));
        p.setBrush(fg);
        // Windows in two columns at x = 34 and 38.5 and four rows from y = 21 to 37.5. The last
        // row ends at 40.5, above the block's lower edge at 44.
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 2; ++col)
                p.drawRect(QRectF(34 + col * 4.5, 21 + row * 5.5, 2.5, 3));
    } else if (stem == QLatin1String("villa")) {
        QPainterPath roof;
        roof.moveTo(8, 24);
        roof.lineTo(26, 9);
        roof.lineTo(44, 24);
        roof.closeSubpath();
        p.setBrush(fg);
        p.drawPath(roof);
        p.setBrush(fgSoft);
        // The wall starts at y = 24, exactly where the roof ends, so the two join without a gap.
        // Door and windows come afterwards, or the wall would cover them.
        p.drawRect(QRectF(12, 24, 28, 19));
        p.setBrush(fg);
        p.drawRoundedRect(QRectF(22, 30, 8, 13), 1, 1);
        p.drawRect(QRectF(14.5, 28, 5, 5));
        p.drawRect(QRectF(33, 28, 5, 5));
    } else if (stem == QLatin1String("brom")) {
        // Indoor monitor: a wide screen with buttons below.
        p.setBrush(fg);
        p.drawRoundedRect(QRectF(8, 11, 36, 30), 4, 4);
        p.setBrush(fgSoft);
        p.drawRoundedRect(QRectF(11.5, 14.5, 29, 17), 1.5, 1.5);
        for (int i = 0; i < 4; ++i)
            p.drawEllipse(QPointF(16 + i * 6.7, 36.5), 1.5, 1.5);
    } else if (stem == QLatin1String("qelt")) {
        // Guard unit: a desk console with a handset.
        p.setBrush(fg);
        QPainterPath base;
        base.moveTo(9, 42);
        base.lineTo(13, 24);
        base.lineTo(39, 24);
        base.lineTo(43, 42);
        base.closeSubpath();
        p.drawPath(base);
        p.setBrush(fgSoft);
        p.drawRoundedRect(QRectF(19, 28, 14, 9), 1.5, 1.5);
        // The 16-unit box spans y = 7 to 23 and so stays just above the console, whose top edge is
        // at 24.
        drawHandset(p, QPointF(26, 15), 16, fg);
    } else if (stem == QLatin1String("fenn")) {
        // The PC.
        p.setBrush(fg);
        p.drawRoundedRect(QRectF(8, 10, 36, 24), 3, 3);
        p.setBrush(fgSoft);
        p.drawRect(QRectF(11, 13, 30, 17));
        p.setBrush(fg);
        p.drawRect(QRectF(23, 34, 6, 5));
        p.drawRoundedRect(QRectF(16, 39, 20, 3), 1.5, 1.5);
    } else {
        doorStation(QRectF(17, 8, 18, 36));
    }
    // Comes after every symbol so that it lies on top. The filled disc clears the background
    // first; the red ring and slash would otherwise mix with the symbol underneath.
    if (!online) {
        // An offline mark: a small slashed circle.
        p.setBrush(pal.light ? QColor(Qt::white) : QColor(0x26, 0x2b, 0x33));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(42, 42), 7.5, 7.5);
        p.setPen(QPen(pal.red, 1.8));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(42, 42), 5, 5);
        p.drawLine(QPointF(38.6, 45.4), QPointF(45.4, 38.6));
    }
    return img;
}

// Sizes are fixed by stem: intercom_cell is a 36 by 20 pill with a filled background, the others
// are 18 by 18 line drawings on transparency. A stem that none of the branches know gives an image
// without a symbol.
QImage cellButton(const SkinPalette &pal, const QString &stem, State state)
{
    if (stem == QLatin1String("intercom_cell")) {
        QImage img = canvas(36, 20);
        QPainter p(&img);
        setup(p);
        p.setPen(Qt::NoPen);
        p.setBrush(stateColor(pal.green, state, pal));
        p.drawRoundedRect(QRectF(0.5, 0.5, 35, 19), 9.5, 9.5);
        // White on the disabled fill would stand out too strongly in the dark skin, so a grey
        // handset is used there.
        drawHandset(p, QPointF(18, 10), 14,
                    state == State::Disabled
                        ? (pal.light ? QColor(Qt::white) : QColor(0x8a, 0x90, 0x99))
                        : QColor(Qt::white));
        return img;
    }
    QImage img = canvas(18, 18);
    QPainter p(&img);
    setup(p);
    QColor base = pal.accent;
    if (stem == QLatin1String("door_open"))
        base = pal.green;
    else if (stem == QLatin1String("call_back"))
        base = pal.orange;
    const QColor c = stateColor(base, state, pal);
    if (state == State::Hover || state == State::Pressed) {
        p.setPen(Qt::NoPen);
        // A translucent copy of the symbol's own colour, so the halo matches green, orange and
        // accent buttons alike. It must be painted before the symbol, and it turns the pen off,
        // which is why the pen is set after it.
        QColor halo = c;
        halo.setAlpha(state == State::Pressed ? 90 : 55);
        p.setBrush(halo);
        p.drawRoundedRect(QRectF(0, 0, 18, 18), 4, 4);
    }
    p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (stem == QLatin1String("door_close")) {
        p.drawRect(QRectF(4.5, 2.5, 9, 13));
        p.setBrush(c);
        p.drawEllipse(QPointF(11.2, 9.5), 1, 1);
    } else if (stem == QLatin1String("door_open")) {
        p.drawLine(QPointF(4.5, 15.5), QPointF(13.5, 15.5));
        p.drawLine(QPointF(13.5, 2.5), QPointF(13.5, 15.5));
        // The open leaf is a slanted shape hinged on the left: its free edge at x = 9.5 is shifted
        // down, from 4.5 to 17, against 2.5 to 15.5 at the hinge, which gives the impression of
        // depth.
        QPainterPath leaf;
        leaf.moveTo(4.5, 2.5);
        leaf.lineTo(9.5, 4.5);
        leaf.lineTo(9.5, 17.0);
        leaf.lineTo(4.5, 15.5);
        leaf.closeSubpath();
        p.setBrush(c);
        p.drawPath(leaf);
    } else if (stem == QLatin1String("call_back")) {
        drawHandset(p, QPointF(8, 10), 13, c);
        p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The shaft runs from the upper right corner in to (10.5, 7.5), and both head strokes
        // start at that inner end, so the arrow points towards the handset.
        p.drawLine(QPointF(10.5, 7.5), QPointF(16, 2));
        p.drawLine(QPointF(10.5, 7.5), QPointF(10.5, 3.8));
        p.drawLine(QPointF(10.5, 7.5), QPointF(14.2, 7.5));
    }
    return img;
}

QImage listState(const SkinPalette &pal, bool on)
{
    QImage img = canvas(16, 16);
    QPainter p(&img);
    setup(p);
    p.setPen(Qt::NoPen);
    // Colour and symbol both carry the state: a tick on green or a cross on red, so the two can be
    // told apart without seeing the colours.
    p.setBrush(on ? pal.green : pal.red);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (on) {
        QPainterPath tick;
        tick.moveTo(4.6, 8.2);
        tick.lineTo(7.0, 10.6);
        tick.lineTo(11.4, 5.8);
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    } else {
        p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
        p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
    }
    return img;
}

// One image holding four frames of 94 by 14 stacked downwards, 56 high in total. Frame i starts at
// y = 14 * i and takes its fill and arrow from entry i of the two tables, so their order fixes the
// order of the frames.
QImage detailStrip(const SkinPalette &pal, bool hide)
{
    QImage img = canvas(94, 56);
    QPainter p(&img);
    setup(p);
    const QColor fills[4] = {pal.panel, pal.accent, pal.accentDark, pal.panel};
    const QColor arrows[4] = {pal.textDim, QColor(Qt::white), QColor(Qt::white), pal.disabled};
    for (int i = 0; i < 4; ++i) {
        // Each frame starts again from the untouched origin. Without save and restore the moves
        // would add up to 0, 14, 42 and 84, and the last frame would fall outside the image.
        p.save();
        p.translate(0, 14 * i);
        QPainterPath tab;
        tab.moveTo(0, 14);
        tab.cubicTo(8, 14, 10, 0.5, 18, 0.5);
        tab.lineTo(76, 0.5);
        tab.cubicTo(84, 0.5, 86, 14, 94, 14);
        tab.closeSubpath();
        // The first and last frames share the panel colour and need a border to be visible on it;
        // the two accent-coloured frames do without.
        p.setPen(i == 0 || i == 3 ? QPen(pal.border, 1) : Qt::NoPen);
        p.setBrush(fills[i]);
        p.drawPath(tab);
        p.setPen(QPen(arrows[i], 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath chevron;
        // The chevron points down for hide and up for show, within the same 10 by 4.5 box, so it
        // does not shift when the images are exchanged.
        if (hide) {
            chevron.moveTo(42, 5);
            chevron.lineTo(47, 9.5);
            chevron.lineTo(52, 5);
        } else {
            chevron.moveTo(42, 9.5);
            chevron.lineTo(47, 5);
            chevron.lineTo(52, 9.5);
        }
        p.drawPath(chevron);
        p.restore();
    }
    return img;
}

QImage toggleSwitch(const SkinPalette &pal, bool on, bool disabled)
{
    QImage img = canvas(36, 20);
    QPainter p(&img);
    setup(p);
    QColor track =
        on ? pal.accent : (pal.light ? QColor(0xc8, 0xcf, 0xd8) : QColor(0x4a, 0x52, 0x5e));
    // Fading through alpha lets the background show through, so one rule covers both skins and
    // both positions.
    if (disabled)
        track.setAlpha(110);
    p.setPen(Qt::NoPen);
    p.setBrush(track);
    p.drawRoundedRect(QRectF(1, 2, 34, 16), 8, 8);
    p.setBrush(QColor(255, 255, 255, disabled ? 170 : 255));
    // The knob sits on the centre of the track's rounded ends: the track runs from x = 1 to 35
    // with radius 8, which puts those centres at 9 and 27.
    p.drawEllipse(QPointF(on ? 27 : 9, 10), 6.5, 6.5);
    return img;
}

// The colour is settled first and the shape afterwards. An unknown glyph gives a fully transparent
// image. Some shapes scale with the smaller side and others have fixed measures, so a new size
// should be checked for each glyph.
QImage glyphButton(const SkinPalette &pal, const QString &glyph, int w, int h, State state)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    setup(p);
    QColor c = state == State::Disabled ? pal.disabled
               : state == State::Normal ? pal.textDim
                                        : (state == State::Hover ? pal.accent : pal.accentDark);
    // These two glyphs leave the common colours: "call" is green in every state but Disabled, and
    // "close" turns red on hover while its other states keep the general colour.
    if (glyph == QLatin1String("call"))
        c = stateColor(pal.green, state, pal);
    if (glyph == QLatin1String("close") && state == State::Hover)
        c = pal.red;
    const QPointF center(w / 2.0, h / 2.0);
    const double s = qMin(w, h);
    p.setPen(QPen(c, 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (glyph == QLatin1String("close")) {
        const double r = s * 0.24;
        p.drawLine(center + QPointF(-r, -r), center + QPointF(r, r));
        p.drawLine(center + QPointF(r, -r), center + QPointF(-r, r));
    } else if (glyph == QLatin1String("backspace")) {
        QPainterPath tag;
        // Fixed at 20 by 14 pixels around the centre. In a 32 by 24 image it spans 6 to 26 and 5
        // to 19; an image less than about 22 wide would cut off the outline.
        const double l = center.x() - 10, r = center.x() + 10, t = center.y() - 7,
                     b = center.y() + 7;
        tag.moveTo(l, center.y());
        tag.lineTo(l + 6, t);
        tag.lineTo(r, t);
        tag.lineTo(r, b);
        tag.lineTo(l + 6, b);
        tag.closeSubpath();
        p.drawPath(tag);
        p.drawLine(QPointF(center.x() - 1, center.y() - 3),
                   QPointF(center.x() + 5, center.y() + 3));
        p.drawLine(QPointF(center.x() + 5, center.y() - 3),
                   QPointF(center.x() - 1, center.y() + 3));
    } else if (glyph == QLatin1String("call")) {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // One pixel is kept free around the circle for smoothing: a 36-pixel image gives a radius
        // of 17, an 18-pixel one a radius of 8.
        p.drawEllipse(center, s * 0.5 - 1, s * 0.5 - 1);
        drawHandset(p, center, s * 0.56, Qt::white);
    } else if (glyph == QLatin1String("view")) {
        // A picture with a play mark: the record's picture and recording.
        p.drawRoundedRect(QRectF(center.x() - 7, center.y() - 5.5, 14, 11), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        QPainterPath play;
        play.moveTo(center.x() - 2, center.y() - 3);
        play.lineTo(center.x() + 3.5, center.y());
        play.lineTo(center.x() - 2, center.y() + 3);
        play.closeSubpath();
        p.drawPath(play);
    } else if (glyph == QLatin1String("callback")) {
        // Shifted down and left, and smaller than the box, to leave the upper right corner to the
        // arrow. The arrow has fixed offsets: in an 18-pixel image it reaches from (10.5, 7.5) to
        // (15.5, 2.5).
        drawHandset(p, center + QPointF(-1.5, 1.5), s * 0.72, c);
        p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(center + QPointF(1.5, -1.5), center + QPointF(6.5, -6.5));
        p.drawLine(center + QPointF(1.5, -1.5), center + QPointF(1.5, -5.2));
        p.drawLine(center + QPointF(1.5, -1.5), center + QPointF(5.2, -1.5));
    } else if (glyph == QLatin1String("history")) {
        // A clock face with two hands, all in proportion to s. At 16 pixels the radius is about
        // 6.1 and the upright hand about 3.8 long.
        p.drawEllipse(center, s * 0.38, s * 0.38);
        p.drawLine(center, center + QPointF(0, -s * 0.24));
        p.drawLine(center, center + QPointF(s * 0.18, s * 0.1));
    }
    return img;
}

// 0 draws an empty outlined box, 1 a dash and 2 a tick on the accent colour. Any other value
// counts as on but gets no mark.
QImage checkBox(const SkinPalette &pal, int checkState)
{
    QImage img = canvas(14, 14);
    QPainter p(&img);
    setup(p);
    const bool on = checkState != 0;
    p.setPen(on ? Qt::NoPen
                : QPen(pal.light ? QColor(0xa9, 0xb2, 0xbf) : QColor(0x6a, 0x74, 0x82), 1));
    p.setBrush(on ? pal.accent : (pal.light ? QColor(Qt::white) : QColor(0x1e, 0x22, 0x29)));
    p.drawRoundedRect(QRectF(0.5, 0.5, 13, 13), 2.5, 2.5);
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (checkState == 2) {
        QPainterPath tick;
        tick.moveTo(3.4, 7.2);
        tick.lineTo(5.9, 9.6);
        tick.lineTo(10.6, 4.6);
        p.drawPath(tick);
    } else if (checkState == 1) {
        p.drawLine(QPointF(4, 7), QPointF(10, 7));
    }
    return img;
}

QImage branchArrow(const SkinPalette &pal, bool open)
{
    QImage img = canvas(10, 10);
    QPainter p(&img);
    setup(p);
    p.setPen(QPen(pal.textDim, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath chevron;
    // Open points down and closed points right. The two shapes are the same chevron with x and y
    // exchanged, so they have equal size and weight.
    if (open) {
        chevron.moveTo(2, 3.5);
        chevron.lineTo(5, 6.5);
        chevron.lineTo(8, 3.5);
    } else {
        chevron.moveTo(3.5, 2);
        chevron.lineTo(6.5, 5);
        chevron.lineTo(3.5, 8);
    }
    p.drawPath(chevron);
    return img;
}

// Shares the drawing of an open branch, so a change to branchArrow also changes the combo box
// arrow.
QImage comboArrow(const SkinPalette &pal)
{
    return branchArrow(pal, true);
}

// The name picks the symbol and is compared with exact case; "zelk" would match nothing here and
// leave the image empty apart from the offline dot. Openings such as windows and screens are
// painted in an opaque background shade, not cut out, so they do not take on the colour of a
// selected row.
QImage treeIcon(const SkinPalette &pal, const QString &name, bool online)
{
    QImage img = canvas(16, 16);
    QPainter p(&img);
    setup(p);
    const QColor c = online ? pal.accent : pal.disabled;
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    if (name == QLatin1String("Area")) {
        // A park: two buildings on a base line.
        p.drawRect(QRectF(2, 6, 5, 8));
        p.drawRect(QRectF(8, 3, 6, 11));
        p.setBrush(pal.light ? QColor(Qt::white) : QColor(0x26, 0x2b, 0x33));
        for (int i = 0; i < 3; ++i) {
            p.drawRect(QRectF(9.5, 5 + i * 3, 1.2, 1.5));
            p.drawRect(QRectF(11.8, 5 + i * 3, 1.2, 1.5));
        }
        // Back to the main colour after the windows, or the base line would be drawn in the
        // background shade.
        p.setBrush(c);
        p.drawRect(QRectF(1, 14, 14, 1.2));
    } else if (name == QLatin1String("Building")) {
        p.drawRect(QRectF(4, 2, 8, 13));
        p.setBrush(pal.light ? QColor(Qt::white) : QColor(0x26, 0x2b, 0x33));
        // Four rows of windows from y = 3.8 in steps of 2.7; the last starts at 11.9 and ends at
        // 13.4, within the building's lower edge at 15.
        for (int i = 0; i < 4; ++i) {
            p.drawRect(QRectF(5.6, 3.8 + i * 2.7, 1.6, 1.5));
            p.drawRect(QRectF(8.8, 3.8 + i * 2.7, 1.6, 1.5));
        }
    } else if (name == QLatin1String("Unit")) {
        p.drawRoundedRect(QRectF(2, 4, 12, 10), 1.5, 1.5);
        p.setBrush(pal.light ? QColor(Qt::white) : QColor(0x26, 0x2b, 0x33));
        p.drawRect(QRectF(6.5, 8.5, 3, 5.5));
        p.setBrush(c);
        // Starts at x = 1 and ends at 15, one unit beyond the walls on each side, and overlaps
        // their top by a unit so that no seam shows.
        QPainterPath roof;
        roof.moveTo(1, 5);
        roof.lineTo(8, 1);
        roof.lineTo(15, 5);
        roof.closeSubpath();
        p.drawPath(roof);
    } else if (name == QLatin1String("Zelk")) {
        p.drawRoundedRect(QRectF(4.5, 1, 7, 14), 1.8, 1.8);
        p.setBrush(pal.light ? QColor(Qt::white) : QColor(0x26, 0x2b, 0x33));
        p.drawEllipse(QPointF(8, 3.4), 1, 1);
        p.drawRect(QRectF(5.8, 5.2, 4.4, 3.2));
        p.drawRect(QRectF(5.8, 10, 4.4, 3.2));
    } else if (name == QLatin1String("Lusk")) {
        p.drawRoundedRect(QRectF(1.5, 3, 13, 10), 1.8, 1.8);
        p.setBrush(pal.light ? QColor(Qt::white) : QColor(0x26, 0x2b, 0x33));
        p.drawRect(QRectF(3, 4.5, 10, 5.5));
    } else if (name == QLatin1String("Fenn")) {
        p.drawRoundedRect(QRectF(1.5, 2, 13, 9), 1.2, 1.2);
        p.drawRect(QRectF(6.5, 11, 3, 2));
        p.drawRect(QRectF(4, 13, 8, 1.4));
    }
    // Drawn last to lie over the symbol. The dot reaches from 10.4 to 15.6 on both axes and so
    // just fits into the 16-pixel image. It tells offline from online even where the grey symbol
    // alone is hard to notice.
    if (!online) {
        p.setBrush(pal.red);
        p.drawEllipse(QPointF(13, 13), 2.6, 2.6);
    }
    return img;
}

} // namespace SkinPainter
