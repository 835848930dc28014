#include "DeviceFilterPager.h"

#include <Corvex/CVideoIntercomServerCore.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Keys in the map's order, which compares UTF-16 units, are already in the
// order of a case-insensitive sort when no character of them has a case of
// its own (SIP numbers are mostly digits): both compare the same units, and
// the keys are distinct. Surrogates are left to the sort.
bool KeysInCaselessOrder(const QStringList &keys)
{
    for (const QString &key : keys) {
        for (const QChar c : key) {
            if (c.isSurrogate() || c.toCaseFolded() != c)
                return false;
        }
    }
    return true;
}

} // namespace

void DeviceFilterPager::SetDevices(const QVector<PannelDeviceInfo> &vecDevices)
{
    m_vecAllDevices = vecDevices;
    RebuildIndex();
}

void DeviceFilterPager::ClearDevices()
{
    m_vecAllDevices.clear();
    m_hashDeviceIndex.clear();
}

PannelDeviceInfo *DeviceFilterPager::Find(int64_t devUniqueID)
{
    int iFirst = -1;
    for (auto it = m_hashDeviceIndex.constFind(devUniqueID);
         it != m_hashDeviceIndex.constEnd() && it.key() == devUniqueID; ++it) {
        if (iFirst < 0 || it.value() < iFirst)
            iFirst = it.value();
    }
    return iFirst >= 0 ? &m_vecAllDevices[iFirst] : nullptr;
}

void DeviceFilterPager::Append(const PannelDeviceInfo &record)
{
    m_vecAllDevices.append(record);
    m_hashDeviceIndex.insert(record.devUniqueID, m_vecAllDevices.size() - 1);
}

void DeviceFilterPager::RemoveFirst(int64_t devUniqueID)
{
    PannelDeviceInfo *pRecord = Find(devUniqueID);
    if (!pRecord)
        return;
    m_vecAllDevices.remove(static_cast<int>(pRecord - m_vecAllDevices.data()));
    RebuildIndex();
}

QList<int> DeviceFilterPager::IndexesOf(int64_t devUniqueID) const
{
    QList<int> indexes = m_hashDeviceIndex.values(devUniqueID);
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

PannelDeviceInfo *DeviceFilterPager::RecordAt(int index, int64_t devUniqueID)
{
    if (index < 0 || index >= m_vecAllDevices.size() ||
        m_vecAllDevices.at(index).devUniqueID != devUniqueID)
        return nullptr;
    return &m_vecAllDevices[index];
}

void DeviceFilterPager::SetMissed(int64_t devUniqueID, const QString &strMissed)
{
    for (int i : IndexesOf(devUniqueID))
        m_vecAllDevices[i].qstrMissed = strMissed;
}

void DeviceFilterPager::ClearAllMissed()
{
    for (PannelDeviceInfo &record : m_vecAllDevices)
        record.qstrMissed.clear();
}

void DeviceFilterPager::RebuildIndex()
{
    m_hashDeviceIndex.clear();
    m_hashDeviceIndex.reserve(m_vecAllDevices.size());
    for (int i = 0; i < m_vecAllDevices.size(); ++i)
        m_hashDeviceIndex.insert(m_vecAllDevices.at(i).devUniqueID, i);
}

void DeviceFilterPager::RebuildShown(const std::set<int64_t> &setDevIds,
                                     Corvex::CVideoIntercomServerCore *pServerCore)
{
    m_mapShownDevices.clear();
    m_bShownKeysSorted = false;
    for (int64_t devUniqueID : setDevIds) {
        PannelDeviceInfo *pRecord = Find(devUniqueID);
        if (!pRecord || !pServerCore)
            continue;
        std::string strNumber;
        if (!pServerCore->GetNumForDevId(devUniqueID, strNumber))
            continue;
        pRecord->qstrDevNum = QString::fromStdString(strNumber);
        // A hint of the end: numbers mostly grow with the ids, and a key
        // already there is still replaced.
        m_mapShownDevices.insert(m_mapShownDevices.cend(), pRecord->qstrDevNum, *pRecord);
    }
}

void DeviceFilterPager::FilterShown(const QList<QVariant> &checkedTypes, int iStatus)
{
    bool bAllTypes = checkedTypes.isEmpty();
    for (const QVariant &value : checkedTypes) {
        if (value.toInt() == -1)
            bAllTypes = true;
    }
    // Every record stays: the map is already the filtered one.
    if (iStatus == 0 && bAllTypes)
        return;
    QMap<QString, PannelDeviceInfo> mapKept;
    for (const PannelDeviceInfo &record : qAsConst(m_mapShownDevices)) {
        if (iStatus != 0 && iStatus != record.eVICallStatus)
            continue;
        if (!bAllTypes) {
            bool bTypeChecked = false;
            for (const QVariant &value : checkedTypes) {
                if (value.toUInt() == static_cast<uint>(record.emDevType))
                    bTypeChecked = true;
            }
            if (!bTypeChecked)
                continue;
        }
        // In key order: each kept record goes at the end.
        mapKept.insert(mapKept.cend(), record.qstrDevNum, record);
    }
    m_mapShownDevices = mapKept;
    m_bShownKeysSorted = false;
}

QVector<PannelDeviceInfo> DeviceFilterPager::PageDevices(int iPerPage, int iPage)
{
    QVector<PannelDeviceInfo> vecPage;
    if (iPage < 1 || iPerPage < 1)
        return vecPage;
    const int iSize = static_cast<int>(m_mapShownDevices.size());
    const double dPages = std::ceil(static_cast<double>(iSize) / iPerPage);
    if (iPage > dPages)
        return vecPage;
    if (!m_bShownKeysSorted) {
        m_listShownKeys = m_mapShownDevices.keys();
        if (!KeysInCaselessOrder(m_listShownKeys))
            m_listShownKeys.sort(Qt::CaseInsensitive);
        m_bShownKeysSorted = true;
    }
    const QStringList &keys = m_listShownKeys;
    // 64-bit bounds: a large page number times a large page size stays exact.
    const qint64 iFirst = static_cast<qint64>(iPage - 1) * iPerPage;
    const qint64 iEnd = static_cast<qint64>(iPage) * iPerPage;
    for (qint64 i = iFirst; i < iEnd && i < iSize && i < keys.size(); ++i)
        vecPage.append(m_mapShownDevices.value(keys.at(static_cast<int>(i))));
    return vecPage;
}

const QVector<PannelDeviceInfo> &DeviceFilterPager::ShowPage(int iPerPage, int iPage)
{
    m_vecPageDevices = PageDevices(iPerPage, iPage);
    return m_vecPageDevices;
}
