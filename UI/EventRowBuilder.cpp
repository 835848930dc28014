#include "EventRowBuilder.h"

#include "EventCodeTable.h"
#include "HostDevicePtr.h"
#include "HostServiceTable.h"
#include "KestravaLog.h"
#include "SafeText.h"

#include <AlarmEvent/AlarmSchemeManager.h>
#include <AlarmEvent/HostAlarmDetail.h>
#include <AlarmEvent/HostAlarmInfo.h>
#include <TarvelLogic/HostChannelInfo.h>
#include <TarvelLogic/HostDeviceInfo.h>
#include <TarvelLogic/IDeviceManager.h>
#include <TarvelModel/ACSTreeModelExpand.h>
#include <TarvelModel/ACSUserDataManager.h>
#include <system/QCommon.h>
#include <system/QSystem.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

using Kestrava::g_hostServiceTable;

namespace {

// Texts of the event vocabulary are translated in the context "QObject".
QString codeTr(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

// The rest of the row's own words, in the page's context.
QString pageTr(const char *text)
{
    return QCoreApplication::translate("KestravaCenterWidget", text);
}

bool isAccessCapableKind(int kind)
{
    return kind >= 10 && kind <= 13;
}

// Device id and channel number out of the host channel id text
// "device$unit$unit$channel"; a field that does not parse stays 0.
void parseSourceID(const QString &sourceID, int64_t &devUniqueID, int &channelNo)
{
    long long dev = 0;
    int chn = 0;
    const QByteArray text = sourceID.toUtf8();
    std::sscanf(text.constData(), "%lld$%*d$%*d$%d", &dev, &chn);
    devUniqueID = dev;
    channelNo = chn;
}

// The device's own time with the device's offset to UTC, in local time.
QString deviceTimeText(int64_t devUniqueID, int64_t deviceTime)
{
    const int offset = QCommon::GetDeviceUTCTime(devUniqueID);
    // Summed unsigned, where wrapping is defined, and cut to 32 bits.
    const auto seconds = static_cast<uint32_t>(static_cast<uint64_t>(deviceTime) +
                                               static_cast<uint64_t>(int64_t(offset)));
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QLatin1String(kEventTimeFormat));
}

QString receiveTimeText(const QDateTime &recvTime)
{
    if (!recvTime.isValid())
        return QString();
    return QDateTime::fromSecsSinceEpoch(recvTime.toSecsSinceEpoch())
        .toString(QLatin1String(kEventTimeFormat));
}

// A char field of the detail block, copied into a zeroed 32-byte buffer. The
// field need not end with a zero byte: at most its own bytes are read.
void copyBlockField(char (&dst)[32], const char (&field)[32])
{
    char bounded[sizeof(field) + 1] = {};
    std::memcpy(bounded, field, sizeof(field));
    std::memset(dst, 0, sizeof(dst));
    trel::DStr::strcpy_x(dst, sizeof(dst), bounded);
}

// A NUL-terminated text of at most size bytes.
QByteArray boundedText(const char *text, size_t size)
{
    const void *end = std::memchr(text, 0, size);
    const size_t length = end ? static_cast<const char *>(end) - text : size;
    return QByteArray(text, static_cast<int>(length));
}

// The block's person name has no width of its own: it runs from its offset to
// its first zero byte or to the end of the block, whichever comes first.
QByteArray blockPersonName(const QByteArray &baDetail)
{
    const size_t offset = offsetof(HostAlarmDetail, szPersonName);
    const size_t size = static_cast<size_t>(baDetail.size());
    if (size <= offset)
        return QByteArray();
    return boundedText(baDetail.constData() + offset, size - offset);
}

bool inRange(int code, int low, int high)
{
    return code >= low && code <= high;
}

// Codes whose detail block gives card, reader and person code.
bool readsWholeBlock(int code)
{
    return inRange(code, 106, 142) || inRange(code, 147, 167) || inRange(code, 182, 187) ||
           code == 189 || code == 579;
}

bool readsBlockText(int code)
{
    return code == 120 || code == 148 || code == 149 || code == 183;
}

bool readsDirection(int code)
{
    switch (code) {
    case 107:
    case 108:
    case 109:
    case 113:
    case 116:
    case 119:
    case 166:
    case 167:
        return true;
    default:
        return inRange(code, 147, 162);
    }
}

// Body temperature and mask state as the detail column shows them.
QString temperatureAndMaskText(int code, const HostAlarmDetail &block)
{
    QString text;
    if (block.fTemperature != 0.0f) {
        const QString value = QString::number(block.fTemperature, 'f', 1);
        switch (block.iTemperatureUnit) {
        case 0:
            text = value + QChar(0x00B0) + QLatin1Char('C');
            break;
        case 1:
            text = value + QChar(0x00B0) + QLatin1Char('F');
            break;
        case 2:
            text = value + QLatin1Char('K');
            break;
        default:
            break;
        }
    }
    if (code != 184 && code != 579 && block.byMask == 0) {
        const QString noMask = codeTr(QT_TRANSLATE_NOOP("QObject", "No Mask"));
        text = text.isEmpty() ? noMask : text + QLatin1Char(',') + noMask;
    }
    return text;
}

QString personKindText(int kind)
{
    switch (kind) {
    case TarvelModel::PERSON_NORMAL:
        return codeTr(QT_TRANSLATE_NOOP("QObject", "Normal User"));
    case TarvelModel::PERSON_VIP:
        return codeTr(QT_TRANSLATE_NOOP("QObject", "VIP User"));
    case TarvelModel::PERSON_VISITOR:
        return codeTr(QT_TRANSLATE_NOOP("QObject", "Visitor User"));
    case TarvelModel::PERSON_PATROL:
        return codeTr(QT_TRANSLATE_NOOP("QObject", "Patrol User"));
    case TarvelModel::PERSON_BLOCKLIST:
        return codeTr(QT_TRANSLATE_NOOP("QObject", "Blocklist User"));
    default:
        return codeTr(QT_TRANSLATE_NOOP("QObject", "Other User"));
    }
}

// Direction of a passage: 1 in, 2 out, from the reader that read it and the
// door's reader orientation.
int EventDirection(int64_t devUniqueID, int iChannelNo, int64_t iChannelID, const char *pszReaderNo)
{
    bool bNumber = false;
    const int iReaderNo = QString::fromLatin1(pszReaderNo).toInt(&bNumber);
    const int iReader = bNumber ? iReaderNo : 0;

    TarvelLogic::IDeviceManager *pDeviceManager = g_hostServiceTable.m_pDeviceManager;
    TarvelModel::ACSTreeModelExpand *pExpand = g_hostServiceTable.m_pACSTreeModelExpand;
    HostDeviceInfo deviceInfo;
    if (!pDeviceManager || pDeviceManager->GetDeviceInfo(devUniqueID, deviceInfo) != 0)
        return 2;

    TarvelModel::_AcsReaderInfo readers;
    readers.bOrientation = true;
    readers.bReserved1 = true;
    EventRowBuilder::DoorReaderNames(iChannelID, readers);
    if (const HostDevicePtr pDevice = AcquireHostDevice(pDeviceManager, devUniqueID))
        pDevice->GetChannelKind(HOST_CHANNEL_DOOR);
    bool bTwoWay = false;
    if (pExpand) {
        bTwoWay = pExpand->DeviceIsInExpandList(devUniqueID)
                      ? pExpand->SubControlIsBidirection(devUniqueID, iChannelNo)
                      : pExpand->IsBidirectionDevice(devUniqueID);
    }
    const bool bEntry =
        !bTwoWay || (iReader % 2 != 0) ? readers.bOrientation : !readers.bOrientation;
    return bEntry ? 1 : 2;
}

// The card and person of an event: card number, person code, and the
// person's name, number and kind in the row's name and detail.
void AddPersonToRow(EventListInfo_t &row, const char *pszCard, const char *pszPersonCode)
{
    TarvelModel::ACSUserDataManager *pUsers = g_hostServiceTable.m_pACSUserDataManager;

    QString strCard;
    QCommon::MultiCharToQString(pszCard, strCard);
    strCard = EventRowBuilder::FormatCardNumber(strCard);
    row.strCardNumber = strCard;
    KV_PRINT_LOG(trel::LOG_INFO, "stuEventListInfo.strCardNumber :%s",
                 Kestrava::MaskedCardNumber(strCard).toUtf8().constData());
    const QString strCode = QString::fromLocal8Bit(pszPersonCode);
    if ((strCard.isEmpty() && strCode.isEmpty()) || !pUsers)
        return;

    uint uPersonID = 0;
    if (!strCard.isEmpty()) {
        QString strPersonText;
        pUsers->GetPersonByID(strCard, uPersonID, strPersonText);
    }
    if (uPersonID == 0 && !strCode.isEmpty()) {
        uPersonID = pUsers->GetPersonCode(strCode);
        row.uPersonCode = uPersonID;
    }

    TarvelModel::_PERSON person;
    QString strKind;
    QString strNumber;
    QString strPersonName;
    if (uPersonID != 0) {
        pUsers->GetPersonByID(uPersonID, person, true);
        if (strCard.isEmpty()) {
            if (!person.strCardNo.isEmpty())
                strCard = person.strCardNo;
            else if (!person.vecCards.empty())
                strCard = person.vecCards.front().strCardNo;
            row.strCardNumber = strCard;
        }
        strNumber = person.strPersonNo;
        strPersonName = person.strName;
        strKind = personKindText(person.iPersonType);
        if (person.iPersonType == TarvelModel::PERSON_BLOCKLIST)
            row.iListType = EventList_Alarm;
    }
    if (EventRowBuilder::IsDuressCard(strCard, person)) {
        strKind = strKind + pageTr(QT_TRANSLATE_NOOP("KestravaCenterWidget", "(")) +
                  codeTr(QT_TRANSLATE_NOOP("QObject", "Duress Card")) +
                  pageTr(QT_TRANSLATE_NOOP("KestravaCenterWidget", ") "));
    }
    const QString strShownCard = pUsers->GetShowCardNumber(strCard);
    const QString strOpen = pageTr(QT_TRANSLATE_NOOP("KestravaCenterWidget", "("));
    const QString strClose = pageTr(QT_TRANSLATE_NOOP("KestravaCenterWidget", ") "));

    if (!strPersonName.isEmpty()) {
        row.strName += QLatin1Char(' ');
        if (row.iDirection == 1)
            row.strName += pageTr(QT_TRANSLATE_NOOP("KestravaCenterWidget", "In"));
        else if (row.iDirection == 2)
            row.strName += pageTr(QT_TRANSLATE_NOOP("KestravaCenterWidget", "Out"));
        if (!strKind.isEmpty() && !strNumber.isEmpty()) {
            row.strDetail = strPersonName + strOpen + strNumber + QLatin1Char(' ') + strKind +
                            strClose + row.strDetail;
        } else {
            row.strDetail = strPersonName + strOpen + strShownCard + strClose + row.strDetail;
        }
        return;
    }

    // Anchored at the very end: "$" alone also matches before a final "\n".
    static const QRegularExpression kPlainCard(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-zA-Z0-9]*")));
    if (kPlainCard.match(strCard).hasMatch() && strCard != QLatin1String("00000000") &&
        strCard.size() >= 8) {
        if (!strKind.isEmpty())
            row.strDetail =
                strShownCard + QLatin1Char(' ') + strKind + QLatin1Char(' ') + row.strDetail;
        else
            row.strDetail = strShownCard + QLatin1Char(' ') + row.strDetail;
    } else {
        row.strCardNumber.clear();
    }
}

// The person fields of the row's host database row, from the row as it is
// emitted: the card's person (its text, then its record by id), or without a
// card the person of the person code. Looked up here, on the reporting
// thread, so that the GUI thread only copies them into the stored row.
void AddStoredPersonToRow(EventListInfo_t &row)
{
    TarvelModel::ACSUserDataManager *pUsers = g_hostServiceTable.m_pACSUserDataManager;
    if (!pUsers)
        return;
    TarvelModel::_PERSON person;
    if (!row.strCardNumber.isEmpty()) {
        uint uPersonID = 0;
        QString strPersonText;
        pUsers->GetPersonByID(row.strCardNumber, uPersonID, strPersonText);
        pUsers->GetPersonByID(uPersonID, person, true);
        row.strStoredPersonText = strPersonText;
        row.iStoredPersonType = person.iPersonType;
    } else {
        pUsers->GetPersonByID(row.uPersonCode, person, true);
        row.strStoredPersonText = person.strPersonNo;
    }
    row.strStoredPersonName = person.strName;
}

} // namespace

