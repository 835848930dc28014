#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

namespace KvGUI {

// The host's message box. Buttons are given and answered with the host's own
// button values; an answer is the value of the button the operator pressed.
class KvMessageBox
{
    Q_DECLARE_TR_FUNCTIONS(KvMessageBox)

public:
    enum Button {
        Confirm = 0x400,     // "OK" of a question; the answer that confirms
        Cancel = 0x2000,     // "Cancel"; also the answer when the box is closed
        Acknowledge = 0x4000 // the single "OK" of a prompt
    };

    // Shows a modal box with the title, the text and the buttons (an OR of
    // Button values) and returns the pressed button's value.
    static int ShowInformation(QWidget *parent, const QString &title, const QString &text,
                               int buttons);
};

} // namespace KvGUI
