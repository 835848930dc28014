#pragma once

#include <QString>

class QImage;
class QTemporaryDir;
class QWidget;

// The folder a gallery test writes its pictures to: the one
// KESTRAVA_GALLERY_DIR names, so that a reviewer can look at them, or else
// fallback, where they only prove that the rendering works.
QString GalleryFolder(const QTemporaryDir &fallback);

// Renders widget once pending events are handled and saves it as path; an
// empty rendering or a failed save fails the running test.
void SaveGalleryShot(QWidget *widget, const QString &path);

// Saves a picture composed by the test (several windows drawn as they stand
// on the screen) as path; an empty picture or a failed save fails the
// running test.
void SaveGalleryImage(const QImage &image, const QString &path);
