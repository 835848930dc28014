// The two event tables: newest row on top, at most 100 rows, centred cells,
// header texts in each class's own context, and the column widths.
#include <GalleryShot.h>
#include <HostSandbox.h>
#include <PluginHostControl.h>
#include <SkinRows.h>

#include <CACSEventTableView.h>
#include <CALARMEventTableView.h>

#include <KvGUI/KvSkin.h>
#include <UICommonMdl/CommonFun.h>

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// A translator that answers every text of one context with a marked text.
class ContextTranslator : public QTranslator
{
public:
    // QByteArray takes its own copy of the name, so the caller's buffer may go once the translator
    // is built.
    explicit ContextTranslator(const char *context) : m_context(context) {}
    // A QTranslator with no catalogue loaded reports itself empty, and installTranslator() then
    // answers false and sends no language change. Saying false here makes this one count as
    // filled.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // Compared by content, not by pointer. In a matching context "Device Name" comes back as
        // "<Device Name>", so a test can tell which class asked for it.
        if (m_context == context)
            return QStringLiteral("<%1>").arg(QLatin1String(source));
        // A null string means "no translation": Qt goes on to the next translator and at last to
        // the source text, so other contexts keep their plain wording.
        return QString();
    }

private:
    QByteArray m_context;
};

// Whatever is not "acs" becomes the alarm table, so a mistyped kind would test that one twice
// without failing here.
std::unique_ptr<CEventTableView> makeTable(const QString &kind)
{
    if (kind == QLatin1String("acs"))
        return std::make_unique<CACSEventTableView>();
    return std::make_unique<CALARMEventTableView>();
}

// item() gives null for a cell that was never set, so the row must exist with three items; the
// tests compare rowCount() first.
QStringList rowTexts(const QStandardItemModel *model, int row)
{
    return {model->item(row, 0)->text(), model->item(row, 1)->text(), model->item(row, 2)->text()};
}

} // namespace

class tst_EventsTables : public QObject
{
    Q_OBJECT

    void kinds()
    {
        // Shared by the _data functions. It stands outside the slots section, so QtTest does not
        // run it as a test of its own.
        QTest::addColumn<QString>("kind");
        QTest::newRow("access events") << "acs";
        QTest::newRow("alarm events") << "alarm";
    }

private slots:
    void newestOnTopAndAtMostHundred_data() { kinds(); }
    void newestOnTopAndAtMostHundred()
    {
        QFETCH(QString, kind);
        auto table = makeTable(kind);
        QStandardItemModel *model = table->eventModel();
        // The view has to show the same model that the comparisons below read.
        QCOMPARE(table->model(), model);

        // One row more than the table holds. Row 101 gets minute 101 % 60 = 41 and ends on top;
        // "Gate 1" is pushed out, which leaves "Gate 2" at index 99.
        for (int i = 1; i <= 101; ++i)
            table->AddEventInfo(
                QStringLiteral("2027-01-01 06:%1:00").arg(i % 60, 2, 10, QChar('0')),
                QStringLiteral("Gate %1").arg(i), QStringLiteral("Event %1").arg(i));

        QCOMPARE(model->rowCount(), 100);
        QCOMPARE(model->columnCount(), 3);
        QCOMPARE(rowTexts(model, 0), QStringList({"2027-01-01 06:41:00", "Gate 101", "Event 101"}));
        QCOMPARE(model->item(99, 1)->text(), QStringLiteral("Gate 2"));
        for (int c = 0; c < 3; ++c)
            QCOMPARE(model->item(0, c)->textAlignment(), Qt::Alignment(Qt::AlignCenter));
    }

    void emptyTextsStillMakeARow_data() { kinds(); }
    void emptyTextsStillMakeARow()
    {
        QFETCH(QString, kind);
        auto table = makeTable(kind);
        table->AddEventInfo(QString(), QString(), QString());
        QCOMPARE(table->eventModel()->rowCount(), 1);
        // A null and an empty QString compare equal. Reading the texts also needs an item behind
        // each cell, even for empty input.
        QCOMPARE(rowTexts(table->eventModel(), 0), QStringList({"", "", ""}));
    }

