#pragma once

#include "PannelDeviceInfo.h"

#include <QList>
#include <QMap>
#include <QMultiHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QtGlobal>

#include <cstdint>
#include <set>

namespace Corvex {
class CVideoIntercomServerCore;
}

// The page's intercom devices and the ones it shows. It keeps every device
// the page knows, in the order they came, found by id through a hash; the
// shown devices: those under the chosen tree node that have a SIP number and
// pass the type and status filters, keyed by SIP number; and the page of them
// the panel shows, cut out of the numbers in case-insensitive order (the
// order is kept until the shown devices change). Made for sites of 10,000
// stations. It takes no lock: the page's node lock guards it.
class DeviceFilterPager
{
public:
    DeviceFilterPager() = default;

    // Every device. Look-ups take the first record of an id.
    void SetDevices(const QVector<PannelDeviceInfo> &vecDevices);
    const QVector<PannelDeviceInfo> &Devices() const { return m_vecAllDevices; }
    void ClearDevices();
    PannelDeviceInfo *Find(int64_t devUniqueID);
    bool Contains(int64_t devUniqueID) const { return m_hashDeviceIndex.contains(devUniqueID); }
    void Append(const PannelDeviceInfo &record);
    void RemoveFirst(int64_t devUniqueID);
    // The places of every record of the device, ascending; a place is read
    // back with RecordAt, which is null once it holds another device.
    QList<int> IndexesOf(int64_t devUniqueID) const;
    PannelDeviceInfo *RecordAt(int index, int64_t devUniqueID);
    // The missed-call mark of every record of the device, or of all.
    void SetMissed(int64_t devUniqueID, const QString &strMissed);
    void ClearAllMissed();

    // The shown devices: the records of the ids that the server core gives a
    // number (written into the record; a later device with the same number
    // replaces the earlier one), then those of the checked types (all when
    // none, or -1, is checked) and of the status (0: every status).
    void RebuildShown(const std::set<int64_t> &setDevIds,
                      Corvex::CVideoIntercomServerCore *pServerCore);
    void FilterShown(const QList<QVariant> &checkedTypes, int iStatus);
    int ShownCount() const { return m_mapShownDevices.size(); }

    // Page iPage (from 1) of iPerPage shown devices; empty for a page or
    // size below 1 or a page beyond the last.
    QVector<PannelDeviceInfo> PageDevices(int iPerPage, int iPage);
    // The same, kept as the page shown.
    const QVector<PannelDeviceInfo> &ShowPage(int iPerPage, int iPage);
    const QVector<PannelDeviceInfo> &ShownPage() const { return m_vecPageDevices; }

private:
    Q_DISABLE_COPY(DeviceFilterPager)

    void RebuildIndex();

    QVector<PannelDeviceInfo> m_vecAllDevices;
    QMultiHash<int64_t, int> m_hashDeviceIndex; // device id to its places in m_vecAllDevices
    QMap<QString, PannelDeviceInfo> m_mapShownDevices;
    QStringList m_listShownKeys; // the SIP numbers in page order, while m_bShownKeysSorted
    bool m_bShownKeysSorted = false;
    QVector<PannelDeviceInfo> m_vecPageDevices;
};