bool EventRowBuilder::AcsEventRow(const HostAlarmInfo &info, bool bRemoteDoorTexts,
                                  EventListInfo_t *pRow)
{
    int iCode = info.iEventCode;
    if (inRange(iCode, 201, 298))
        return AcsAlarmRow(info, bRemoteDoorTexts, pRow);
    if (iCode == 143)
        return false;

    int64_t devUniqueID = 0;
    int iChannelNo = 0;
    parseSourceID(info.strSourceID, devUniqueID, iChannelNo);
    TarvelLogic::IDeviceManager *pDeviceManager = g_hostServiceTable.m_pDeviceManager;
    if (!pDeviceManager)
        return false;
    const int iDevKind = pDeviceManager->GetDeviceType(devUniqueID);
    if (!isAccessCapableKind(iDevKind))
        return false;

    if (iCode == 122)
        iCode = 120;
    if (iCode == 144)
        return false;
    const bool bExternalAlarmGone = iDevKind == 13 && info.iState == 2 && iCode == 2;
    if (info.iState == 2 && !bExternalAlarmGone)
        return false;

    EventListInfo_t &row = *pRow;
    row = EventListInfo_t();
    row.strEventTime = deviceTimeText(devUniqueID, info.iDeviceTime);
    row.strRecvTime = receiveTimeText(info.dtRecvTime);

    int64_t channelID = 0;
    QString strName;
    if (iCode == 2) {
        if (iDevKind != 13)
            return false;
        NameByUniqueIDAndChnType(iChannelNo, devUniqueID, &channelID, &strName,
                                 HOST_CHANNEL_READER);
    } else if (iCode == 579) {
        NameByUniqueIDAndChnType(iChannelNo, devUniqueID, &channelID, &strName, 1);
    } else {
        NameByUniqueIDAndChnType(iChannelNo, devUniqueID, &channelID, &strName, HOST_CHANNEL_DOOR);
    }

    const EventCodeInfo codeInfo = GetEventCodeInfo(iCode, info.iState, bRemoteDoorTexts);

    row.iDeviceID = devUniqueID;
    row.iChannelID = channelID;
    row.iChannelNo = iChannelNo;
    row.iEventType = (iCode == 579 && iDevKind == 10) ? 148 : iCode;
    row.strName = strName;
    row.strDetail = codeInfo.text;
    row.bTypeFlag = codeInfo.flag.value_or(true);
    row.iListType = codeInfo.listType;
    if (!info.strSourceText.isEmpty()) {
        row.strSourceText = info.strSourceText.toUtf8().toStdString();
        row.bHasSourceText = true;
    }
    if (!info.strSourceNote.isEmpty())
        row.strSourceNote = info.strSourceNote.toUtf8().toStdString();
    row.strChannelID = info.strSourceID.toUtf8().toStdString();

    // Alarm schemes: a matching scheme that the host also confirms.
    bool bSchemeHit = false;
    if (std::shared_ptr<AlarmSchemeManager> pSchemes = AlarmSchemeManager::Instance()) {
        AlarmSchemeQuery query;
        if (pSchemes->QuerySchemes(info, query) == 0) {
            for (const AlarmSchemeMatch &match : query.mapSchemes)
                bSchemeHit = bSchemeHit || match.bMatched != 0;
        }
        const bool bChecked = pSchemes->CheckEvent(info);
        row.bAlarmScheme = bSchemeHit && bChecked;
    }

    QString strTemperature;
    // The block holds every field up to the person name's first byte; the
    // name ends at the block's end at the latest.
    const size_t blockSize = static_cast<size_t>(info.baDetail.size());
    if (blockSize > offsetof(HostAlarmDetail, szPersonName)) {
        HostAlarmDetail block;
        std::memset(&block, 0, sizeof(block));
        std::memcpy(&block, info.baDetail.constData(), std::min(blockSize, sizeof(block)));
        char szCard[32] = {};
        char szReader[32] = {};
        char szPersonCode[32] = {};
        bool bPersonStep = false;
        if (iCode == 102 || iCode == 103) {
            copyBlockField(szCard, block.szCardNo);
            bPersonStep = true;
        } else if (readsWholeBlock(iCode)) {
            copyBlockField(szCard, block.szCardNo);
            copyBlockField(szReader, block.szReaderNo);
            copyBlockField(szPersonCode, block.szPersonCode);
            if (block.iOpenMethod >= 0 && block.iOpenMethod <= 27)
                row.iOpenMethod = block.iOpenMethod;
            if (iCode == 579)
                row.iOpenMethod = 15;
            strTemperature = temperatureAndMaskText(iCode, block);
            if (readsBlockText(iCode)) {
                row.strBlockText =
                    QString::fromUtf8(boundedText(block.szText, sizeof(block.szText)));
                row.strBlockName = QString::fromLocal8Bit(blockPersonName(info.baDetail));
            }
            if (readsDirection(iCode))
                row.iDirection = EventDirection(devUniqueID, iChannelNo, channelID, szReader);
            bPersonStep = true;
        }
        if (bPersonStep && (szCard[0] || szPersonCode[0]))
            AddPersonToRow(row, szCard, szPersonCode);
    }

    row.strDetail += strTemperature;
    row.strTemperature = strTemperature.toUtf8().toStdString();
    if (row.strDetail.isEmpty())
        return false;
    AddStoredPersonToRow(row);
    return true;
}

