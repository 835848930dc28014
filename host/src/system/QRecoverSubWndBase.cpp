#include "system/QRecoverSubWndBase.h"

QRecoverSubWndBase::QRecoverSubWndBase(int nWndValue, int nModuleIndex, const QByteArray &name,
                                       bool bVisible)
    : m_nWndValue(nWndValue), m_nModuleIndex(nModuleIndex), m_name(name), m_bVisible(bVisible)
{
}

QRecoverSubWndBase::~QRecoverSubWndBase() = default;
