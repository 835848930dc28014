#include "KestravaCenterWidget.h"

#include <QLabel>
#include <QVariant>
#include <QVBoxLayout>

KestravaCenterWidget::KestravaCenterWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KestravaCenterWidget"));
    auto *layout = new QVBoxLayout(this);
    m_pTitleLabel = new QLabel(QObject::tr("VI-KESTRAVA-MODULE"), this);
    m_pTitleLabel->setAlignment(Qt::AlignCenter);
    m_pTitleLabel->setStyleSheet(QStringLiteral("color: #8c9aa8; font-size: 18px;"));
    layout->addWidget(m_pTitleLabel);
}

KestravaCenterWidget::~KestravaCenterWidget()
{
    UnInit();
}

void KestravaCenterWidget::Init(ResourceManagerList *pResourceManagers)
{
    m_pResourceManagers = pResourceManagers;
    ++m_iInitCount;
    setProperty("kestravaInitCount", m_iInitCount);
}

void KestravaCenterWidget::UnInit()
{
    m_pResourceManagers = nullptr;
}
