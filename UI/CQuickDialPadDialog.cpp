/*
 * Builds a keyboard whose clicks append to a read-only line edit, and a list of rows with
 * call-back buttons, and reports the user's requests as signals. Key texts travel in the tooltips:
 * CreateKeyboard stores them and OnKeyboardClick reads them back. A row's button leads to
 * OnRowCallBack, which emits the request and then removes the device's rows through
 * RemoveMissedItems and TakeMissedRow. The click counter and the list of taken rows decide when a
 * removed row's widget may be deleted.
 */
#include "CQuickDialPadDialog.h"

#include "CMissItem.h"
#include "ui_CQuickDialPadDialog.h"

#include <KvGUI/KvSkin.h>
#include <UICommonMdl/CommonFun.h>

#include <QCoreApplication>
#include <QGridLayout>
#include <QListWidgetItem>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// What each key types, in key order; the key's image number is its index + 1.
const char *const kKeyTexts[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "Q", "W", "E",
                                 "R", "T", "Y", "U", "I", "O", "P", "A", "S", "D", "F", "G", "H",
                                 "J", "K", "L", "-", "Z", "X", "C", "V", "B", "N", "M", "#"};
constexpr int kKeyCount = int(sizeof(kKeyTexts) / sizeof(kKeyTexts[0]));
// The first 20 keys fill two rows of ten, the remaining 18 two rows of nine.
constexpr int kFirstGridKeys = 20;
constexpr int kFirstGridColumns = 10;
constexpr int kSecondGridColumns = 9;
constexpr int kMaxMissedRows = 100;

// The key images come in two colour sets only, whatever the skin is called.
QString KeyImageFolder()
{
    return KvGUI::GetSkinVersion().contains(QLatin1String("White"), Qt::CaseInsensitive)
               ? QStringLiteral("White")
               : QStringLiteral("DustyBlue");
}

QString KeyStyleSheet(int imageNumber, const QString &folder)
{
    const QString number = QString::number(imageNumber);
    // The two-argument arg() puts number in %1 and folder in %2 in a single pass, whichever comes
    // first in the text.
    return QStringLiteral("QPushButton{background:transparent;border:none;background-image: "
                          "url(./Skin/%2/Kestrava/keyboard_%1_n.png) ;}")
               .arg(number, folder) +
           QStringLiteral("QPushButton:pressed,QPushButton:hover{background:transparent;border:"
                          "none;background-image: url(./Skin/%2/Kestrava/keyboard_%1_p.png) ;}")
               .arg(number, folder);
}

} // namespace

CQuickDialPadDialog::CQuickDialPadDialog(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::CQuickDialPadDialog>())
{
    ui->setupUi(this);
    UICommonMdl::CommonFun::SetStyleSheet(this, QString(), QString(), QStringLiteral("Kestrava"));

    ui->pushButtonDial->setCheckable(true);
    ui->pushButtonMissCall->setCheckable(true);
    for (QPushButton *button : {ui->pushButtonDial, ui->pushButtonMissCall, ui->pushButtonClose,
                                ui->pushButtonDel, ui->pushButtonOK}) {
        button->setFocusPolicy(Qt::NoFocus);
    }
    // The dialog opens on the dial page, so this button starts checked and the missed-call page is
    // hidden below.
    ui->pushButtonDial->setChecked(true);

    // Both captions are looked up in the "QObject" translation context, not in this class's own,
    // so their translations must stay under that name.
    ui->pushButtonDial->setText(QCoreApplication::translate("QObject", "Dial"));
    ui->pushButtonMissCall->setText(
        QCoreApplication::translate("QObject", "Missed video intercom"));

    CreateKeyboard();

    ui->lineEdit->setReadOnly(true);
    ui->widgetMissCall->hide();

    setFixedSize(300, 376);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);

    connect(ui->pushButtonOK, &QPushButton::clicked, this, &CQuickDialPadDialog::OnBtnOK);
    // Close only hides: the popup keeps the dial pad and its contents.
    connect(ui->pushButtonClose, &QPushButton::clicked, this, &QDialog::close);
    // The button is its own context object, so the connection ends with it; the lambda runs inside
    // the click.
    connect(
        ui->pushButtonDel, &QPushButton::clicked, ui->pushButtonDel, [this]() { Backspace(); },
        Qt::DirectConnection);
    connect(
        ui->pushButtonDial, &QPushButton::clicked, ui->pushButtonDial,
        [this]() { ShowMissedPage(false); }, Qt::DirectConnection);
    connect(
        ui->pushButtonMissCall, &QPushButton::clicked, ui->pushButtonMissCall,
        [this]() { ShowMissedPage(true); }, Qt::DirectConnection);
}

