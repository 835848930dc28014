#include "media/MediaState.h"

#include <QMutexLocker>

namespace MediaState {

namespace {

constexpr int kDefaultFrameIntervalMs = 100; // 10 pictures a second

struct State
{
    QMutex lock;
    QMap<QString, int> failures;
    int firstFrameDelayMs = 60;
    int frameIntervalMs = kDefaultFrameIntervalMs;
    int microphoneFrameMs = 20;
    QList<QRealPlayCtrl *> widgets;
    QList<QMiniLocalRecordPlayer *> players;
};

State &state()
{
    static State s;
    return s;
}

} // namespace

int failureFor(const char *operation)
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    return s.failures.value(QLatin1String(operation), 0);
}

void setFailure(const QString &operation, int code)
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    if (code == 0)
        s.failures.remove(operation);
    else
        s.failures.insert(operation, code);
}

void clearFailures()
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    s.failures.clear();
}

int firstFrameDelayMs()
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    return s.firstFrameDelayMs;
}

void setFirstFrameDelayMs(int ms)
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    s.firstFrameDelayMs = qMax(0, ms);
}

int frameIntervalMs()
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    return s.frameIntervalMs;
}

void setFrameIntervalMs(int ms)
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    s.frameIntervalMs = qMax(1, ms);
}

int microphoneFrameMs()
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    return s.microphoneFrameMs;
}

void setMicrophoneFrameMs(int ms)
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    s.microphoneFrameMs = qMax(0, ms);
}

void addWidget(QRealPlayCtrl *widget)
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    s.widgets.append(widget);
}

void removeWidget(QRealPlayCtrl *widget)
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    s.widgets.removeAll(widget);
}

QList<QRealPlayCtrl *> widgets()
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    return s.widgets;
}

void addPlayer(QMiniLocalRecordPlayer *player)
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    s.players.append(player);
}

void removePlayer(QMiniLocalRecordPlayer *player)
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    s.players.removeAll(player);
}

QList<QMiniLocalRecordPlayer *> players()
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    return s.players;
}

void reset()
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    s.failures.clear();
    s.firstFrameDelayMs = 60;
    s.frameIntervalMs = kDefaultFrameIntervalMs;
    s.microphoneFrameMs = 20;
}

} // namespace MediaState
