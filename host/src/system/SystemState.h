#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>

#include "SystemControl.h"

// What the system services record and what control scripts, shared between
// the services and the control API. Guarded by `lock`.
namespace SystemState {

struct State
{
    QMutex lock;
    QList<KestravaControl::SentHostMessage> messages;
    QHash<int64_t, int> utcOffsets;
    bool userLoggedIn = true;
    int64_t userId = 1;
    QString userName = QStringLiteral("admin");
    uint64_t userRights = ~uint64_t(0);
    QList<KestravaControl::ResourceRequest> resources;
    QHash<int, bool> refusedKinds;
    QList<KestravaControl::WidgetVisibilityRequest> visibility;
    QByteArray accountKey;
};

State &state();
void reset();

// The account key of the host settings file (16 bytes).
QByteArray accountKey();

} // namespace SystemState