CQuickDialPadDialog::~CQuickDialPadDialog()
{
    // The keys are also children of widgetKeyboard. Deleting them here, before the base destructor
    // deletes the child widgets, takes them off their parent, so none is deleted twice.
    qDeleteAll(m_vecKeys);
    m_vecKeys.clear();
}

void CQuickDialPadDialog::CreateKeyboard()
{
    auto *firstGrid = new QGridLayout;
    auto *secondGrid = new QGridLayout;
    auto *box = new QVBoxLayout;
    // The casts give the braced list a single element type, without which the loop could not
    // deduce it.
    for (QLayout *layout : {static_cast<QLayout *>(firstGrid), static_cast<QLayout *>(secondGrid),
                            static_cast<QLayout *>(box)}) {
        layout->setSpacing(1);
        layout->setContentsMargins(0, 0, 0, 0);
    }

    const QString folder = KeyImageFolder();
    m_vecKeys.reserve(kKeyCount);
    for (int index = 0; index < kKeyCount; ++index) {
        auto *key = new QPushButton(QString(), ui->widgetKeyboard);
        key->setFocusPolicy(Qt::NoFocus);
        key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The tooltip is the key's value and not just a hint: OnKeyboardClick appends it, so
        // changing or translating it would change what is typed.
        key->setToolTip(QString::fromLatin1(kKeyTexts[index]));
        key->setStyleSheet(KeyStyleSheet(index + 1, folder));
        // Queued: each key's text is appended on a later pass, in click order.
        connect(key, &QPushButton::clicked, this, &CQuickDialPadDialog::OnKeyboardClick,
                Qt::QueuedConnection);
        // Index 13 ("R") lands in row 1, column 3 of the first grid. Index 30 ("Z") gives second =
        // 10, hence row 1, column 1 of the second grid.
        if (index < kFirstGridKeys) {
            firstGrid->addWidget(key, index / kFirstGridColumns, index % kFirstGridColumns);
        } else {
            const int second = index - kFirstGridKeys;
            secondGrid->addWidget(key, second / kSecondGridColumns, second % kSecondGridColumns);
        }
        m_vecKeys.append(key);
    }
    // The grids become children of box, and setLayout hands box to the widget, which then owns all
    // three.
    box->addLayout(firstGrid);
    box->addLayout(secondGrid);
    ui->widgetKeyboard->setLayout(box);
}

void CQuickDialPadDialog::AddMissedItem(const QString &first, const QString &second,
                                        int64_t devUniqueID)
{
    // Held here until setItemWidget takes the row over at release().
    auto row = std::make_unique<CMissItem>();
    row->SetItemInfo(first, second, devUniqueID);
    connect(
        row.get(), &CMissItem::sgnVIClicked, row.get(), [this](int64_t id) { OnRowCallBack(id); },
        Qt::DirectConnection);

    auto *item = new QListWidgetItem;
    // A list does not measure item widgets, so the height must be given through the hint.
    item->setSizeHint(QSize(0, row->minimumHeight()));
    ui->listWidget->insertItem(0, item); // the list owns the item from here
    // Must follow insertItem: a widget can be set only for an item that is already in the list.
    ui->listWidget->setItemWidget(item, row.release());
    ui->listWidget->setCurrentItem(item);

    while (ui->listWidget->count() > kMaxMissedRows)
        TakeMissedRow(ui->listWidget->count() - 1);
}

