#include <UICommonMdl/CommonFun.h>

#include <KvGUI/KvSkin.h>

#include "UICommonMdl/StyleLog.h"

#include <QFile>
#include <QMutexLocker>
#include <QWidget>

namespace StyleLog {

namespace {
QMutex g_lock;
QList<Applied> g_applied;
} // namespace

QList<Applied> applied()
{
    QMutexLocker locker(&g_lock);
    return g_applied;
}

void add(const Applied &entry)
{
    QMutexLocker locker(&g_lock);
    g_applied.append(entry);
}

void reset()
{
    QMutexLocker locker(&g_lock);
    g_applied.clear();
}

} // namespace StyleLog

namespace UICommonMdl {

namespace {

QString readStyle(const QString &path, bool *found)
{
    QFile file(path);
    *found = file.open(QIODevice::ReadOnly | QIODevice::Text);
    return *found ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

bool CommonFun::SetStyleSheet(QWidget *widget, const QString &extraStyle, const QString &cssFile,
                              const QString &moduleKey)
{
    if (!widget)
        return false;
    const QString fileName = cssFile.isEmpty() ? moduleKey + QLatin1String(".css") : cssFile;
    const QString path =
        QStringLiteral("./Skin/%1/%2/%3").arg(KvGUI::GetSkinVersion(), moduleKey, fileName);
    bool found = false;
    QString style = readStyle(path, &found);
    if (!extraStyle.isEmpty())
        style += QLatin1Char('\n') + extraStyle;
    if (found || !extraStyle.isEmpty())
        widget->setStyleSheet(style);
    StyleLog::add({widget->objectName(), found ? path : QString(), moduleKey, found});
    return found;
}

} // namespace UICommonMdl
