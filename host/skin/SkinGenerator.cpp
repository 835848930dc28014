// Draws the skins "DustyBlue" (dark) and "White" (light) into the folder given
// as the one argument: <folder>/<skin>/Kestrava/ (the module's images and
// style sheets) and <folder>/<skin>/TreeIcon/ (the host's tree icons).
#include "SkinPainter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

// Declared by hand instead of through a header, so a change to the parameter list of either
// function shows up at link time, not when this file is compiled.
QString moduleStyleSheet(const SkinPalette &p);
QString recordTableStyleSheet(const SkinPalette &p);

namespace {

using SkinPainter::State;

// Goes from true to false and never back. A failed write does not stop the run: the remaining
// files are still tried, and main turns the flag into the exit code.
bool g_ok = true;

// The format is passed explicitly, so it does not depend on the suffix of the path. An existing
// file is overwritten.
void save(const QImage &image, const QString &path)
{
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "kestrava_skingen: cannot write %s\n", qPrintable(path));
        g_ok = false;
    }
}

// The write is attempted only when the open succeeded, and a negative count from it means an
// error. Truncate matters when a skin is drawn again over an old folder: without it a shorter
// style sheet would keep the tail of the old one.
void saveText(const QString &text, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) ||
        file.write(text.toUtf8()) < 0) {
        std::fprintf(stderr, "kestrava_skingen: cannot write %s\n", qPrintable(path));
        g_ok = false;
    }
}

// The 38 keys of the dial pad, by image number - 1.
const char *const kKeys[38] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "Q", "W", "E",
                               "R", "T", "Y", "U", "I", "O", "P", "A", "S", "D", "F", "G", "H",
                               "J", "K", "L", "-", "Z", "X", "C", "V", "B", "N", "M", "#"};

