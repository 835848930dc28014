#pragma once

#include <QDialog>

class QLabel;
class QTableWidget;

// The host's own call history: the call records stored in the host
// database, newest first. The host opens it for the module's history
// request (main-frame message 50).
class CallHistoryWindow : public QDialog
{
    Q_OBJECT

public:
    explicit CallHistoryWindow(QWidget *parent = nullptr);

    // Reads the records anew.
    void refresh();

private:
    QTableWidget *m_pTable = nullptr;
    QLabel *m_pCount = nullptr;
};
