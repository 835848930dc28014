#pragma once

#include <QList>
#include <QMutex>
#include <QString>

// The style sheets applied through CommonFun::SetStyleSheet, for inspection.
namespace StyleLog {

struct Applied
{
    QString widgetName;
    QString file; // the resolved path, empty when no file was found
    QString moduleKey;
    bool found;
};

QList<Applied> applied();
void add(const Applied &entry);
void reset();

} // namespace StyleLog
