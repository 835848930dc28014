#pragma once

#include "HostServiceTable.h"

#include <KvPluginAPI/IAbstractUI.h>

#include <QVector>

namespace Kestrava {

class CKestravaWidget;

// The module's UI object: makes the one page descriptor on the first widget
// request and finds it by name.
class CKestrava : public KvPluginAPI::IAbstractUI
{
public:
    explicit CKestrava(ResourceManagerList *pResourceManagers);
    ~CKestrava() override;

    KvPluginAPI::IAbstractWidget *GetWidget() override;
    KvPluginAPI::IAbstractWidget *FindWidget(const std::string &name) override;

    // Releases each descriptor's page resources, then the descriptors.
    void ReleaseWidgets();

private:
    Q_DISABLE_COPY(CKestrava)

    QVector<CKestravaWidget *> m_vecWidgets; // owned
    ResourceManagerList *m_pResourceManagers;
};

} // namespace Kestrava
