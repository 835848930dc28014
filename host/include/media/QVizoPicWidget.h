#pragma once

#include <QImage>
#include <QWidget>

// The host's picture widget: shows one picture, scaled to fit.
class QVizoPicWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QVizoPicWidget(QWidget *parent = nullptr);
    ~QVizoPicWidget() override;

    // mode 1 keeps the picture's proportions; any other mode stretches it.
    // stretchSmall: also enlarge a picture smaller than the widget (else a
    // small picture is shown at its own size).
    void SetImage(const QImage &image, int mode, bool stretchSmall);
    QImage GetImage() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    int m_mode = 1;
    bool m_stretchSmall = false;
};