    // Each table's header is translated in its own class's context.
    void headerTextsInTheClassContext_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("context");
        QTest::newRow("access events") << "acs"
                                       << "CACSEventTableView";
        QTest::newRow("alarm events") << "alarm"
                                      << "CALARMEventTableView";
    }
    void headerTextsInTheClassContext()
    {
        QFETCH(QString, kind);
        QFETCH(QString, context);
        {
            // Untranslated texts first. The block destroys this table before the translator is
            // installed, so no language change reaches it.
            auto table = makeTable(kind);
            const auto *model = table->eventModel();
            QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Time"));
            QCOMPARE(model->headerData(1, Qt::Horizontal).toString(),
                     QStringLiteral("Device Name"));
            QCOMPARE(model->headerData(2, Qt::Horizontal).toString(),
                     QStringLiteral("Event Detail"));
        }
        const QByteArray ctx = context.toLatin1();
        ContextTranslator translator(ctx.constData());
        // Installed only while the two tables are built. The headers are read after it is removed,
        // so the marked text must have been fetched at construction and kept.
        QCoreApplication::installTranslator(&translator);
        auto mine = makeTable(kind);
        // The counterpart: if both classes asked in one shared context, this table would be marked
        // too.
        auto other = makeTable(kind == QLatin1String("acs") ? "alarm" : "acs");
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(mine->eventModel()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("<Device Name>"));
        QCOMPARE(other->eventModel()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("Device Name"));
    }

    void columnWidths_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("width");
        // What each column gets beyond its base width. The rows follow (width - 850) / 3 in whole
        // pixels and not below 0: 852 gives 0, 853 gives 1, 1150 gives 300 / 3 = 100.
        QTest::addColumn<int>("extra");
        for (const char *kind : {"acs", "alarm"}) {
            QTest::addRow("%s narrow", kind) << kind << 400 << 0;
            QTest::addRow("%s 850", kind) << kind << 850 << 0;
            QTest::addRow("%s 852", kind) << kind << 852 << 0;
            QTest::addRow("%s 853", kind) << kind << 853 << 1;
            QTest::addRow("%s 1150", kind) << kind << 1150 << 100;
        }
    }
    // Set on every resize.
    void columnWidths()
    {
        QFETCH(QString, kind);
        QFETCH(int, width);
        QFETCH(int, extra);
        auto table = makeTable(kind);
        table->resize(width, 220);
        table->show();
        // A hidden widget gets its resize event only when it is shown, so the column widths mean
        // nothing before this.
        QVERIFY(QTest::qWaitForWindowExposed(table.get()));
        // The window system may settle the size a little later; comparing sooner could measure the
        // columns for another width.
        QTRY_COMPARE_WITH_TIMEOUT(table->width(), width, 2000);
        QCOMPARE(table->columnWidth(0), 280 + extra);
        QCOMPARE(table->columnWidth(1), 300 + extra);
        // The header stretches the last column over what the base widths leave.
        QVERIFY(table->columnWidth(2) >= 250 + extra);
    }

    // Renders both tables in both skins for a look (KESTRAVA_GALLERY_DIR keeps
    // the pictures).
    void render_data() { AddSkinRows(); }
    void render()
    {
        QFETCH(QString, skin);
        HostSandbox host;
        KestravaControl::setSkinVersion(skin);
        QTemporaryDir tmp;
        const QString out = GalleryFolder(tmp);
        for (const QString &kind : {QStringLiteral("acs"), QStringLiteral("alarm")}) {
            // Declared before the table, so the table is destroyed first even when a failed check
            // returns early. A dying child leaves its parent, so the page never deletes what the
            // unique_ptr owns.
            QWidget page;
            page.setObjectName(QStringLiteral("wgtContainer"));
            UICommonMdl::CommonFun::SetStyleSheet(&page, QString(), QString(),
                                                  QStringLiteral("Kestrava"));
            auto table = makeTable(kind);
            table->setParent(&page);
            table->setGeometry(0, 0, 1000, 220);
            page.resize(1000, 220);
            const bool acs = kind == QLatin1String("acs");
            table->AddEventInfo("2027-01-01 06:30:12", acs ? "Lobby Gate/Door 1 In" : "Lobby Gate",
                                acs ? "Mara Lind(P0001 Normal User) Card Open36.5\u00b0C"
                                    : "External Alarm(Occur)");
            // Added last, so it is drawn as the top row; for the alarm table it also shows an
            // empty device name.
            table->AddEventInfo("2027-01-01 06:31:40", acs ? "Garage/Door 2" : "",
                                acs ? "Remote Open" : "Always Open");
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            // Skin and kind are both in the name, so the four pictures do not overwrite one
            // another.
            SaveGalleryShot(&page, QStringLiteral("%1/%2_events_%3.png").arg(out, skin, kind));
            table->setParent(nullptr);
        }
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included below
// it.
QTEST_MAIN(tst_EventsTables)
#include "tst_events_tables.moc"
