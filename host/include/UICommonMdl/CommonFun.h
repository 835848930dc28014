#pragma once

#include <QString>

class QWidget;

namespace UICommonMdl {

// Shared helpers of the host's common UI library.
class CommonFun
{
public:
    // Applies a module's style sheet from the current skin to the widget:
    // "./Skin/<skin>/<moduleKey>/<cssFile>", or the module's default style
    // file "<moduleKey>.css" when cssFile is empty. extraStyle, when not empty,
    // is appended after the file's rules. Returns false when no style file was
    // found (the widget then keeps extraStyle alone, or its style as it was).
    static bool SetStyleSheet(QWidget *widget, const QString &extraStyle, const QString &cssFile,
                              const QString &moduleKey);
};

} // namespace UICommonMdl