int EventRowBuilder::NameByUniqueIDAndChnType(int iNo, int64_t iUniqueID, int64_t *pChannelID,
                                              QString *pName, int iChnType)
{
    TarvelLogic::IDeviceManager *pDeviceManager = g_hostServiceTable.m_pDeviceManager;
    HostDeviceInfo deviceInfo;
    if (!pDeviceManager || pDeviceManager->GetDeviceInfo(iUniqueID, deviceInfo) != 0) {
        KV_PRINT_LOG(trel::LOG_INFO, "GetDeviceInfo failed, device %lld, channel %d",
                     static_cast<long long>(iUniqueID), iNo);
        return 0;
    }
    const QString strDevName = QString::fromStdString(deviceInfo.strName);
    if (pName)
        *pName = strDevName;
    if (iNo == -1) {
        if (pChannelID)
            *pChannelID = 0;
        return 0;
    }
    for (int64_t channelID : deviceInfo.setChannelIds) {
        HostChannelInfo channel;
        if (pDeviceManager->GetChannelInfo(channelID, channel) != 0)
            continue;
        if (channel.iChannelNo != iNo || channel.iChannelType != iChnType)
            continue;
        if (pChannelID)
            *pChannelID = channelID;
        if (pName) {
            *pName = strDevName + QLatin1Char('/') +
                     QString::fromUtf8(
                         boundedText(channel.szChannelName, sizeof(channel.szChannelName)));
        }
        break;
    }
    KV_PRINT_LOG(trel::LOG_DEBUG, "GetDeviceInfo success, device %lld, channel %d, name %s",
                 static_cast<long long>(iUniqueID), iNo, deviceInfo.strName.c_str());
    return 0;
}

