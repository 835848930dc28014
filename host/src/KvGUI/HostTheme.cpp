#include "KvGUI/HostTheme.h"

#include <KvGUI/KvSkin.h>

HostTheme HostTheme::current()
{
    return forSkin(KvGUI::GetSkinVersion());
}

HostTheme HostTheme::forSkin(const QString &skinName)
{
    HostTheme t;
    t.light = skinName.contains(QLatin1String("white"), Qt::CaseInsensitive);
    if (t.light) {
        t.window = QColor(0xf4, 0xf6, 0xf9);
        t.base = QColor(0xff, 0xff, 0xff);
        t.alternate = QColor(0xf2, 0xf5, 0xf8);
        t.titleBar = QColor(0xe6, 0xea, 0xf0);
        t.text = QColor(0x33, 0x3a, 0x45);
        t.textDim = QColor(0x86, 0x8e, 0x9a);
        t.border = QColor(0xd4, 0xd9, 0xe1);
        t.accent = QColor(0x2f, 0x80, 0xed);
        t.accentText = QColor(0xff, 0xff, 0xff);
        t.hover = QColor(0xe4, 0xee, 0xfc);
        t.videoBackground = QColor(0x2a, 0x2e, 0x35);
    } else {
        t.window = QColor(0x26, 0x2b, 0x33);
        t.base = QColor(0x1e, 0x22, 0x29);
        t.alternate = QColor(0x23, 0x28, 0x30);
        t.titleBar = QColor(0x31, 0x37, 0x41);
        t.text = QColor(0xdc, 0xe2, 0xea);
        t.textDim = QColor(0x8a, 0x94, 0xa3);
        t.border = QColor(0x3d, 0x44, 0x50);
        t.accent = QColor(0x3b, 0x8e, 0xea);
        t.accentText = QColor(0xff, 0xff, 0xff);
        t.hover = QColor(0x34, 0x3d, 0x4a);
        t.videoBackground = QColor(0x12, 0x14, 0x18);
    }
    return t;
}

QString HostTheme::css(const QString &body) const
{
    QString out = body;
    out.replace(QLatin1String("@window"), window.name())
        .replace(QLatin1String("@base"), base.name())
        .replace(QLatin1String("@alternate"), alternate.name())
        .replace(QLatin1String("@titleBar"), titleBar.name())
        .replace(QLatin1String("@textDim"), textDim.name())
        .replace(QLatin1String("@text"), text.name())
        .replace(QLatin1String("@border"), border.name())
        .replace(QLatin1String("@accentText"), accentText.name())
        .replace(QLatin1String("@accent"), accent.name())
        .replace(QLatin1String("@hover"), hover.name());
    return out;
}
