#include <KvGUI/KvBaseView.h>
#include <KvGUI/KvComboBox.h>
#include <KvGUI/KvMenu.h>
#include <KvGUI/KvTableView.h>

#include <QHeaderView>
#include <QListView>
#include <QStyledItemDelegate>

namespace KvGUI {

KvBaseView::KvBaseView(QWidget *parent) : QTreeView(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    setFrameShape(QFrame::NoFrame);
    header()->setDefaultAlignment(Qt::AlignCenter);
    header()->setHighlightSections(false);
    header()->setStretchLastSection(true);
    // A header text wider than its column ends in an ellipsis, not cut at both ends.
    header()->setTextElideMode(Qt::ElideRight);
}

KvBaseView::~KvBaseView() = default;

void KvBaseView::setModel(QAbstractItemModel *model)
{
    QTreeView::setModel(model);
}

void KvBaseView::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
}

KvTableView::KvTableView(QWidget *parent) : KvBaseView(parent)
{
    // Sorting follows a header click; until then the model's order stands.
    header()->setSortIndicatorShown(false);
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int section) {
        QHeaderView *h = header();
        if (!model())
            return;
        // Once the indicator shows, the header turns it round by itself on
        // each click; the first click sorts ascending.
        if (!h->isSortIndicatorShown()) {
            h->setSortIndicatorShown(true);
            h->setSortIndicator(section, Qt::AscendingOrder);
        }
        model()->sort(h->sortIndicatorSection(), h->sortIndicatorOrder());
    });
}

KvTableView::~KvTableView() = default;

void KvTableView::setModel(QAbstractItemModel *model)
{
    header()->setSortIndicatorShown(false);
    KvBaseView::setModel(model);
}

KvComboBox::KvComboBox(QWidget *parent) : QComboBox(parent)
{
    // A styled delegate lets the module's style sheet reach the popup rows.
    setItemDelegate(new QStyledItemDelegate(this));
}

KvComboBox::~KvComboBox() = default;

KvMenu::KvMenu(QWidget *parent) : QMenu(parent) {}

KvMenu::~KvMenu() = default;

} // namespace KvGUI