bool EventRowBuilder::DoorReaderNames(int64_t iDoorChannelID, TarvelModel::_AcsReaderInfo &info)
{
    TarvelModel::ACSUserDataManager *pUsers = g_hostServiceTable.m_pACSUserDataManager;
    TarvelModel::ACSTreeModelExpand *pExpand = g_hostServiceTable.m_pACSTreeModelExpand;
    TarvelLogic::IDeviceManager *pDeviceManager = g_hostServiceTable.m_pDeviceManager;

    const bool bStored = pUsers && pUsers->GetDoorReaderByDoorID(iDoorChannelID, info);
    if (!bStored) {
        info.bOrientation = true;
        info.bReserved1 = true;
    }
    HostChannelInfo channel;
    if (!pDeviceManager || !pExpand || pDeviceManager->GetChannelInfo(iDoorChannelID, channel) != 0)
        return false;

    const int64_t devUniqueID = channel.iDevUniqueID;
    const int iChannelNo = channel.iChannelNo;
    bool bTwoWay = false;
    int n = 0;
    if (pExpand->DeviceIsInExpandList(devUniqueID)) {
        if (!pExpand->IsExitsDoor(devUniqueID, iChannelNo))
            return false;
        bTwoWay = pExpand->SubControlIsBidirection(devUniqueID, iChannelNo);
        std::vector<int> readerNos;
        pExpand->GetReadersOfSubControl(devUniqueID, iChannelNo, readerNos);
        n = readerNos.empty() ? 0 : readerNos.front();
    } else {
        bTwoWay = pExpand->IsBidirectionDevice(devUniqueID);
        n = (!bTwoWay && !bStored) ? iChannelNo + 1 : iChannelNo * 2 + 1;
    }

    auto readerName = [](int number) {
        return QStringLiteral("%1%2").arg(
            pageTr(QT_TRANSLATE_NOOP("KestravaCenterWidget", "Reader")), QString::number(number));
    };
    if (bStored) {
        if (!bTwoWay)
            info.strExitReaderName.clear();
        else if (info.strExitReaderName.isEmpty())
            info.strExitReaderName = readerName(n + 1);
    } else {
        info.strEntryReaderName = readerName(n);
        if (bTwoWay)
            info.strExitReaderName = readerName(n + 1);
        else
            info.strExitReaderName.clear();
    }
    return true;
}

