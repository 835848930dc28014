#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QVector>

#include <cstdint>
#include <memory>

class QPushButton;

namespace Ui {
class CQuickDialPadDialog;
}

// The dial pad beside the incoming-call popup: a page that types a SIP number
// on a 38-key keyboard, and a page listing the newest missed calls. It only
// asks for calls (sgnVIClickedForNum, sgnVIClicked); the page places them.
class CQuickDialPadDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CQuickDialPadDialog(QWidget *parent = nullptr);
    ~CQuickDialPadDialog() override;

    // A new row at the top, made current; the list keeps the newest 100.
    void AddMissedItem(const QString &first, const QString &second, int64_t devUniqueID);
    void RemoveMissedItems(int64_t devUniqueID);
    bool IsMissedListEmpty() const;
    void ShowMissedPage(bool missed);

signals:
    void sgnVIClickedForNum(QString qstrDevNum);
    void sgnVIClicked(int64_t iDevUniqueID);

public slots:
    void OnKeyboardClick();
    void OnBtnOK();

private:
    void Backspace();
    void CreateKeyboard();
    void TakeMissedRow(int row);
    void OnRowCallBack(int64_t devUniqueID);

    std::unique_ptr<Ui::CQuickDialPadDialog> ui;
    QVector<QPushButton *> m_vecKeys;
    // A call-back click may run a nested event loop (the page places the call
    // inside it); rows taken out meanwhile wait here until it has returned.
    int m_iRowClicksInProgress = 0;
    QVector<QPointer<QWidget>> m_vecTakenRows;
};
