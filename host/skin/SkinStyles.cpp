/*
 * Turns two style sheet templates into finished Qt style sheets for one skin. The templates are
 * constant text with @ placeholders; fill() copies one, picks the few colours the palette lacks,
 * then replaces the placeholders one name after another. One sheet serves the module's windows and
 * dialogs, the other the buttons inside table cells. Images are only named by path, so a picture
 * shows only if a file of that name lies in the skin's folder.
 */
#include "SkinPainter.h"

// The module's style sheets. "@img/" stands for the skin's image folder
// ("./Skin/<skin>/Kestrava/"), as the host resolves url() relative to its
// working folder; "@name" for the colours of the palette.
namespace {

// Widgets are matched by type or by object name (#name), so renaming a widget drops its rules
// without an error. A #name rule outweighs a type rule, which is why image buttons set padding and
// min-height to 0: they would otherwise keep the 10px and 22px of QPushButton. Between rules of
// equal weight the later one wins: :pressed follows :hover because a pressed button is usually
// hovered too, and a switch both checked and disabled shows switch_disabled.png.
const char *const kModuleStyle = R"CSS(
/* ---- common ---- */
QWidget { color: @text; font-size: 12px; }
QLabel { background: transparent; }
QToolTip { color: @text; background: @raised; border: 1px solid @border; padding: 3px 6px; }

QPushButton { color: @text; background: @raised; border: 1px solid @border; border-radius: 3px;
              padding: 0 10px; min-height: 22px; }
QPushButton:hover { border-color: @accent; color: @accent; }
QPushButton:pressed { background: @accentDark; border-color: @accentDark; color: #ffffff; }
QPushButton:disabled { color: @disabled; border-color: @border; }

QComboBox { color: @text; background: @raised; border: 1px solid @border; border-radius: 3px;
            padding: 0 8px; min-height: 22px; }
QComboBox:hover { border-color: @accent; }
QComboBox::drop-down { border: none; width: 20px; }
QComboBox::down-arrow { image: url(@img/combo_arrow.png); width: 10px; height: 10px; }
QComboBox QAbstractItemView { background: @raised; border: 1px solid @border; outline: 0;
                              selection-background-color: @accent; selection-color: #ffffff; }
QComboBox QAbstractItemView::item { min-height: 24px; padding: 0 8px; }
#checkComboPopup { background: @raised; border: 1px solid @border; }
#checkComboView { background: @raised; border: none; outline: 0; }
#checkComboView::item { padding: 0 6px; }
#checkComboView::item:hover { background: @hover; }
#checkComboView::indicator { width: 14px; height: 14px; }
#checkComboView::indicator:unchecked { image: url(@img/check_off.png); }
#checkComboView::indicator:checked { image: url(@img/check_on.png); }

QLineEdit { color: @text; background: @raised; border: 1px solid @border; border-radius: 3px;
            padding: 0 6px; selection-background-color: @accent; }

QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }
QScrollBar::handle:vertical { background: @scroll; border-radius: 4px; min-height: 30px; }
QScrollBar::handle:vertical:hover { background: @textDim; }
QScrollBar:horizontal { background: transparent; height: 8px; margin: 0; }
QScrollBar::handle:horizontal { background: @scroll; border-radius: 4px; min-width: 30px; }
QScrollBar::handle:horizontal:hover { background: @textDim; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }

/* tables of the event area */
QTreeView { background: @base; alternate-background-color: @alternate; color: @text;
            border: none; outline: 0; selection-background-color: @selection; selection-color: @text; }
QTreeView::item { min-height: 28px; border: none; }
QTreeView::item:hover { background: @hover; }
QTreeView::item:selected { background: @selection; color: @text; }
/* The bold face is the header's own font, not only its sections': the header
   measures its texts with its own font when it elides them. */
QHeaderView { background: @panel; border: none; font-weight: bold; }
QHeaderView::section { background: @panel; color: @textDim; border: none;
                       border-right: 1px solid @border; border-bottom: 1px solid @border;
                       padding: 0 6px; min-height: 30px; }
QHeaderView::section:last { border-right: none; }

/* ---- the page ---- */
#KestravaCenterWidget { background: @window; }
#widgetTreeChange { background: @panel; border-bottom: 1px solid @border; }
#lblTree { font-size: 12px; font-weight: bold; color: @text; }
#wgtDevTreeCtrl { background: @base; border-right: 1px solid @border; }
#widget_2 { background: @panel; border-top: 1px solid @border; }
#btnNormallyOpen { background: @green; border-color: @green; color: #ffffff; }
#btnNormallyOpen:hover { background: @greenLight; border-color: @greenLight; color: #ffffff; }
#btnNormallyOpen:pressed { background: @greenDark; }
#btnRestore { background: @raised; }
#btnNormallyOpen, #btnRestore { padding: 0 4px; }
#wgtContainer { background: @window; }
#wgtTopContainer { background: @panel; border-bottom: 1px solid @border; }
#KestravaCenterWidget #label_3, #KestravaCenterWidget #label_4 { color: @textDim; font-size: 11px; }
#m_pVIGraphicsView { background: @window; border: none; }
#wgtPageManager { background: @window; }
#wgtShowBtn { background: transparent; border-bottom: 1px solid @border; }
#wgtEventList { background: @base; }
#widgetEventInfo { background: @panel; }
#pushButtonCallEvent, #pushButtonACSEvent, #pushButtonAlarmEvent {
    background: transparent; border: none; border-bottom: 2px solid transparent; border-radius: 0;
    color: @textDim; padding: 0 16px; font-size: 13px; }
#pushButtonCallEvent:hover, #pushButtonACSEvent:hover, #pushButtonAlarmEvent:hover { color: @text; }
#pushButtonCallEvent:checked, #pushButtonACSEvent:checked, #pushButtonAlarmEvent:checked {
    color: @accent; border-bottom: 2px solid @accent; }