void drawSkin(const SkinPalette &p, const QString &root)
{
    // Both folders end in a slash because file names are appended to them directly: root "skin"
    // gives "skin/DustyBlue/Kestrava/" and then "skin/DustyBlue/Kestrava/Kestrava.png".
    const QString dir = root + QLatin1Char('/') + p.name + QStringLiteral("/Kestrava/");
    const QString treeDir = root + QLatin1Char('/') + p.name + QStringLiteral("/TreeIcon/");
    // Must come before the first save, since neither QImage nor QFile creates missing folders.
    // mkpath makes the parents too and accepts a folder that already exists.
    QDir().mkpath(dir);
    QDir().mkpath(treeDir);

    save(SkinPainter::moduleIcon(p, 64), dir + QStringLiteral("Kestrava.png"));

    // Popup: normal and missed are drawn collapsed (80 wide), ringing expanded (202).
    const struct
    {
        const char *name;
        int state;
        int width;
    } popups[] = {{"call_normal", 1, 80}, {"call_missed", 2, 80}, {"call_ring", 3, 202}};
    // Image and mask must get the same width: both take their outline from it, and a mask of
    // another width would not fit its picture.
    for (const auto &popup : popups) {
        save(SkinPainter::popupImage(p, popup.state, popup.width),
             dir + QLatin1String(popup.name) + QStringLiteral(".png"));
        save(SkinPainter::popupMask(popup.width),
             dir + QLatin1String(popup.name) + QStringLiteral("_mask.png"));
    }
    save(SkinPainter::popupClose(p, false), dir + QStringLiteral("popup_close_n.png"));
    save(SkinPainter::popupClose(p, true), dir + QStringLiteral("popup_close_h.png"));

    // Dial pad keys, sized to their cells: ten columns in the first grid, nine
    // in the second, 55 pixels high.
    for (int i = 0; i < 38; ++i) {
        // Indices 0 to 19 ("1" to "P") form the first grid, the rest the second. So "Q" at index
        // 10 becomes keyboard_11 at 29 pixels wide, and "A" at index 20 becomes keyboard_21 at 33.
        const int width = i < 20 ? 29 : 33;
        const QString text = QLatin1String(kKeys[i]);
        const QString stem = dir + QStringLiteral("keyboard_%1").arg(i + 1);
        save(SkinPainter::dialKey(p, text, width, 55, false), stem + QStringLiteral("_n.png"));
        save(SkinPainter::dialKey(p, text, width, 55, true), stem + QStringLiteral("_p.png"));
    }

    // Device cell: kind icons, buttons and indicators.
    for (const char *stem :
         {"zelk", "brom", "qelt", "villa", "zelk_2nd", "zelk_apartment", "fenn"}) {
        save(SkinPainter::kindIcon(p, QLatin1String(stem), true, 52),
             dir + QLatin1String(stem) + QStringLiteral("_n.png"));
        save(SkinPainter::kindIcon(p, QLatin1String(stem), false, 52),
             dir + QLatin1String(stem) + QStringLiteral("_offline.png"));
    }
    // Also used by the glyph loop further down, so a state or suffix added here changes both sets
    // of files.
    const struct
    {
        State state;
        const char *suffix;
    } states[] = {{State::Normal, "_n"},
                  {State::Hover, "_h"},
                  {State::Pressed, "_p"},
                  {State::Disabled, "_d"}};
    for (const char *stem : {"door_open", "door_close", "call_back", "intercom_cell"})
        for (const auto &s : states)
            save(SkinPainter::cellButton(p, QLatin1String(stem), s.state),
                 dir + QLatin1String(stem) + QLatin1String(s.suffix) + QStringLiteral(".png"));
    save(SkinPainter::listState(p, true), dir + QStringLiteral("list_on.png"));
    save(SkinPainter::listState(p, false), dir + QStringLiteral("list_off.png"));

    save(SkinPainter::detailStrip(p, true), dir + QStringLiteral("DetailHide.png"));
    save(SkinPainter::detailStrip(p, false), dir + QStringLiteral("DetailShow.png"));

    // Images of the style sheets.
    save(SkinPainter::toggleSwitch(p, false, false), dir + QStringLiteral("switch_off.png"));
    save(SkinPainter::toggleSwitch(p, true, false), dir + QStringLiteral("switch_on.png"));
    save(SkinPainter::toggleSwitch(p, false, true), dir + QStringLiteral("switch_disabled.png"));
    // File and glyph are separate because one drawing can serve several files: "callback" is drawn
    // at 20 pixels for miss_callback and at 18 for record_call.
    const struct
    {
        const char *file;
        const char *glyph;
        int w, h;
    } glyphs[] = {{"dialog_close", "close", 20, 20},     {"backspace", "backspace", 32, 24},
                  {"miss_callback", "callback", 20, 20}, {"record_view", "view", 18, 18},
                  {"record_call", "callback", 18, 18},   {"history", "history", 16, 16}};
    // Disabled is skipped, so each entry gives three files, for example history_n.png,
    // history_h.png and history_p.png.
    for (const auto &g : glyphs)
        for (const auto &s : states)
            if (s.state != State::Disabled)
                save(SkinPainter::glyphButton(p, QLatin1String(g.glyph), g.w, g.h, s.state),
                     dir + QLatin1String(g.file) + QLatin1String(s.suffix) +
                         QStringLiteral(".png"));
    save(SkinPainter::glyphButton(p, QStringLiteral("call"), 36, 36, State::Normal),
         dir + QStringLiteral("dial_call.png"));
    // The numbers follow Qt::CheckState: 0 unchecked, 1 partially checked, 2 checked.
    save(SkinPainter::checkBox(p, 0), dir + QStringLiteral("check_off.png"));
    save(SkinPainter::checkBox(p, 1), dir + QStringLiteral("check_part.png"));
    save(SkinPainter::checkBox(p, 2), dir + QStringLiteral("check_on.png"));
    save(SkinPainter::branchArrow(p, false), dir + QStringLiteral("tree_closed.png"));
    save(SkinPainter::branchArrow(p, true), dir + QStringLiteral("tree_open.png"));
    save(SkinPainter::comboArrow(p), dir + QStringLiteral("combo_arrow.png"));

    saveText(moduleStyleSheet(p), dir + QStringLiteral("Kestrava.css"));
    saveText(recordTableStyleSheet(p), dir + QStringLiteral("VIRecordTableView.css"));

    // The host's tree icons.
    for (const char *name : {"Area", "Building", "Unit"})
        save(SkinPainter::treeIcon(p, QLatin1String(name), true),
             treeDir + QLatin1String(name) + QStringLiteral(".png"));
    save(SkinPainter::glyphButton(p, QStringLiteral("call"), 18, 18, State::Normal),
         treeDir + QStringLiteral("Call_n.png"));
    save(SkinPainter::glyphButton(p, QStringLiteral("call"), 18, 18, State::Hover),
         treeDir + QStringLiteral("Call_h.png"));
    save(SkinPainter::glyphButton(p, QStringLiteral("call"), 18, 18, State::Disabled),
         treeDir + QStringLiteral("Call_d.png"));
    // These kinds need both variants because they can be offline; Area, Building and Unit above
    // are drawn once, in the online colour.
    for (const char *name : {"Zelk", "Lusk", "Fenn"}) {
        save(SkinPainter::treeIcon(p, QLatin1String(name), true),
             treeDir + QLatin1String(name) + QStringLiteral("Online.png"));
        save(SkinPainter::treeIcon(p, QLatin1String(name), false),
             treeDir + QLatin1String(name) + QStringLiteral("Offline.png"));
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Needed before any text is painted, as Qt's fonts depend on it. It also removes the options
    // Qt itself understands from argc and argv, so the count is checked afterwards: with
    // "-platform offscreen skin" argc is back to 2 here.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kestrava_skingen <Skin folder>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    drawSkin(SkinPalette::dustyBlue(), root);
    drawSkin(SkinPalette::white(), root);
    // Exit code 0 means every file was written, 1 that at least one write failed, and 2 (above)
    // that the arguments were wrong. The second skin is drawn even if the first had failures.
    return g_ok ? 0 : 1;
}
