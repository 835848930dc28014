// Access-control and alarm events of the page: the host listeners that build
// event rows on host threads, and the GUI-thread end that lists and stores
// them.
#include "KestravaCenterWidget.h"

// Returns 0 whatever the message holds and never dereferences pMessage, so a null pointer is
// accepted here.
int KestravaCenterWidget::NotifyEvent(const TarvelLogic::HostLogicMessage *pMessage)
{
    Q_UNUSED(pMessage);
    return 0;
}

int KestravaCenterWidget::OnAlarmEventOccur(const HostAlarmInfo &info)
{
    Q_UNUSED(info);
    return 0;
}

// Passes the alarm to OnAlarmEventOccur within the same call and returns its result, so a change
// to the result there shows here as well.
int KestravaCenterWidget::OnAlarmEventNotify(const HostAlarmInfo &info)
{
    return OnAlarmEventOccur(info);
}

int KestravaCenterWidget::OnACSEventOccur(const HostAlarmInfo &info)
{
    Q_UNUSED(info);
    return 0;
}

int KestravaCenterWidget::OnACSEventNotify(const HostAlarmInfo &info)
{
    return OnACSEventOccur(info);
}

// Turns bReader into a channel type and leaves the rest to GetNameByUniqueIDAndChnType: true
// passes 3, false passes 6.
int KestravaCenterWidget::GetNameByUniqueID(int iNo, int64_t iUniqueID, int64_t *pChannelID,
                                            QString *pName, bool bReader)
{
    return GetNameByUniqueIDAndChnType(iNo, iUniqueID, pChannelID, pName, bReader ? 3 : 6);
}

// Returns 0 without writing *pChannelID or *pName. Null is accepted for both, and a caller must
// initialise its variables before it reads them.
int KestravaCenterWidget::GetNameByUniqueIDAndChnType(int iNo, int64_t iUniqueID,
                                                      int64_t *pChannelID, QString *pName,
                                                      int iChnType)
{
    Q_UNUSED(iNo);
    Q_UNUSED(iUniqueID);
    Q_UNUSED(pChannelID);
    Q_UNUSED(pName);
    Q_UNUSED(iChnType);
    return 0;
}

// The false result comes with info exactly as the caller passed it.
bool KestravaCenterWidget::GetDoorReaderNames(int64_t iDoorChannelID,
                                              TarvelModel::_AcsReaderInfo &info)
{
    Q_UNUSED(iDoorChannelID);
    Q_UNUSED(info);
    return false;
}

// The text comes back character for character: "0012" stays "0012" with its leading zeros, and an
// empty string stays empty.
QString KestravaCenterWidget::FormatCardNumber(QString strCard)
{
    return strCard;
}

bool KestravaCenterWidget::IsDuressCard(QString strCard, const TarvelModel::_PERSON &person)
{
    Q_UNUSED(strCard);
    Q_UNUSED(person);
    return false;
}

int KestravaCenterWidget::AddACSAlarmEventRow(const HostAlarmInfo &info)
{
    Q_UNUSED(info);
    return 0;
}

// Gives every code and state the same class. The class is the one output written; *pText and
// *pFlag keep the caller's values.
int KestravaCenterWidget::GetEventInfoByType(int iCode, int iState, QString *pText, int *pListType,
                                             bool *pFlag)
{
    Q_UNUSED(iCode);
    Q_UNUSED(iState);
    Q_UNUSED(pText);
    Q_UNUSED(pFlag);
    // A caller that doesn't need the class may pass null. The value 1 equals EventList_Hidden, the
    // class of rows that are neither listed nor stored.
    if (pListType)
        *pListType = 1;
    return 0;
}

void KestravaCenterWidget::OnLoadDoorEventInfo(EventListInfo_t &stuEventListInfo)
{
    Q_UNUSED(stuEventListInfo);
}

void KestravaCenterWidget::RouteEventRow(const EventListInfo_t &stuEventListInfo)
{
    Q_UNUSED(stuEventListInfo);
}

void KestravaCenterWidget::OnUpdateACSDataDB() {}

void KestravaCenterWidget::OnBtnClickCallEvent(bool bChecked)
{
    Q_UNUSED(bChecked);
}

void KestravaCenterWidget::OnBtnClickACSEvent(bool bChecked)
{
    Q_UNUSED(bChecked);
}

void KestravaCenterWidget::OnBtnClickAlarmEvent(bool bChecked)
{
    Q_UNUSED(bChecked);
}

void KestravaCenterWidget::OnShowEventList() {}
