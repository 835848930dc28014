#pragma once

#include <QList>
#include <QString>

class QAbstractItemView;
namespace UICommonMdl {
class CCheckComboBox;
}

// Scripting and inspection of the host's GUI toolkit, for tests and the demo host.
namespace KestravaControl {

// --- message box ---
// Interactive: KvMessageBox::ShowInformation shows a real box and waits for
// the operator (the demo host). Otherwise (the default, and after a reset) it
// returns at once with the next scripted answer, or with the safe default
// (Cancel when offered, else the box's one button).
void setMessageBoxInteractive(bool interactive);
void scriptMessageBoxAnswer(int answer);

struct MessageBoxShown
{
    QString parentName; // object name of the parent widget
    QString title;
    QString text;
    int buttons;
    int answer;
};
QList<MessageBoxShown> messageBoxesShown();

// --- style sheets ---
struct StyleApplied
{
    QString widgetName;
    QString file; // resolved path; empty when no style file was found
    QString moduleKey;
    bool found;
};
QList<StyleApplied> styleSheetsApplied();

// --- check combo box ---
// The list view of the box's popup (its rows are the checkable items).
QAbstractItemView *checkComboPopupView(UICommonMdl::CCheckComboBox *box);

} // namespace KestravaControl