QString EventRowBuilder::FormatCardNumber(QString strCard)
{
    bool bPadZero = false;
    int nLength = 0;
    QSystem::GetInstance()->GetACSCardConfig(bPadZero, nLength);
    if (bPadZero && strCard.size() < nLength)
        return QStringLiteral("%1").arg(strCard, nLength, QLatin1Char('0'));
    return strCard;
}

bool EventRowBuilder::IsDuressCard(QString strCard, const TarvelModel::_PERSON &person)
{
    for (const TarvelModel::_PERSON_CARD &card : person.vecCards) {
        if (card.strCardNo == strCard)
            return card.bDuress;
    }
    return false;
}

bool EventRowBuilder::AcsAlarmRow(const HostAlarmInfo &info, bool bRemoteDoorTexts,
                                  EventListInfo_t *pRow)
{
    const int iCode = info.iEventCode;
    if (!inRange(iCode, 200, 299) || iCode == 212)
        return false;
    int64_t devUniqueID = 0;
    int iChannelNo = 0;
    parseSourceID(info.strSourceID, devUniqueID, iChannelNo);
    TarvelLogic::IDeviceManager *pDeviceManager = g_hostServiceTable.m_pDeviceManager;
    if (!pDeviceManager || !isAccessCapableKind(pDeviceManager->GetDeviceType(devUniqueID)))
        return false;
    if (info.iState == 2)
        return false;

    EventListInfo_t &row = *pRow;
    row = EventListInfo_t();
    row.strEventTime = deviceTimeText(devUniqueID, info.iDeviceTime);
    row.strRecvTime = receiveTimeText(info.dtRecvTime);
    NameByUniqueIDAndChnType(iChannelNo, devUniqueID, &row.iChannelID, &row.strName,
                             HOST_CHANNEL_DOOR);
    const EventCodeInfo codeInfo = GetEventCodeInfo(iCode, info.iState, bRemoteDoorTexts);
    row.strDetail = codeInfo.text;
    row.iListType = codeInfo.listType;
    row.iDeviceID = devUniqueID;
    row.iChannelNo = iChannelNo;
    row.iEventType = iCode;
    row.bTypeFlag = codeInfo.flag.value_or(true);
    return true;
}