#btnHisEvent { background: transparent; border: none; color: @accent; padding: 0;
               min-height: 16px; text-decoration: underline; }
#btnHisEvent:hover { color: @text; }

/* the host device tree inside the page */
#videoIntercomTreeView { background: @base; border: none; outline: 0; }
#videoIntercomTreeView::item { min-height: 28px; }
#videoIntercomTreeView::item:hover { background: @hover; }
#videoIntercomTreeView::item:selected { background: @selection; color: @text; }
#videoIntercomTreeView::branch { background: transparent; }
#videoIntercomTreeView::branch:has-children:closed { image: url(@img/tree_closed.png); }
#videoIntercomTreeView::branch:has-children:open { image: url(@img/tree_open.png); }
#videoIntercomTreeView::indicator { width: 14px; height: 14px; }
#videoIntercomTreeView::indicator:unchecked { image: url(@img/check_off.png); }
#videoIntercomTreeView::indicator:indeterminate { image: url(@img/check_part.png); }
#videoIntercomTreeView::indicator:checked { image: url(@img/check_on.png); }

/* ---- talk window ---- */
#TalkDialog { background: @window; }
#btnOpenDoor1, #btnOpenDoor2 { min-height: 0; padding: 0; background: @green; border: none;
                               color: #ffffff; font-weight: bold; border-radius: 3px; }
#btnOpenDoor1:hover, #btnOpenDoor2:hover { background: @greenLight; color: #ffffff; }
#btnOpenDoor1:pressed, #btnOpenDoor2:pressed { background: @greenDark; }
#btnCapture, #btnRecord, #btnMicrophoneMute, #btnMute {
    min-height: 0; padding: 0; border: none; background: transparent;
    image: url(@img/switch_off.png); }
#btnCapture:checked, #btnRecord:checked, #btnMicrophoneMute:checked, #btnMute:checked {
    image: url(@img/switch_on.png); }
#btnCapture:disabled, #btnRecord:disabled, #btnMicrophoneMute:disabled, #btnMute:disabled {
    image: url(@img/switch_disabled.png); }

/* talk clock over the video */
#Calculagraph { background: transparent; }
#stateWidget { background: @red; border-radius: 5px; }
#stateLable { color: #ffffff; font-size: 11px; font-weight: bold; }
#labelTimeElapsed { color: #ffffff; font-size: 11px; }
#stateLable, #labelTimeElapsed { background: rgba(0, 0, 0, 110); }

