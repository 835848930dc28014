// Door control of the page: remote opening, always-open and reset of the
// checked doors, the door-state poll and the host's device and door results.
#include "KestravaCenterWidget.h"

void KestravaCenterWidget::OnOpenDoorClicked(const int64_t devUniqueID, const int64_t iDoorChnNo)
{
    Q_UNUSED(devUniqueID);
    Q_UNUSED(iDoorChnNo);
}

void KestravaCenterWidget::OnAlwaysOpen() {}

void KestravaCenterWidget::OnDoorReset() {}

void KestravaCenterWidget::GetDevChl(int64_t devUniqueID, QVector<int> &doorChannelNos)
{
    Q_UNUSED(devUniqueID);
    Q_UNUSED(doorChannelNos);
}

void KestravaCenterWidget::OnGetDoorStatus() {}

void KestravaCenterWidget::OnSetDoorState(int64_t devUniqueID, QPair<int, bool> pairDoorChnStatus)
{
    Q_UNUSED(devUniqueID);
    Q_UNUSED(pairDoorChnStatus);
}

void KestravaCenterWidget::GetCheckedDoorDevices(QVector<int64_t> &vecDevIds)
{
    Q_UNUSED(vecDevIds);
}

int KestravaCenterWidget::OnLogicResult(const TarvelLogic::HostLogicResult *pResult)
{
    Q_UNUSED(pResult);
    return 0;
}
