#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QHBoxLayout;

// The host's pager: the number of entries, a page-size choice, first, previous,
// a row of page numbers, next and last, and a go-to field. The operator's
// choices are announced through the signals; the setters announce nothing.
class QPageComponent : public QWidget
{
    Q_OBJECT

public:
    explicit QPageComponent(QWidget *parent = nullptr);
    ~QPageComponent() override;

    // The number of entries paged; the current page is kept inside the new range.
    void SetCount(int count);
    // Pages count from 1; a page outside 1..GetPageCount() is clamped.
    void SetCurPage(int page);
    void SetGoToEmpty();

    int GetCurPage() const { return m_curPage; }
    int GetNumPerPage() const { return m_perPage; }
    int GetCount() const { return m_count; }
    int GetPageCount() const;

signals:
    // The operator chose another page size; the pager is back on page 1.
    void SignalOnPerPage(int perPage);
    // The operator moved to this page.
    void SignalOnPage(int page);

private slots:
    void onPerPageChanged(int index);
    void onGoTo();

private:
    void goToPage(int page);
    void refresh();

    int m_count = 0;
    int m_perPage;
    int m_curPage = 1;
    QLabel *m_total;
    QComboBox *m_perPageBox;
    QPushButton *m_first;
    QPushButton *m_prev;
    QWidget *m_numbers;
    QHBoxLayout *m_numbersLayout;
    QPushButton *m_next;
    QPushButton *m_last;
    QLineEdit *m_goTo;
    QPushButton *m_goButton;
};
