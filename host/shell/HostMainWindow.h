#pragma once

#include <QMainWindow>
#include <QPointer>

class CallHistoryWindow;
class ElidedLabel;
class QTimer;
class QToolButton;
class QVBoxLayout;

// The host window: a header with the host's page tabs, the page area, and a
// strip with the newest notifications.
class HostMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit HostMainWindow(QWidget *parent = nullptr);

    // Embeds the page under its tab; the window becomes its parent at once.
    void addPage(const QString &title, const QString &description, const QString &iconPath,
                 QWidget *page);
    // Shows a notification in the strip (any thread).
    void showNotification(const QString &title, const QString &text);
    // Shows what the operator just simulated, next to the notifications.
    void showSimulation(const QString &text);
    // Shows a start-up failure in place of the page.
    void showError(const QString &text);

protected:
    // Host messages from the module (QCommon::QtSendMessage).
    void customEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setNotification(const QString &line);
    void showCallHistory();

    QWidget *m_pTabs = nullptr;
    QVBoxLayout *m_pPageArea = nullptr;
    ElidedLabel *m_pNotification = nullptr;
    ElidedLabel *m_pSimulation = nullptr;
    QTimer *m_pNotificationTimer = nullptr;
    QPointer<CallHistoryWindow> m_pCallHistory;
    bool m_bGrowing = false; // the window's own resize back to its minimum is under way
};
