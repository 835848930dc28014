#pragma once

#include <QStandardItemModel>
#include <QTimer>

namespace TarvelLogic {
class IDeviceManager;
}
namespace Corvex {
class CVideoIntercomServerCore;
}

namespace TarvelModel {

class VIParkDataManagerEx;

// The host's device tree model: the site's buildings (node types 256, 257
// and 258 for levels 0, 1 and 2) with the intercom devices (node type 2)
// under the level that holds them.
class VideoIntercomTreeModelEx : public QStandardItemModel
{
    Q_OBJECT

public:
    enum Role {
        NodeIdRole = 1057,     // int64: building id, or the device id of a device
        NodeTypeRole = 1058,   // int: NodeType
        DeviceKindRole = 1059, // int: the device's Corvex::EM_SIPDEV_TYPE
        OnlineRole = 1060      // bool: a device node's online state when last built
    };
    enum NodeType { DeviceNode = 2, Level0Node = 256, Level1Node = 257, Level2Node = 258 };

    VideoIntercomTreeModelEx(TarvelLogic::IDeviceManager *deviceManager,
                             VIParkDataManagerEx *parkData, int mode, QObject *parent = nullptr);
    ~VideoIntercomTreeModelEx() override;

    // The server core whose SIP numbers the device rows' tooltips show.
    void SetVideoIntercomServerCore(Corvex::CVideoIntercomServerCore *core);
    // Only door stations get a check box.
    void EnableOnlyZelkCheck(bool enable);
    bool IsOnlyZelkCheck() const { return m_onlyZelkCheck; }

    // Builds the tree anew from the park data and the device manager.
    // Announces SignalInsertNewData when devices were added since the last
    // build, and SignalFilterChanged when what the tree shows changed.
    void Reload();

signals:
    // What the tree shows has changed (devices added, removed or renamed).
    void SignalFilterChanged();
    // New devices were added to the tree.
    void SignalInsertNewData();

private:
    void refreshOnlineStates();
    void showOnline(QStandardItem *device, bool online);
    QString deviceToolTip(const QStandardItem *device, bool online) const;

    TarvelLogic::IDeviceManager *m_pDeviceManager;
    VIParkDataManagerEx *m_pParkData;
    int m_mode;
    Corvex::CVideoIntercomServerCore *m_pServerCore = nullptr;
    bool m_onlyZelkCheck = false;
    bool m_built = false;
    QTimer m_onlineTimer{this}; // "onlineTimer", a child so that a test can tick it
};

} // namespace TarvelModel