void CQuickDialPadDialog::RemoveMissedItems(int64_t devUniqueID)
{
    // Goes from the last row up, so that a removal does not shift the rows still to be visited.
    for (int row = ui->listWidget->count() - 1; row >= 0; --row) {
        auto *missItem =
            qobject_cast<CMissItem *>(ui->listWidget->itemWidget(ui->listWidget->item(row)));
        if (!missItem)
            continue;
        QString first;
        QString second;
        int64_t id = 0;
        missItem->GetItemInfo(first, second, id);
        if (id == devUniqueID)
            TakeMissedRow(row);
    }
}

// A call-back click asks for the call first and then drops every row of that
// device.
void CQuickDialPadDialog::OnRowCallBack(int64_t devUniqueID)
{
    // A receiver of the signal may destroy this dialog; the guard shows it, and no member is
    // touched afterwards.
    const QPointer<CQuickDialPadDialog> self(this);
    ++m_iRowClicksInProgress;
    emit sgnVIClicked(devUniqueID);
    if (!self)
        return;
    // Counted down before the removal, so that for the outermost click TakeMissedRow schedules the
    // widgets itself instead of keeping them.
    --m_iRowClicksInProgress;
    RemoveMissedItems(devUniqueID);
    // A click nested in another one leaves the count at 1 and returns here; the outer click brings
    // it to 0 and releases the kept widgets.
    if (m_iRowClicksInProgress > 0)
        return;
    // Posted from the click itself: they go once it has returned.
    for (const QPointer<QWidget> &rowWidget : qAsConst(m_vecTakenRows)) {
        if (rowWidget)
            rowWidget->deleteLater();
    }
    m_vecTakenRows.clear();
}

// The row leaves the list at once; its widget goes on a later pass, because
// this may run inside the click of that very widget's call-back button. While
// a click runs a nested event loop, a later pass would still be inside it: the
// widget then waits for the click to return.
void CQuickDialPadDialog::TakeMissedRow(int row)
{
    // Fetched before takeItem, while the item still leads to its widget; the guard turns null if
    // the widget is deleted along the way.
    QPointer<QWidget> rowWidget = ui->listWidget->itemWidget(ui->listWidget->item(row));
    delete ui->listWidget->takeItem(row); // the list posts the widget's deletion
    if (!rowWidget)
        return;
    // The widget may outlive its row for a while; hidden, it can be neither seen nor clicked.
    rowWidget->hide();
    if (m_iRowClicksInProgress > 0) {
        // Withdraws the deletion just posted; OnRowCallBack posts it anew when the outermost click
        // ends.
        QCoreApplication::removePostedEvents(rowWidget, QEvent::DeferredDelete);
        m_vecTakenRows.append(rowWidget);
    } else {
        rowWidget->deleteLater();
    }
}

bool CQuickDialPadDialog::IsMissedListEmpty() const
{
    return ui->listWidget->count() == 0;
}

void CQuickDialPadDialog::ShowMissedPage(bool missed)
{
    ui->widgetDial->setVisible(!missed);
    ui->widgetMissCall->setVisible(missed);
    // A click has already toggled the checkable button, so both states are set here: clicking the
    // current page's button leaves it checked.
    ui->pushButtonDial->setChecked(!missed);
    ui->pushButtonMissCall->setChecked(missed);
}

void CQuickDialPadDialog::OnKeyboardClick()
{
    // Works only when reached through a key's signal; a plain call has no sender and does nothing.
    auto *key = qobject_cast<QPushButton *>(sender());
    if (!key)
        return;
    ui->lineEdit->setText(ui->lineEdit->text() + key->toolTip());
}

void CQuickDialPadDialog::OnBtnOK()
{
    // The text goes out as it stands, possibly empty, and stays in the field.
    emit sgnVIClickedForNum(ui->lineEdit->text());
}

void CQuickDialPadDialog::Backspace()
{
    QString text = ui->lineEdit->text();
    if (text.isEmpty())
        return;
    text.chop(1);
    ui->lineEdit->setText(text);
}
