#include "CKestravaWidget.h"

#include "KestravaCenterWidget.h"
#include "ModuleKey.h"

#include <KvGUI/KvSkin.h>
#include <system/DialRegisterSipManager.h>

namespace Kestrava {

CKestravaWidget::CKestravaWidget(ResourceManagerList *pResourceManagers, QObject *parent)
    : QObject(parent), m_pDialRegisterSipManager(nullptr), m_pResourceManagers(pResourceManagers)
{
    FillHostServiceTable(*m_pResourceManagers, g_hostServiceTable);
    m_pDialRegisterSipManager = DialRegisterSipManager::GetInstance();
}

// The page belongs to the host and stays.
CKestravaWidget::~CKestravaWidget()
{
    DialRegisterSipManager::UnInstance();
    m_pCenterWidget.clear();
}

void CKestravaWidget::UnInitCenterWidget()
{
    if (m_pCenterWidget)
        m_pCenterWidget->UnInit();
}

std::string CKestravaWidget::GetName()
{
    return QString::fromLatin1(kModuleKey).toStdString();
}

QWidget *CKestravaWidget::GetWidget()
{
    if (m_pCenterWidget)
        return m_pCenterWidget;
    // The host may have changed its services since the descriptor was made.
    FillHostServiceTable(*m_pResourceManagers, g_hostServiceTable);
    // Owned by the host from here on; the guarded pointer only watches it.
    m_pCenterWidget = new KestravaCenterWidget();
    m_pCenterWidget->Init(m_pResourceManagers);
    return m_pCenterWidget;
}

QString CKestravaWidget::GetTitle()
{
    return QObject::tr("VI-KESTRAVA-MODULE");
}

QIcon CKestravaWidget::GetIcon4()
{
    return QIcon();
}

QString CKestravaWidget::GetDescription()
{
    return tr("VideoIntercom main control details");
}

QString CKestravaWidget::GetIconPath()
{
    return QStringLiteral("./Skin/%1/Kestrava/Kestrava.png").arg(KvGUI::GetSkinVersion());
}

QString CKestravaWidget::GetIconPath7()
{
    return GetIconPath();
}

QString CKestravaWidget::GetText8()
{
    return QString();
}

QIcon CKestravaWidget::GetIcon9()
{
    return QIcon();
}

QString CKestravaWidget::GetText10()
{
    return QString();
}

QIcon CKestravaWidget::GetIcon11()
{
    return QIcon();
}

QVariant CKestravaWidget::GetData12()
{
    return QVariant();
}

bool CKestravaWidget::GetFlag13()
{
    return true;
}

} // namespace Kestrava