bool EventRowBuilder::DoorResultRow(bool bOpen, int iResult, int64_t devUniqueID, int iChannelNo,
                                    bool bRemoteDoorTexts, EventListInfo_t *pRow)
{
    if (devUniqueID == -1 || (bOpen && iResult == 0))
        return false;
    EventListInfo_t &row = *pRow;
    row = EventListInfo_t();
    row.iDeviceID = devUniqueID;
    row.iChannelNo = iChannelNo;
    NameByUniqueIDAndChnType(iChannelNo, devUniqueID, &row.iChannelID, &row.strName,
                             HOST_CHANNEL_DOOR);
    row.strEventTime = NowText();
    row.bTypeFlag = false;
    const char *pszDetail = nullptr;
    if (bOpen) {
        row.iEventType = EventCode_OpenDoorFailed;
        row.iListType = EventList_Hidden;
        pszDetail = QT_TRANSLATE_NOOP("QObject", "Open Door Failed");
    } else if (iResult != 0) {
        row.iEventType = EventCode_CloseDoorFailed;
        row.iListType = EventList_Hidden;
        pszDetail = QT_TRANSLATE_NOOP("QObject", "Close Door Failed");
    } else if (bRemoteDoorTexts) {
        row.iEventType = EventCode_RemoteClose;
        row.iListType = EventList_AccessCtl;
        pszDetail = QT_TRANSLATE_NOOP("QObject", "Remote Close");
    } else {
        row.iEventType = EventCode_CloseAllDoors;
        row.iListType = EventList_AccessCtl;
        pszDetail = QT_TRANSLATE_NOOP("QObject", "Manage Close All Doors ");
    }
    row.strDetail = codeTr(pszDetail);
    return true;
}

