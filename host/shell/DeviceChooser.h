#pragma once

#include <QDialog>
#include <QStringList>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListView;
class QSortFilterProxyModel;
class QStringListModel;

// Picks one device of a long list: the operator types part of a name or a
// number (several words narrow further, in any letter case) and chooses a
// row of what is left with a double click, Enter or OK.
class DeviceChooser : public QDialog
{
    Q_OBJECT

public:
    DeviceChooser(const QString &title, const QStringList &labels, QWidget *parent);

    // What the operator typed into the filter box.
    void setFilter(const QString &text);
    QStringList shownLabels() const;
    // The index in the given labels of the row chosen with OK, -1 before.
    int chosen() const { return m_chosen; }

    void accept() override;

signals:
    void deviceChosen(int index);

private:
    void applyFilter(const QString &text);
    void showFilterResult();

    QStringListModel *m_pLabels = nullptr;
    QSortFilterProxyModel *m_pShown = nullptr;
    QLineEdit *m_pFilter = nullptr;
    QLabel *m_pCount = nullptr;
    QListView *m_pList = nullptr;
    QDialogButtonBox *m_pButtons = nullptr;
    int m_chosen = -1;
};
