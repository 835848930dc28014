#pragma once

#include <QByteArray>
#include <QEvent>

// A sub-window that a module hands the host so the host can restore it.
class QRecoverSubWndBase
{
public:
    QRecoverSubWndBase(int nWndValue, int nModuleIndex, const QByteArray &name, bool bVisible);
    virtual ~QRecoverSubWndBase();

    int GetWndValue() const { return m_nWndValue; }
    int GetModuleIndex() const { return m_nModuleIndex; }
    QByteArray GetName() const { return m_name; }
    bool IsVisible() const { return m_bVisible; }

private:
    int m_nWndValue;
    int m_nModuleIndex;
    QByteArray m_name;
    bool m_bVisible;
};

// The host's window-recovery event, sent to a module's page. With command
// RecoverCommand the page may answer by storing a new QRecoverSubWndBase
// through m_ppAnswer; the host owns it from then on.
class RecoverSubWndEvent : public QEvent
{
public:
    static constexpr int EventType = 1001;
    static constexpr int RecoverCommand = 106;

    RecoverSubWndEvent(int nCommand, int nWndValue, QRecoverSubWndBase **ppAnswer)
        : QEvent(static_cast<QEvent::Type>(EventType))
        , m_nCommand(nCommand)
        , m_nWndValue(nWndValue)
        , m_ppAnswer(ppAnswer)
    {
    }

    int m_nCommand;
    int m_nReserved = 0;
    int m_nWndValue;
    QRecoverSubWndBase **m_ppAnswer;
};
