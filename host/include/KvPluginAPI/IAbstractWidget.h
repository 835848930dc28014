#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <QVariant>
#include <string>

class QWidget;

namespace KvPluginAPI {

// A page a plug-in offers the host: its name, texts and icons, and the page
// widget itself.
class IAbstractWidget
{
public:
    virtual ~IAbstractWidget() = default;
    virtual std::string GetName() = 0;
    virtual QWidget *GetWidget() = 0;
    virtual QString GetTitle() = 0;
    virtual QIcon GetIcon4() = 0;
    virtual QString GetDescription() = 0;
    virtual QString GetIconPath() = 0;
    virtual QString GetIconPath7() = 0;
    virtual QString GetText8() = 0;
    virtual QIcon GetIcon9() = 0;
    virtual QString GetText10() = 0;
    virtual QIcon GetIcon11() = 0;
    virtual QVariant GetData12() = 0;
    virtual bool GetFlag13() = 0;
};

} // namespace KvPluginAPI

Q_DECLARE_INTERFACE(KvPluginAPI::IAbstractWidget, "KvPluginAPI::IAbstractWidget")
