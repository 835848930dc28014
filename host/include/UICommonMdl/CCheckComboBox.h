#pragma once

#include <QComboBox>
#include <QList>
#include <QVariant>

class QFrame;
class QListView;
class QStandardItem;
class QStandardItemModel;

namespace UICommonMdl {

// A combo box whose popup is a list of checkable items, each with a data
// value and an item type (1 the select-all item, 0 an ordinary one).
//
// The checkable items live in a model of their own, apart from the combo
// box's item list: callers may clear() the box and insert the one item whose
// text the closed box shows, and the check states stay. While not every item
// is checked the closed box shows the checked items' texts instead.
class CCheckComboBox : public QComboBox
{
    Q_OBJECT

public:
    enum ItemType { NormalItem = 0, SelectAllItem = 1 };

    explicit CCheckComboBox(QWidget *parent = nullptr);
    ~CCheckComboBox() override;

    void AppendItem(const QString &text, int data, int itemType, bool checked = false);
    void SetPopupViewMinimumHeight(int height);
    // Checks or unchecks every item, the select-all item included. Emits nothing.
    void SetAllCheckState(bool checked);
    // The data values of the checked items in list order (the select-all
    // item's value included when it is checked).
    QList<QVariant> GetAllCheckedData() const;

    void showPopup() override;
    void hidePopup() override;

signals:
    // Every item has been checked, by the select-all item or one by one.
    void SgnHadSelectAllItem();
    // The operator toggled the item with this text (the select-all item too).
    void SignalItemClicked(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void toggleRow(int row);
    void syncSelectAllItem();
    bool allChecked() const;
    QString checkedText() const;

    QStandardItemModel *m_checkModel;
    QFrame *m_popup;
    QListView *m_view;
    int m_popupMinHeight = 0;
};

} // namespace UICommonMdl
