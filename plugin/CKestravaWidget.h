#pragma once

#include "HostServiceTable.h"

#include <KvPluginAPI/IAbstractWidget.h>

#include <QObject>
#include <QPointer>

class DialRegisterSipManager;
class KestravaCenterWidget;

namespace Kestrava {

// The page descriptor: answers the host's questions about the page and
// makes the page on request. The host embeds and owns the page; the
// descriptor only keeps a guarded pointer to it and makes a new one once the
// host has destroyed the old.
class CKestravaWidget : public QObject, public KvPluginAPI::IAbstractWidget
{
    Q_OBJECT
    Q_INTERFACES(KvPluginAPI::IAbstractWidget)

public:
    CKestravaWidget(ResourceManagerList *pResourceManagers, QObject *parent);
    ~CKestravaWidget() override;

    // Releases the page's resources while the page is alive.
    void UnInitCenterWidget();

    std::string GetName() override;
    QWidget *GetWidget() override;
    QString GetTitle() override;
    QIcon GetIcon4() override; // for the host; nothing here calls it
    QString GetDescription() override;
    QString GetIconPath() override;
    // Slots of the host's interface that nothing here calls; kept for the
    // host, which calls them by position.
    QString GetIconPath7() override;
    QString GetText8() override;
    QIcon GetIcon9() override;
    QString GetText10() override;
    QIcon GetIcon11() override;
    QVariant GetData12() override;
    bool GetFlag13() override;

private:
    DialRegisterSipManager *m_pDialRegisterSipManager;
    ResourceManagerList *m_pResourceManagers;
    QPointer<KestravaCenterWidget> m_pCenterWidget;
};

} // namespace Kestrava