/* ---- incoming-call popup ---- */
#QuickVIWidget { background: transparent; }
#QuickVIWidget #btnClose { border: none; padding: 0; min-height: 0; background: transparent;
                           image: url(@img/popup_close_n.png); }
#QuickVIWidget #btnClose:hover { image: url(@img/popup_close_h.png); }
#QuickVIWidget #label { color: #ffffff; font-size: 12px; font-weight: bold; }

/* ---- dial pad ---- */
#CQuickDialPadDialog { background: @window; border: 1px solid @border; }
#widgetTitle { background: @panel; border-bottom: 1px solid @border; }
#pushButtonDial, #pushButtonMissCall { background: transparent; border: none; border-radius: 0;
    border-bottom: 2px solid transparent; color: @textDim; padding: 0 10px; font-size: 13px; }
#pushButtonDial:hover, #pushButtonMissCall:hover { color: @text; }
#pushButtonDial:checked, #pushButtonMissCall:checked { color: @accent;
    border-bottom: 2px solid @accent; }
#pushButtonClose { border: none; padding: 0; min-height: 0; background: transparent;
                   image: url(@img/dialog_close_n.png); }
#pushButtonClose:hover { image: url(@img/dialog_close_h.png); }
#widgetDial { background: @window; }
#lineEdit { background: transparent; border: none; border-bottom: 1px solid @border;
            border-radius: 0; color: @text; font-weight: bold; font-size: 16pt; }
#pushButtonDel { border: none; padding: 0; min-height: 0; background: transparent;
                 image: url(@img/backspace_n.png); }
#pushButtonDel:hover { image: url(@img/backspace_h.png); }
#widgetKeyboard { background: @window; }
#pushButtonOK { border: none; border-radius: 0; min-height: 55px; background: @green;
                image: url(@img/dial_call.png); }
#pushButtonOK:hover { background: @greenLight; }
#pushButtonOK:pressed { background: @greenDark; }
#widgetMissCall { background: @base; }
#listWidget { background: @base; border: none; outline: 0; }
#listWidget::item { border-bottom: 1px solid @border; }
#listWidget::item:hover { background: @hover; }
#CMissItem { background: transparent; }
#labelNum { color: @text; }
#labelTime { color: @textDim; }
#pushButtonCallBack { border: none; padding: 0; min-height: 20px; background: transparent;
                      image: url(@img/miss_callback_n.png); }
#pushButtonCallBack:hover { image: url(@img/miss_callback_h.png); }

/* ---- record viewer ---- */
#VIRecResourceView { background: @window; }
#tabWidget::pane { border: 1px solid @border; border-top: none; background: @base; }
#tabWidget QTabBar::tab { background: @panel; color: @textDim; border: 1px solid @border;
    border-bottom: none; padding: 5px 12px; margin-right: 2px; }
#tabWidget QTabBar::tab:selected { background: @base; color: @accent; }

/* ---- quick-call and missed-call dialogs ---- */
#QuickVIDialog, #VIMissedDialog { background: @base; }
)CSS";

// The operation cells of the call-record and missed-call tables.
const char *const kRecordTableStyle = R"CSS(
#recordOperationCell { background: transparent; }
#btnView { border: none; padding: 0; min-height: 0; background: transparent;
           image: url(@img/record_view_n.png); }
#btnView:hover { image: url(@img/record_view_h.png); }
#btnView:pressed { image: url(@img/record_view_p.png); }
#btnVideoIntercom { border: none; padding: 0; min-height: 0; background: transparent;
                    image: url(@img/record_call_n.png); }
#btnVideoIntercom:hover { image: url(@img/record_call_h.png); }
#btnVideoIntercom:pressed { image: url(@img/record_call_p.png); }
)CSS";

