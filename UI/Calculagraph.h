#pragma once

#include <system/ThreadTimer.h>

#include <QWidget>
#include <cstdint>
#include <memory>

#include "TalkTimeSpan.h"

class Ui_Calculagraph;

// The talk-duration clock laid over the talk window's video: "Talking" and the
// whole seconds since the talk was established, counted on a host thread timer.
class Calculagraph : public QWidget
{
    Q_OBJECT

public:
    explicit Calculagraph(QWidget *parent = nullptr);
    ~Calculagraph() override;

    void Start();
    void Stop();
    int64_t GetElapsedSeconds() const;
    TalkTimeSpan GetElapsedTime() const; // kept with the clock; nothing calls it

private slots:
    void onTimeout();

private:
    std::unique_ptr<Ui_Calculagraph> ui;
    ThreadTimer m_threadTimer;
    int64_t m_iElapsedSeconds = 0;
    bool m_bRunning = false;
};
