#include "Calculagraph.h"

#include <UICommonMdl/CommonFun.h>

#include "ModuleKey.h"
#include "ui_Calculagraph.h"

Calculagraph::Calculagraph(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui_Calculagraph>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("Calculagraph"));
    UICommonMdl::CommonFun::SetStyleSheet(this, QString(), QString(),
                                          QString::fromLatin1(Kestrava::kModuleKey));
    // The destructor waits for the timer's thread without limit, so that no
    // tick can reach a clock that is gone.
    m_threadTimer.SetExitWaitTime(0xFFFFFFFFUL);
    // Ticks come from the timer's own thread and arrive queued on ours.
    connect(&m_threadTimer, &ThreadTimer::SignalThreadRun, this, &Calculagraph::onTimeout);
    m_threadTimer.InitTmer(1000);
}

Calculagraph::~Calculagraph()
{
    if (m_bRunning) {
        m_threadTimer.Stop();
        m_bRunning = false;
    }
    m_threadTimer.ExitTimer();
}

void Calculagraph::Start()
{
    m_threadTimer.Start();
    m_bRunning = true;
}

void Calculagraph::Stop()
{
    if (!m_bRunning)
        return;
    m_threadTimer.Stop();
    m_bRunning = false;
}

int64_t Calculagraph::GetElapsedSeconds() const
{
    return m_iElapsedSeconds;
}

TalkTimeSpan Calculagraph::GetElapsedTime() const
{
    return MakeTalkTimeSpan(m_iElapsedSeconds);
}

void Calculagraph::onTimeout()
{
    ++m_iElapsedSeconds;
    ui->labelTimeElapsed->setText(FormatTalkTime(MakeTalkTimeSpan(m_iElapsedSeconds)));
}
