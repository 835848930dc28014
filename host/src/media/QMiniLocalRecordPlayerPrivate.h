#pragma once

#include <media/QMiniLocalRecordPlayer.h>

#include "media/LocalRecordFormat.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>

class QLabel;
class QSlider;
class QToolButton;

class QMiniLocalRecordPlayerPrivate
{
public:
    explicit QMiniLocalRecordPlayerPrivate(QMiniLocalRecordPlayer *q);

    static QMiniLocalRecordPlayerPrivate *get(const QMiniLocalRecordPlayer *player)
    {
        return player->d.get();
    }

    void tick();
    void showFrame(int index);
    void setPaused(bool paused);
    void seek(int index);
    void updateControls();
    quint32 durationMs() const;

    QMiniLocalRecordPlayer *q;
    QString path;
    QString param;
    LocalRecordFormat::Recording recording;
    bool loaded = false;
    bool playing = false; // opened and not closed (paused counts as playing)
    bool paused = false;
    bool finished = false;
    bool sound = false;
    unsigned int volume = 50;
    QColor frameColor = QColor(69, 69, 69);
    int current = -1;
    int framesShown = 0;
    QImage picture;
    QTimer timer;
    QElapsedTimer clock;
    quint32 clockOffsetMs = 0;

    QWidget *bar = nullptr;
    QToolButton *playButton = nullptr;
    QSlider *position = nullptr;
    QLabel *timeLabel = nullptr;
    QLabel *soundLabel = nullptr;
};
