#pragma once

#include <QDialog>

class QLabel;
class QToolButton;

namespace KvGUI {

// The host's base dialog: a frameless window with the host's own title bar (the
// title and a close button) above a content widget that takes the caller's form.
// Closing it in any way emits QDialog::finished(int).
class KvDialog : public QDialog
{
    Q_OBJECT

public:
    // flag: the host's dialog kind; 1 is the ordinary modal-capable dialog with a
    // close button. Other values give the same look.
    explicit KvDialog(QWidget *parent = nullptr, int flag = 1);
    ~KvDialog() override;

    // The widget that a form is built on (setupUi(GetCentralWidget())). The
    // size the form gives it is the dialog's content size when first shown,
    // unless the dialog's own size was set.
    QWidget *GetCentralWidget() const;
    void SetTitle(const QString &title);
    QString GetTitle() const;
    int GetFlag() const { return m_flag; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QSize contentSize() const;

    int m_flag;
    QWidget *m_titleBar = nullptr;
    QLabel *m_titleLabel = nullptr;
    QToolButton *m_closeButton = nullptr;
    QWidget *m_central = nullptr;
    bool m_dragging = false;
    QPoint m_dragOffset;
    bool m_shownOnce = false;
};

} // namespace KvGUI
