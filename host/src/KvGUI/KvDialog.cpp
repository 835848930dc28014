/*
 * Implements a frameless dialog that draws its own title bar, close button and border, with a
 * central widget below the bar for the caller to fill. No layout holds these two children:
 * resizeEvent places them, and the size hints add the bar's height to what the central widget asks
 * for. The first show turns those hints into a real size. Left-button presses on the bar start a
 * drag that moves the window until a button is released.
 */
#include <KvGUI/KvDialog.h>

#include "KvGUI/HostTheme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>

namespace KvGUI {

namespace {
constexpr int kTitleHeight = 34;
}

KvDialog::KvDialog(QWidget *parent, int flag)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_flag(flag)
{
    const HostTheme theme = HostTheme::current();

    m_titleBar = new QWidget(this);
    m_titleBar->setObjectName(QStringLiteral("kvDialogTitleBar"));
    m_titleBar->setFixedHeight(kTitleHeight);
    m_titleBar->setAttribute(Qt::WA_StyledBackground);
    m_titleBar->setStyleSheet(theme.css(QStringLiteral(
        "#kvDialogTitleBar { background: @titleBar; border-bottom: 1px solid @border; }"
        "#kvDialogTitle { color: @text; font-size: 13px; font-weight: bold; }"
        "#kvDialogClose { border: none; background: transparent; color: @textDim; font-size: 16px; "
        "}"
        "#kvDialogClose:hover { background: #e0504a; color: #ffffff; }")));

    m_titleLabel = new QLabel(m_titleBar);
    m_titleLabel->setObjectName(QStringLiteral("kvDialogTitle"));
    m_titleLabel->setTextFormat(Qt::PlainText); // a title, device names among them
    m_closeButton = new QToolButton(m_titleBar);
    m_closeButton->setObjectName(QStringLiteral("kvDialogClose"));
    m_closeButton->setText(QStringLiteral("\u2715"));
    m_closeButton->setFixedSize(kTitleHeight, kTitleHeight);
    // Without focus, Tab skips this button and a click on it does not take the focus from a field
    // in the content.
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setToolTip(tr("Close"));
    connect(m_closeButton, &QToolButton::clicked, this, &QDialog::reject);

    auto *titleLayout = new QHBoxLayout(m_titleBar);
    titleLayout->setContentsMargins(12, 0, 0, 0);
    titleLayout->setSpacing(0);
    titleLayout->addWidget(m_titleLabel, 1);
    titleLayout->addWidget(m_closeButton);

    // Title bar and content are placed by hand (resizeEvent), so that the
    // size a form gives its root stays the dialog's content size.
    m_central = new QWidget(this);
    m_central->setObjectName(QString());

    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme.window);
    pal.setColor(QPalette::WindowText, theme.text);
    setPalette(pal);
    setAutoFillBackground(true);
}

KvDialog::~KvDialog() = default;

QWidget *KvDialog::GetCentralWidget() const
{
    return m_central;
}

void KvDialog::SetTitle(const QString &title)
{
    m_titleLabel->setText(title);
    setWindowTitle(title);
}

QString KvDialog::GetTitle() const
{
    return m_titleLabel->text();
}

void KvDialog::mousePressEvent(QMouseEvent *event)
{
    // The title label ignores mouse presses, so they travel up to the dialog with the position
    // mapped to it; the close button keeps its own.
    if (event->button() == Qt::LeftButton && event->pos().y() < kTitleHeight) {
        m_dragging = true;
        // The grip point inside the window stays constant during a drag. Pressed at (500, 300)
        // with the window at (450, 290), the offset is (50, 10); a move to (520, 310) puts the
        // window at (470, 300).
        m_dragOffset = event->globalPos() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void KvDialog::mouseMoveEvent(QMouseEvent *event)
{
    // Testing the held button as well ends the movement even if the release never arrived here.
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPos() - m_dragOffset);
        event->accept();
        return;
    }
    QDialog::mouseMoveEvent(event);
}

void KvDialog::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}

QSize KvDialog::contentSize() const
{
    // Qt sets WA_Resized on an explicit resize() or setGeometry(), so a size given by a form wins
    // over the layout's hint. The maximum is applied last and therefore beats both minimums. A
    // central widget resized to 400 x 300 makes sizeHint() return 400 x 334.
    QSize content =
        m_central->testAttribute(Qt::WA_Resized) ? m_central->size() : m_central->sizeHint();
    return content.expandedTo(m_central->minimumSizeHint())
        .expandedTo(m_central->minimumSize())
        .boundedTo(m_central->maximumSize());
}

QSize KvDialog::sizeHint() const
{
    const QSize content = contentSize();
    return QSize(content.width(), content.height() + kTitleHeight);
}

QSize KvDialog::minimumSizeHint() const
{
    // Leaves out the current content size, so that the user can still shrink the window below it.
    const QSize content = m_central->minimumSize().expandedTo(m_central->minimumSizeHint());
    return QSize(content.width(), content.height() + kTitleHeight);
}

// A window is not held to its contents by a layout, and the system may have
// sized it to the screen: the first show gives it its content size.
void KvDialog::showEvent(QShowEvent *event)
{
    if (!m_shownOnce) {
        m_shownOnce = true;
        // A size set on the dialog before its first show is kept, only raised to the minimum.
        // Later shows skip this block and keep the size the user left.
        const QSize wanted = testAttribute(Qt::WA_Resized)
                                 ? size().expandedTo(minimumSizeHint())
                                 : sizeHint().expandedTo(minimumSizeHint());
        resize(wanted.expandedTo(minimumSize()).boundedTo(maximumSize()));
    }
    QDialog::showEvent(event);
}

void KvDialog::resizeEvent(QResizeEvent *event)
{
    m_titleBar->setGeometry(0, 0, width(), kTitleHeight);
    // A window lower than the title bar would give a negative height, hence the floor of 0.
    m_central->setGeometry(0, kTitleHeight, width(), qMax(0, height() - kTitleHeight));
    QDialog::resizeEvent(event);
}

void KvDialog::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // A hairline frame, since the window has no system frame.
    QPainter painter(this);
    painter.setPen(HostTheme::current().border);
    // With a one-pixel pen drawRect reaches one pixel past the width and height, so the rectangle
    // is shrunk to keep the right and bottom lines inside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace KvGUI
