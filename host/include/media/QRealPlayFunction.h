#pragma once

#include <QObject>

// The window-split object of a live-video widget: it knows how the widget's
// video windows are laid out.
class QRealPlayFunction : public QObject
{
    Q_OBJECT

public:
    explicit QRealPlayFunction(QObject *parent = nullptr);
    ~QRealPlayFunction() override;

    // Reads the split layout that the host keeps for live video. The stand-in
    // keeps none, so the widget stays with the split it was given. Returns true.
    bool ReadSplitInfoFromXML();
    bool HasReadSplitInfo() const { return m_read; }

    int GetSplitCount() const { return m_splitCount; }
    void SetSplitCount(int count);

private:
    bool m_read = false;
    int m_splitCount = 1;
};
