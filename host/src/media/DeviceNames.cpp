#include "media/QRealPlayCtrlPrivate.h"

QString hostDeviceName(qint64 deviceId)
{
    Q_UNUSED(deviceId);
    return QString();
}
