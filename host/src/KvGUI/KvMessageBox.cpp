#include <KvGUI/KvMessageBox.h>

#include <KvGUI/KvDialog.h>

#include "KvGUI/HostTheme.h"
#include "KvGUI/MessageBoxState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMutexLocker>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace MessageBoxState {

State &state()
{
    static State s;
    return s;
}

void reset()
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    s.interactive = false;
    s.answers.clear();
    s.shown.clear();
}

} // namespace MessageBoxState

namespace KvGUI {

namespace {

// Without an operator a question is not confirmed: the safe answer is the
// cancel button when the box has one, else its first button.
int defaultAnswer(int buttons)
{
    if (buttons & KvMessageBox::Cancel)
        return KvMessageBox::Cancel;
    if (buttons & KvMessageBox::Acknowledge)
        return KvMessageBox::Acknowledge;
    if (buttons & KvMessageBox::Confirm)
        return KvMessageBox::Confirm;
    return KvMessageBox::Cancel;
}

// A round mark in the skin's accent colour: "?" for a question, "i" for a prompt.
QPixmap messageIcon(const HostTheme &theme, bool question)
{
    QPixmap pixmap(36, 36);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(question ? theme.accent : QColor(0xf0, 0x9a, 0x36));
    p.drawEllipse(QRectF(2, 2, 32, 32));
    QFont font = p.font();
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 2, 32, 32), Qt::AlignCenter,
               question ? QStringLiteral("?") : QStringLiteral("i"));
    return pixmap;
}

int runBox(QWidget *parent, const QString &title, const QString &text, int buttons)
{
    // On the heap and watched: the parent may be destroyed while the box is
    // open, and the box with it; the answer given so far stands.
    const QPointer<KvDialog> box = new KvDialog(parent, 1);
    box->SetTitle(title);
    box->setObjectName(QStringLiteral("KvMessageBox"));
    const HostTheme theme = HostTheme::current();
    QWidget *central = box->GetCentralWidget();
    central->setStyleSheet(theme.css(
        QStringLiteral("QLabel#kvMessageText { color: @text; font-size: 13px; }"
                       "QPushButton { min-width: 80px; min-height: 26px; border-radius: 3px;"
                       " border: 1px solid @border; background: @base; color: @text; }"
                       "QPushButton:hover { border-color: @accent; }"
                       "QPushButton#kvConfirm { background: @accent; color: @accentText; "
                       "border-color: @accent; }")));

    auto *icon = new QLabel(central);
    const bool question = (buttons & KvMessageBox::Cancel) != 0;
    icon->setPixmap(messageIcon(theme, question));
    auto *label = new QLabel(text, central);
    label->setObjectName(QStringLiteral("kvMessageText"));
    label->setWordWrap(true);
    label->setMinimumWidth(260);

    auto *row = new QHBoxLayout;
    row->setSpacing(14);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(label, 1);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    int answer = KvMessageBox::Cancel;
    auto addButton = [&](int value, const QString &caption, const char *name) {
        auto *button = new QPushButton(caption, central);
        button->setObjectName(QLatin1String(name));
        KvDialog *dialog = box;
        QObject::connect(button, &QPushButton::clicked, dialog, [dialog, &answer, value] {
            answer = value;
            dialog->accept();
        });
        buttonRow->addWidget(button);
    };
    if (buttons & KvMessageBox::Confirm)
        addButton(KvMessageBox::Confirm, KvMessageBox::tr("OK"), "kvConfirm");
    if (buttons & KvMessageBox::Acknowledge)
        addButton(KvMessageBox::Acknowledge, KvMessageBox::tr("OK"), "kvConfirm");
    if (buttons & KvMessageBox::Cancel)
        addButton(KvMessageBox::Cancel, KvMessageBox::tr("Cancel"), "kvCancel");

    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(18);
    layout->addLayout(row);
    layout->addLayout(buttonRow);

    box->exec();
    delete box.data();
    return answer;
}

} // namespace

int KvMessageBox::ShowInformation(QWidget *parent, const QString &title, const QString &text,
                                  int buttons)
{
    // Everything the record keeps is taken before the box runs: the parent,
    // and the strings the caller may hold in it, can be destroyed while the
    // box is open.
    MessageBoxState::Shown record{parent ? parent->objectName() : QString(), title, text, buttons,
                                  0};
    MessageBoxState::State &s = MessageBoxState::state();
    bool interactive;
    {
        QMutexLocker locker(&s.lock);
        interactive = s.interactive;
        if (!interactive)
            record.answer = s.answers.isEmpty() ? defaultAnswer(buttons) : s.answers.takeFirst();
    }
    if (interactive)
        record.answer = runBox(parent, record.title, record.text, buttons);

    const int answer = record.answer;
    QMutexLocker locker(&s.lock);
    s.shown.append(std::move(record));
    return answer;
}

} // namespace KvGUI
