#include "CKestrava.h"

#include "CKestravaWidget.h"

namespace Kestrava {

CKestrava::CKestrava(ResourceManagerList *pResourceManagers)
    : m_pResourceManagers(pResourceManagers)
{
}

// The root runs ReleaseWidgets first; a descriptor left over would otherwise
// have no owner.
CKestrava::~CKestrava()
{
    qDeleteAll(m_vecWidgets);
}

KvPluginAPI::IAbstractWidget *CKestrava::GetWidget()
{
    if (m_vecWidgets.isEmpty())
        m_vecWidgets.append(new CKestravaWidget(m_pResourceManagers, nullptr));
    return m_vecWidgets.first();
}

KvPluginAPI::IAbstractWidget *CKestrava::FindWidget(const std::string &name)
{
    for (CKestravaWidget *pWidget : qAsConst(m_vecWidgets)) {
        if (pWidget->GetName() == name)
            return pWidget;
    }
    return nullptr;
}

void CKestrava::ReleaseWidgets()
{
    for (CKestravaWidget *pWidget : qAsConst(m_vecWidgets)) {
        pWidget->UnInitCenterWidget();
        delete pWidget;
    }
    m_vecWidgets.clear();
}

} // namespace Kestrava
