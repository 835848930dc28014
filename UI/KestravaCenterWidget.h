#pragma once

#include "HostServiceTable.h"

#include <QWidget>

class QLabel;

// The module's page: the video-intercom main control. The page descriptor
// creates it without a parent and hands it to the host, which embeds and
// later deletes it. Init starts the page over the host's resource managers;
// UnInit releases what Init took and may run more than once.
class KestravaCenterWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KestravaCenterWidget(QWidget *parent = nullptr);
    ~KestravaCenterWidget() override;

    void Init(ResourceManagerList *pResourceManagers);
    void UnInit();

private:
    ResourceManagerList *m_pResourceManagers = nullptr;
    QLabel *m_pTitleLabel = nullptr;
    // Also kept as the dynamic property "kestravaInitCount", which a host
    // that only holds the page as a QWidget can read.
    int m_iInitCount = 0;
};
