#pragma once

#include <KvGUI/KvSingleton.h>

#include <QString>

namespace KvGUI {

// The host's notifier: short messages shown to the operator in the host
// window's notification area.
class KvMessageNotify
{
public:
    void AddTextNotification(const QString &text);
    void AddPictureNotification(const QString &title, const QString &text);
    void AddRecordNotification(const QString &title, const QString &text);
    void AddFileNotification(const QString &title, const QString &text);

private:
    friend class KvSingleton<KvMessageNotify>;
    KvMessageNotify() = default;
};

template <> KvMessageNotify *KvSingleton<KvMessageNotify>::Instance();

} // namespace KvGUI