EventListInfo_t EventRowBuilder::DoorCommandRow(int iEventCode, const QString &strDetail,
                                                int64_t devUniqueID, int iSecondsLater)
{
    EventListInfo_t row;
    row.iDeviceID = devUniqueID;
    row.iEventType = iEventCode;
    row.strRecvTime = NowText(iSecondsLater);
    row.strEventTime = row.strRecvTime;
    row.strName = pageTr(QT_TRANSLATE_NOOP("KestravaCenterWidget", "Selected ACS Control"));
    row.strDetail = strDetail;
    row.iListType = EventList_Alarm;
    return row;
}

EventListInfo_t EventRowBuilder::DeviceOfflineRow(int64_t devUniqueID)
{
    EventListInfo_t row;
    row.iDeviceID = devUniqueID;
    row.iEventType = EventCode_DeviceOffline;
    row.strRecvTime = NowText();
    row.strEventTime = row.strRecvTime;
    int64_t channelID = 0;
    NameByUniqueIDAndChnType(-1, devUniqueID, &channelID, &row.strName, HOST_CHANNEL_DOOR);
    row.strDetail = codeTr(QT_TRANSLATE_NOOP("QObject", "Device Offline"));
    row.bTypeFlag = false;
    row.iListType = EventList_Hidden;
    return row;
}

QString EventRowBuilder::NowText(int iSecondsLater)
{
    return QDateTime::currentDateTime()
        .addSecs(iSecondsLater)
        .toString(QLatin1String(kEventTimeFormat));
}
