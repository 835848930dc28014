#pragma once

#include <KvGUI/KvTableView.h>

class QStandardItemModel;

// The common body of the page's two event tables: three columns (time,
// device name, event detail), the newest row on top and at most 100 rows.
// The tables themselves differ only in their class, which gives their
// header texts their translation context.
class CEventTableView : public KvGUI::KvTableView
{
    Q_OBJECT

public:
    enum { MaxRows = 100 };

    ~CEventTableView() override;

    // Adds one row at the top; the oldest row leaves beyond MaxRows.
    void AddEventInfo(const QString &strTime, const QString &strName, const QString &strDetail);
    // Base widths 280, 300 and 250, each with an equal share of the width
    // beyond 850 pixels.
    void AdjustColumnWidths();

    QStandardItemModel *eventModel() const { return m_pModel; }

protected:
    explicit CEventTableView(QWidget *parent);
    void setHeaderTexts(const QString &strTime, const QString &strName, const QString &strDetail);
    void resizeEvent(QResizeEvent *event) override;

private:
    QStandardItemModel *m_pModel = nullptr; // owned as a child
};
