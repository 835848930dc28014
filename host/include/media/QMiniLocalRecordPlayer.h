#pragma once

#include <QColor>
#include <QWidget>
#include <memory>

class QMiniLocalRecordPlayerPrivate;

// The host's small player of local recordings (the files that QRealPlayCtrl
// records): a picture area with a play/pause button, a position bar and the
// elapsed time under it.
class QMiniLocalRecordPlayer : public QWidget
{
    Q_OBJECT

public:
    explicit QMiniLocalRecordPlayer(QWidget *parent = nullptr);
    ~QMiniLocalRecordPlayer() override;

    // Opens and plays the recording. param is the play channel
    // ("<id>$0$0$0"). Returns 0, or an error code when the file is missing or
    // is not a local recording.
    int PlayRecord(const QString &path, const QString &param);
    int CloseRecord();

    int OpenSound();
    int CloseSound();
    // Volume 0..100; larger values are taken as 100.
    int SetVolume(unsigned int volume);

    void SetSelectWndRangeColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class QMiniLocalRecordPlayerPrivate;
    std::unique_ptr<QMiniLocalRecordPlayerPrivate> d;
};