// The same template and palette give the same text each time. A new placeholder needs an entry in
// the list below, ahead of any shorter name that it starts with; the palette's orange, for one,
// has no entry and so cannot be used in a sheet.
QString fill(const char *text, const SkinPalette &p)
{
    // Decoded into a string of its own, because the replacements edit in place and the constant
    // must stay reusable for the next palette.
    QString css = QString::fromUtf8(text);
    // No slash at the end, as the templates write it themselves: with a palette named Blue,
    // url(@img/check_on.png) becomes url(./Skin/Blue/Kestrava/check_on.png). The name goes in as
    // it is, so it must match the folder and hold nothing that would end the url(), such as a
    // closing bracket.
    const QString img = QStringLiteral("./Skin/%1/Kestrava").arg(p.name);
    // This and the next four colours have no field in SkinPalette and hang on the light flag
    // alone, so two light skins share them whatever their other colours are. For example, @base
    // becomes #ffffff when light is true and #1e2229 otherwise.
    const QColor base = p.light ? QColor(0xff, 0xff, 0xff) : QColor(0x1e, 0x22, 0x29);
    // Second row colour of QTreeView, a few steps from base: in the dark case red goes from 0x1e
    // to 0x23. It shows only in views with alternating row colours switched on.
    const QColor alternate = p.light ? QColor(0xf6, 0xf8, 0xfb) : QColor(0x23, 0x28, 0x30);
    // Must stand out from both base and alternate, since the mouse can be over a row of either
    // colour.
    const QColor hover = p.light ? QColor(0xea, 0xf2, 0xfd) : QColor(0x33, 0x3c, 0x49);
    // Tree rows keep @text when selected instead of turning white, so a new value must stay
    // readable under the palette's text colour.
    const QColor selection = p.light ? QColor(0xd6, 0xe6, 0xfb) : QColor(0x2c, 0x4a, 0x6e);
    // Scroll bar handle at rest; under the mouse the sheet switches to textDim, so the two must
    // differ for the hover to be seen.
    const QColor scroll = p.light ? QColor(0xc5, 0xcc, 0xd6) : QColor(0x4a, 0x52, 0x5e);
    // Longer names first, so that "@greenDark" is not read as "@green" + "Dark".
    const QList<QPair<QString, QString>> names = {
        {QStringLiteral("@img"), img},
        {QStringLiteral("@greenLight"), p.green.lighter(112).name()},
        {QStringLiteral("@greenDark"), p.greenDark.name()},
        {QStringLiteral("@accentDark"), p.accentDark.name()},
        {QStringLiteral("@alternate"), alternate.name()},
        {QStringLiteral("@selection"), selection.name()},
        {QStringLiteral("@disabled"), p.disabled.name()},
        {QStringLiteral("@textDim"), p.textDim.name()},
        {QStringLiteral("@window"), p.window.name()},
        {QStringLiteral("@raised"), p.raised.name()},
        {QStringLiteral("@border"), p.border.name()},
        {QStringLiteral("@accent"), p.accent.name()},
        {QStringLiteral("@scroll"), scroll.name()},
        {QStringLiteral("@green"), p.green.name()},
        {QStringLiteral("@red"), p.red.name()},
        {QStringLiteral("@panel"), p.panel.name()},
        {QStringLiteral("@hover"), hover.name()},
        {QStringLiteral("@base"), base.name()},
        {QStringLiteral("@text"), p.text.name()},
    };
    // Each pass searches the whole text, including what earlier passes put in. Colours are not hit
    // again, as name() gives #rrggbb without an @, but the skin's name goes in first and would be
    // changed if it held something like @text. With green #00c800, the @greenLight pass writes
    // #00e000, since lighter(112) raises the brightness from 200 to 224; run after @green, it
    // would find only #00c800Light.
    for (const auto &name : names)
        css.replace(name.first, name.second);
    // Leftovers are not checked: a misspelt placeholder stays in the sheet as typed. Alpha is lost
    // as well, because name() omits it, so a translucent colour has to be written out in the
    // template, like the rgba(0, 0, 0, 110) behind the talk clock, about 43% black.
    return css;
}

} // namespace

// The type rules, such as those for QPushButton and QTreeView, reach widgets of that type below
// the one the sheet is set on, not just the named ones. The text does not follow later palette
// changes; after a change of skin it must be built and set again.
QString moduleStyleSheet(const SkinPalette &p)
{
    return fill(kModuleStyle, p);
}
// @img is the only placeholder in this template, so the result depends on the palette's name alone
// and the colour passes find nothing to replace. Its buttons clear border, padding and min-height
// themselves, so they do not take on the frame and height of the module sheet's QPushButton rule.
QString recordTableStyleSheet(const SkinPalette &p)
{
    return fill(kRecordTableStyle, p);
}
