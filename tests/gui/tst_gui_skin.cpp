/*
 * Loads the pictures and style sheets of both skins from disk and checks them, one data row per
 * file and skin, so that a failure names the exact file. Images are checked for presence and size,
 * popup masks pixel by pixel, and style sheets together with the images they refer to. Each data
 * function has to declare its columns before it adds rows, and its test fetches them by the same
 * names. The tests share no state, so they can run in any order.
 */
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

// The images the module names under "./Skin/" (the build folder is the
// working folder), in both skins, with the sizes their users rely on.
class tst_GuiSkin : public QObject
{
    Q_OBJECT

    static void addImages(const QString &skin)
    {
        const QString dir = QStringLiteral("./Skin/%1/Kestrava/").arg(skin);
        auto row = [&](const QString &name, QSize size) {
            // The tag joins skin and name, which keeps the rows of the two skins apart. The values
            // must follow the column order of imagesExist_data: path, then size.
            QTest::newRow(qPrintable(skin + QLatin1Char(' ') + name)) << dir + name << size;
        };
        // A default QSize is -1 by -1 and so invalid; imagesExist then asks only that the image
        // loads.
        const QSize any;
        row(QStringLiteral("Kestrava.png"), any);
        row(QStringLiteral("call_normal.png"), QSize(80, 48));
        row(QStringLiteral("call_missed.png"), QSize(80, 48));
        row(QStringLiteral("call_ring.png"), QSize(202, 48));
        row(QStringLiteral("call_normal_mask.png"), QSize(80, 48));
        row(QStringLiteral("call_missed_mask.png"), QSize(80, 48));
        row(QStringLiteral("call_ring_mask.png"), QSize(202, 48));
        // 38 keys in two states give 76 rows per skin, keyboard_1_n.png to keyboard_38_p.png.
        for (int key = 1; key <= 38; ++key)
            for (const char *state : {"_n", "_p"})
                row(QStringLiteral("keyboard_%1%2.png").arg(key).arg(QLatin1String(state)), any);
        for (const char *stem :
             {"zelk", "brom", "qelt", "villa", "zelk_2nd", "zelk_apartment", "fenn"})
            for (const char *state : {"_n", "_offline"})
                row(QLatin1String(stem) + QLatin1String(state) + QStringLiteral(".png"),
                    QSize(52, 52));
        for (const char *stem : {"door_open", "door_close", "call_back"})
            for (const char *state : {"_n", "_p", "_h", "_d"})
                row(QLatin1String(stem) + QLatin1String(state) + QStringLiteral(".png"),
                    QSize(18, 18));
        for (const char *state : {"_n", "_p", "_h", "_d"})
            row(QStringLiteral("intercom_cell") + QLatin1String(state) + QStringLiteral(".png"),
                QSize(36, 20));
        row(QStringLiteral("list_on.png"), QSize(16, 16));
        row(QStringLiteral("list_off.png"), QSize(16, 16));
        row(QStringLiteral("DetailHide.png"), QSize(94, 56));
        row(QStringLiteral("DetailShow.png"), QSize(94, 56));
        // The tree icons lie beside the Kestrava folder, so row, which puts dir in front, cannot
        // add them.
        QTest::newRow(qPrintable(skin + QStringLiteral(" ZelkOnline")))
            << QStringLiteral("./Skin/%1/TreeIcon/ZelkOnline.png").arg(skin) << QSize(16, 16);
        QTest::newRow(qPrintable(skin + QStringLiteral(" LuskOnline")))
            << QStringLiteral("./Skin/%1/TreeIcon/LuskOnline.png").arg(skin) << QSize(16, 16);
    }

private slots:
    void imagesExist_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        addImages(QStringLiteral("DustyBlue"));
        addImages(QStringLiteral("White"));
    }

    void imagesExist()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        const QImage image(path);
        // A null image means that the file is absent or cannot be decoded. Checking this first
        // makes the failure show the path instead of a size mismatch.
        QVERIFY2(!image.isNull(), qPrintable(path));
        if (size.isValid())
            QCOMPARE(image.size(), size);
    }

    // A mask is pure black and white; its black part is the popup's shape:
    // the close button's corner and the body reaching the window's right edge.
    void masksShapeThePopup_data()
    {
        QTest::addColumn<QString>("path");
        for (const char *skin : {"DustyBlue", "White"})
            for (const char *name : {"call_normal", "call_missed", "call_ring"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(skin, name)))
                    << QStringLiteral("./Skin/%1/Kestrava/%2_mask.png").arg(skin, name);
    }

    void masksShapeThePopup()
    {
        QFETCH(QString, path);
        // RGB32 pixels read back with full alpha, so they can be compared with qRgb values
        // whatever format the file has. Converting a null image gives a null image, which the next
        // check catches.
        const QImage mask = QImage(path).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!mask.isNull());
        int black = 0;
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x) {
                const QRgb c = mask.pixel(x, y);
                QVERIFY2(c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255), qPrintable(path));
                black += c == qRgb(0, 0, 0);
            }
        const int w = mask.width();
        // imagesExist holds the masks to 48 rows, so row 47 below is the last one.
        QCOMPARE(mask.pixel(8, 8), qRgb(0, 0, 0));      // under the close button
        QCOMPARE(mask.pixel(w - 1, 24), qRgb(0, 0, 0)); // flush with the window edge
        QCOMPARE(mask.pixel(w - 1, 47), qRgb(0, 0, 0));
        QCOMPARE(mask.pixel(2, 47), qRgb(255, 255, 255)); // a rounded corner
        // At least three quarters must be black: more than 2880 of 3840 pixels for a width of 80,
        // more than 7272 of 9696 for 202.
        QVERIFY(black > w * 48 * 3 / 4);
    }

    void styleSheetsExist_data()
    {
        QTest::addColumn<QString>("path");
        for (const char *skin : {"DustyBlue", "White"})
            for (const char *file : {"Kestrava.css", "VIRecordTableView.css"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(skin, file)))
                    << QStringLiteral("./Skin/%1/Kestrava/%2").arg(skin, file);
    }

    // Every image a style sheet names is there.
    void styleSheetsExist()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QString css = QString::fromUtf8(file.readAll());
        QVERIFY(!css.contains(QLatin1Char('@'))); // every placeholder filled
        // Captures everything up to the closing bracket. Quotes would stay in the captured path
        // and the image would not load, so the sheets have to name images unquoted.
        QRegularExpression url(QStringLiteral("url\\(([^)]+)\\)"));
        int urls = 0;
        for (auto it = url.globalMatch(css); it.hasNext(); ++urls) {
            const QString image = it.next().captured(1).trimmed();
            QVERIFY2(!QImage(image).isNull(), qPrintable(image));
        }
        // A sheet without any url would pass the loop unchecked; this makes it fail.
        QVERIFY(urls > 0);
    }
};

QTEST_MAIN(tst_GuiSkin)
#include "tst_gui_skin.moc"
