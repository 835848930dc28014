#pragma once

#include <QPixmap>
#include <QString>

// The images of the module's skin folder, "./Skin/<skin>/Kestrava/<file>",
// each read from disk once per skin: the device panel draws the same few
// dozen images in every cell, and copies of a QPixmap share their data. A
// change of the host's skin empties the cache. GUI thread only.
class SkinImageCache
{
public:
    // The image of the host's current skin; a null pixmap when there is none.
    static QPixmap Pixmap(const QString &fileName);
};
