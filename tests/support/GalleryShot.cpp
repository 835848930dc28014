#include "GalleryShot.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

QString GalleryFolder(const QTemporaryDir &fallback)
{
    const QString folder = qEnvironmentVariable("KESTRAVA_GALLERY_DIR");
    return folder.isEmpty() ? fallback.path() : folder;
}

void SaveGalleryShot(QWidget *widget, const QString &path)
{
    QApplication::processEvents();
    const QPixmap shot = widget->grab();
    QVERIFY(!shot.isNull());
    QVERIFY2(shot.save(path), qPrintable(path));
}

void SaveGalleryImage(const QImage &image, const QString &path)
{
    QVERIFY(!image.isNull());
    QVERIFY2(image.save(path), qPrintable(path));
}
