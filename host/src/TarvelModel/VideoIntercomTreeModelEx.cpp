#include <TarvelModel/VideoIntercomTreeModelEx.h>

namespace TarvelModel {

VideoIntercomTreeModelEx::VideoIntercomTreeModelEx(TarvelLogic::IDeviceManager *deviceManager,
                                                   VIParkDataManagerEx *parkData, int mode,
                                                   QObject *parent)
    : QStandardItemModel(parent)
    , m_pDeviceManager(deviceManager)
    , m_pParkData(parkData)
    , m_mode(mode)
{
    setColumnCount(1);
    Reload();
}

VideoIntercomTreeModelEx::~VideoIntercomTreeModelEx() = default;

void VideoIntercomTreeModelEx::SetVideoIntercomServerCore(Corvex::CVideoIntercomServerCore *core)
{
    m_pServerCore = core;
}

void VideoIntercomTreeModelEx::EnableOnlyZelkCheck(bool enable)
{
    m_onlyZelkCheck = enable;
}

void VideoIntercomTreeModelEx::Reload()
{
    removeRows(0, rowCount());
}

} // namespace TarvelModel
