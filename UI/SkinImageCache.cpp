#include "SkinImageCache.h"

#include <KvGUI/KvSkin.h>

#include <QHash>

namespace {

struct Cache
{
    QString skin;
    QHash<QString, QPixmap> images;
};

Cache &cache()
{
    static Cache instance;
    return instance;
}

} // namespace

QPixmap SkinImageCache::Pixmap(const QString &fileName)
{
    Cache &c = cache();
    const QString skin = KvGUI::GetSkinVersion();
    if (skin != c.skin) {
        c.images.clear();
        c.skin = skin;
    }
    auto found = c.images.constFind(fileName);
    if (found == c.images.constEnd())
        found = c.images.insert(
            fileName, QPixmap(QStringLiteral("./Skin/%1/Kestrava/").arg(skin) + fileName));
    return *found;
}
