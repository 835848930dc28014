#pragma once

#include <KvGUI/KvDialog.h>

#include <QString>

#include <memory>

namespace Ui {
class VIRecResourceView;
}

// Shows what a call left on disk: its capture picture and its local
// recording, each on its own tab, and only the tabs whose file exists.
class VIRecResourceView : public KvGUI::KvDialog
{
    Q_OBJECT

public:
    explicit VIRecResourceView(QWidget *parent = nullptr);
    ~VIRecResourceView() override;

    // False when neither file exists (the operator has been told; the caller
    // discards the dialog).
    bool setResourcePath(const QString &strPicPath, const QString &strRecPath,
                         const QString &strPlayParam);
    // (Re)starts the recording from a closed player.
    void openLocalRecord();

public slots:
    void onCurrentChanged(int index);
    void onDialogFinished(int ret);
    void closeLocalRecord(); // kept with the viewer's slots; nothing connects it

private:
    void StopRecord();

    std::unique_ptr<Ui::VIRecResourceView> ui;
    QString m_strPicPath;
    QString m_strRecPath;
    QString m_strPlayParam;
    bool m_bRecordPlaying = false;
};
