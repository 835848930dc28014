#pragma once

#include <QMap>
#include <QMutex>
#include <QSet>

class QRealPlayCtrl;
class QMiniLocalRecordPlayer;

// Shared state of the media widgets for the control API: scripted failures
// and the widgets that exist.
namespace MediaState {

// Operations that can be made to fail, by name ("OpenVideo", "Capture", ...).
// A failing operation returns the scripted code (false for Capture).
int failureFor(const char *operation);
void setFailure(const QString &operation, int code);
void clearFailures();

int firstFrameDelayMs();
void setFirstFrameDelayMs(int ms);

// Time between two pictures of an open video (at least 1 ms).
int frameIntervalMs();
void setFrameIntervalMs(int ms);

// Time between two microphone frames; 0 delivers them without a pause.
int microphoneFrameMs();
void setMicrophoneFrameMs(int ms);

void addWidget(QRealPlayCtrl *widget);
void removeWidget(QRealPlayCtrl *widget);
QList<QRealPlayCtrl *> widgets();

void addPlayer(QMiniLocalRecordPlayer *player);
void removePlayer(QMiniLocalRecordPlayer *player);
QList<QMiniLocalRecordPlayer *> players();

void reset();

} // namespace MediaState
