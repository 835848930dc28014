/*
 * Drives the message box, the dialog, the style sheet loader and the table view as a caller would,
 * then compares return values and widget state with what is expected. KestravaControl sets the
 * conditions beforehand (scripted answers, interactive mode, skin) and afterwards gives the
 * records of boxes shown and sheets applied. init makes a new HostSandbox for each run of a test,
 * and the tests that count records from zero depend on that. Where a box is really opened, the
 * code that answers it is queued on a timer first, because ShowInformation returns only once the
 * box has ended.
 */
#include <GuiControl.h>
#include <HostSandbox.h>
#include <PluginHostControl.h>

#include <KvGUI/KvDialog.h>
#include <KvGUI/KvMessageBox.h>
#include <KvGUI/KvTableView.h>
#include <UICommonMdl/CommonFun.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>
#include <memory>
#include <new>

using KvGUI::KvMessageBox;

namespace {

// One asker at a time lives in this block; its delete overwrites the block,
// so a read of the asker after its delete fails in every build, sanitized or
// not, instead of finding the freed bytes still intact.
alignas(std::max_align_t) unsigned char g_askerBlock[sizeof(QWidget) + 64];
// Set by operator new and cleared by operator delete, so a second asker alive at the same time
// throws instead of being built over the first.
bool g_askerBlockUsed = false;

// A widget that asks a question with a text of its own.
class ScribbledAsker : public QWidget
{
public:
    // A member, so that the QString object itself lies in the block: whoever still refers to it
    // after the delete reads overwritten bytes.
    QString question = QStringLiteral("Always open the door?");

    static void *operator new(std::size_t size)
    {
        // The 64 bytes beyond sizeof(QWidget) are room for the QString member. If the class
        // outgrows them, the allocation throws instead of writing past the block.
        if (size > sizeof(g_askerBlock) || g_askerBlockUsed)
            throw std::bad_alloc();
        g_askerBlockUsed = true;
        return g_askerBlock;
    }
    // Runs after the destructors, so no live member is overwritten. QWidget's destructor is
    // virtual, so size is that of the whole ScribbledAsker even when it is deleted through a base
    // pointer.
    static void operator delete(void *block, std::size_t size)
    {
        std::memset(block, 0xa5, size);
        g_askerBlockUsed = false;
    }
};

} // namespace

class tst_GuiToolkit : public QObject
{
    Q_OBJECT

    std::unique_ptr<HostSandbox> m_host;

private slots:
    // Qt Test calls this before each data row, not just once per function, so what one row
    // scripted or recorded does not reach the next.
    void init() { m_host = std::make_unique<HostSandbox>(); }
    void cleanup() { m_host.reset(); }

    // Without an operator the box answers at once: the scripted answers in
    // order, then the answer that confirms nothing.
    void messageBoxAnswersWithoutBlocking_data()
    {
        QTest::addColumn<QList<int>>("scripted");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QList<int>>("answers");

        // 0x2400 is 0x2000 and 0x400 combined: a box with two possible answers, of which 0x2000 is
        // given when nothing is scripted. With 0x4000 alone that same value comes back.
        QTest::newRow("question, unscripted")
            << QList<int>{} << 0x2400 << QList<int>{0x2000, 0x2000};
        QTest::newRow("prompt, unscripted") << QList<int>{} << 0x4000 << QList<int>{0x4000, 0x4000};
        // One scripted answer for two boxes: the first takes 0x400, the second finds nothing left
        // and gives 0x2000.
        QTest::newRow("question, confirmed once")
            << QList<int>{0x400} << 0x2400 << QList<int>{0x400, 0x2000};
        QTest::newRow("scripted in order")
            << QList<int>{0x2000, 0x400} << 0x2400 << QList<int>{0x2000, 0x400};
    }

    void messageBoxAnswersWithoutBlocking()
    {
        QFETCH(QList<int>, scripted);
        QFETCH(int, buttons);
        QFETCH(QList<int>, answers);
        for (int answer : scripted)
            KestravaControl::scriptMessageBoxAnswer(answer);
        QWidget parent;
        parent.setObjectName(QStringLiteral("KestravaCenterWidget"));
        QList<int> got;
        // Opens one box per expected answer, so the length of the answers column decides how many
        // boxes a row shows.
        for (int i = 0; i < answers.size(); ++i)
            got << KvMessageBox::ShowInformation(&parent, QStringLiteral("Prompt"),
                                                 QStringLiteral("Please select door first."),
                                                 buttons);
        QCOMPARE(got, answers);
        const QList<KestravaControl::MessageBoxShown> shown = KestravaControl::messageBoxesShown();
        QCOMPARE(shown.size(), answers.size());
        QCOMPARE(shown.at(0).parentName, QStringLiteral("KestravaCenterWidget"));
        QCOMPARE(shown.at(0).title, QStringLiteral("Prompt"));
        QCOMPARE(shown.at(0).text, QStringLiteral("Please select door first."));
        QCOMPARE(shown.at(0).buttons, buttons);
        // The first record is checked for what was asked, the last for what was answered, so the
        // records have to be in the order of the calls.
        QCOMPARE(shown.last().answer, answers.last());
    }

    void resetForgetsScriptsAndBoxes()
    {
        KestravaControl::scriptMessageBoxAnswer(0x400);
        KvMessageBox::ShowInformation(nullptr, QStringLiteral("Prompt"), QStringLiteral("x"),
                                      0x4000);
        // Still waiting when the sandbox is replaced. If it survived, the last check would get
        // 0x400 instead of 0x2000.
        KestravaControl::scriptMessageBoxAnswer(0x400);
        // The new sandbox is complete before the assignment destroys the old one, so the two
        // overlap briefly and the old destructor runs last. The reset has to hold in that order
        // too.
        m_host = std::make_unique<HostSandbox>();
        QVERIFY(KestravaControl::messageBoxesShown().isEmpty());
        QCOMPARE(KvMessageBox::ShowInformation(nullptr, QString(), QString(), 0x2400), 0x2000);
    }

    // The box the demo shows: its buttons give their values.
    void interactiveBoxReturnsThePressedButton_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("answer");
        QTest::newRow("confirm") << 0x2400 << "kvConfirm" << 0x400;
        QTest::newRow("cancel") << 0x2400 << "kvCancel" << 0x2000;
        QTest::newRow("prompt") << 0x4000 << "kvConfirm" << 0x4000;
        // Closing the box by its title button counts as cancelling: the same 0x2000 as the row for
        // kvCancel.
        QTest::newRow("closed") << 0x2400 << "kvDialogClose" << 0x2000;
    }

    void interactiveBoxReturnsThePressedButton()
    {
        QFETCH(int, buttons);
        QFETCH(QString, press);
        QFETCH(int, answer);
        KestravaControl::setMessageBoxInteractive(true);
        // Set as the lambda's last step. A QVERIFY that fails inside the lambda leaves only the
        // lambda, so this flag tells the test function whether the click was made.
        bool pressed = false;
        // Has to be queued before ShowInformation, which blocks here; the timer then fires in the
        // box's own event loop, where the box is the active modal widget.
        QTimer::singleShot(100, this, [&] {
            QWidget *box = QApplication::activeModalWidget();
            QVERIFY(box);
            auto *button = box->findChild<QAbstractButton *>(press);
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
            pressed = true;
        });
        const int got = KvMessageBox::ShowInformation(nullptr, QStringLiteral("Prompt"),
                                                      QStringLiteral("Always open?"), buttons);
        QVERIFY(pressed);
        QCOMPARE(got, answer);
    }

    // The asker is destroyed while its question is open (the host deletes a
    // page under its box): the box goes with it, the answer given so far
    // stands, and the record of the box still names the asker and its text.
    void messageBoxOutlivesItsAsker_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("answer");
        QTest::newRow("confirmed, then the asker deleted") << "kvConfirm" << 0x400;
        // An empty name presses nothing, so the box ends only through the asker's deletion and
        // must give the declining answer.
        QTest::newRow("asker deleted unanswered") << QString() << 0x2000;
    }

    void messageBoxOutlivesItsAsker()
    {
        QFETCH(QString, press);
        QFETCH(int, answer);
        KestravaControl::setMessageBoxInteractive(true);
        // make_unique uses the class's own operator new, so the asker lies in g_askerBlock and not
        // on the heap.
        auto asker = std::make_unique<ScribbledAsker>();
        asker->setObjectName(QStringLiteral("DoorPage"));
        bool sawBox = false;
        // The timer is bound to this object. If the function returns before the timer fires, its
        // destruction cancels the call, which would otherwise use references to dead locals.
        QObject context;
        // Runs in the box's own event loop; deleting the asker ends the box
        // in every case.
        QTimer::singleShot(0, &context, [&] {
            QWidget *box = QApplication::activeModalWidget();
            sawBox = box && box->parentWidget() == asker.get();
            auto *button =
                box && !press.isEmpty() ? box->findChild<QAbstractButton *>(press) : nullptr;
            // click() works synchronously, so the answer is given before the asker is deleted. In
            // the opposite order the button would already be gone, since the box is a child of the
            // asker.
            if (button)
                button->click();
            asker.reset();
        });
        const int got = KvMessageBox::ShowInformation(asker.get(), QStringLiteral("Prompt"),
                                                      asker->question, 0x2400);
        // Switched back before the checks, because a failing QVERIFY returns at once and would
        // skip it.
        KestravaControl::setMessageBoxInteractive(false);

        QVERIFY(sawBox);
        QVERIFY(!asker);
        QCOMPARE(got, answer);
        const QList<KestravaControl::MessageBoxShown> shown = KestravaControl::messageBoxesShown();
        QCOMPARE(shown.size(), 1);
        // The widget with this name no longer exists, so the name must have been recorded before
        // the delete.
        QCOMPARE(shown.at(0).parentName, QStringLiteral("DoorPage"));
        QCOMPARE(shown.at(0).title, QStringLiteral("Prompt"));
        QCOMPARE(shown.at(0).text, QStringLiteral("Always open the door?"));
        QCOMPARE(shown.at(0).answer, answer);
    }

    void dialogHoldsAFormAndReportsItsEnd_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        // The results are QDialog's own codes: 0 is Rejected, 1 is Accepted. Both ways of closing
        // count as rejecting.
        QTest::newRow("close()") << "close" << 0;
        QTest::newRow("close button") << "button" << 0;
        QTest::newRow("accept") << "accept" << 1;
    }

    void dialogHoldsAFormAndReportsItsEnd()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        KvGUI::KvDialog dialog(nullptr, 1);
        QWidget *central = dialog.GetCentralWidget();
        QVERIFY(central);
        QVERIFY(central->objectName().isEmpty()); // a form names it
        central->setObjectName(QStringLiteral("TalkDialog"));
        // Equal minimum and maximum fix the content at this size, so the dialog has to make itself
        // large enough around it.
        central->setMinimumSize(1112, 649);
        central->setMaximumSize(1112, 649);
        auto *layout = new QVBoxLayout(central);
        layout->addWidget(new QLabel(QStringLiteral("video"), central));
        dialog.SetTitle(QStringLiteral("Talking to: Main Gate"));
        QCOMPARE(dialog.GetTitle(), QStringLiteral("Talking to: Main Gate"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Talking to: Main Gate"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(central->size(), QSize(1112, 649));
        // The dialog's own parts need height too; it must add them to the form's 649 and not take
        // them away from it.
        QVERIFY(dialog.height() > 649);

        // Created before the dialog is ended, as a spy sees only later signals. A count of exactly
        // 1 also rules out that one ending is reported twice.
        QSignalSpy finished(&dialog, &QDialog::finished);
        if (how == QLatin1String("close"))
            dialog.close();
        else if (how == QLatin1String("button"))
            QTest::mouseClick(dialog.findChild<QAbstractButton *>(QStringLiteral("kvDialogClose")),
                              Qt::LeftButton);
        else
            dialog.accept();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), result);
        QVERIFY(!dialog.isVisible());
    }

    // A form resizes its root (the content widget); the dialog shows it at that size.
    void dialogTakesTheSizeItsFormGives()
    {
        KvGUI::KvDialog dialog(nullptr, 1);
        // A plain resize sets no minimum or maximum, so the layouts alone would not keep 400 by
        // 300; the dialog has to respect the size itself.
        dialog.GetCentralWidget()->resize(400, 300);
        auto *layout = new QVBoxLayout(dialog.GetCentralWidget());
        layout->addWidget(new QLabel(QStringLiteral("picture"), dialog.GetCentralWidget()));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.GetCentralWidget()->size(), QSize(400, 300));

        KvGUI::KvDialog sized(nullptr, 1);
        sized.GetCentralWidget()->resize(400, 300);
        // Smaller than the 400 by 300 of the content in both directions, so the two sizes really
        // conflict.
        sized.setFixedSize(377, 192); // the dialog's own size wins
        sized.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sized));
        QCOMPARE(sized.size(), QSize(377, 192));
    }

    void styleSheetsComeFromTheSkinFolder_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("moduleKey");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("contains");

        // An empty file name asks for the module's default sheet. In the rows with found false the
        // last column stays empty, because the test does not read it then.
        QTest::newRow("module default, dark") << "DustyBlue"
                                              << ""
                                              << "Kestrava" << true << "#TalkDialog";
        QTest::newRow("module default, light") << "White"
                                               << ""
                                               << "Kestrava" << true << "#TalkDialog";
        QTest::newRow("named file") << "DustyBlue"
                                    << "VIRecordTableView.css"
                                    << "Kestrava" << true << "#btnVideoIntercom";
        QTest::newRow("missing file") << "DustyBlue"
                                      << "Nothing.css"
                                      << "Kestrava" << false << "";
        QTest::newRow("unknown skin") << "NoSuchSkin"
                                      << ""
                                      << "Kestrava" << false << "";
        QTest::newRow("unknown module") << "White"
                                        << ""
                                        << "Elsewhere" << false << "";
    }

    void styleSheetsComeFromTheSkinFolder()
    {
        QFETCH(QString, skin);
        QFETCH(QString, file);
        QFETCH(QString, moduleKey);
        QFETCH(bool, found);
        QFETCH(QString, contains);
        KestravaControl::setSkinVersion(skin);
        QWidget widget;
        widget.setObjectName(QStringLiteral("TalkDialog"));
        // A marker that shows whether a failed look-up leaves the widget's present sheet alone.
        widget.setStyleSheet(QStringLiteral("/* before */"));
        QCOMPARE(UICommonMdl::CommonFun::SetStyleSheet(&widget, QString(), file, moduleKey), found);
        if (found) {
            QVERIFY(widget.styleSheet().contains(contains));
            // Image urls name this skin's own folder.
            QVERIFY(widget.styleSheet().contains(QStringLiteral("./Skin/%1/Kestrava/").arg(skin)));
        } else {
            QCOMPARE(widget.styleSheet(), QStringLiteral("/* before */"));
        }
        const QList<KestravaControl::StyleApplied> applied = KestravaControl::styleSheetsApplied();
        // A look-up that finds nothing is recorded as well, with found false, so each row expects
        // exactly one record.
        QCOMPARE(applied.size(), 1);
        QCOMPARE(applied.at(0).widgetName, QStringLiteral("TalkDialog"));
        QCOMPARE(applied.at(0).found, found);
        QCOMPARE(applied.at(0).moduleKey, moduleKey);
    }

    void tableKeepsTheModelOrderUntilAHeaderClick()
    {
        KvGUI::KvTableView table;
        QStandardItemModel model(0, 2);
        // With b, c, a each stage has a different first row: b in model order, a after an
        // ascending sort, c after a descending one.
        for (const char *text : {"b", "c", "a"})
            model.appendRow({new QStandardItem(QLatin1String(text)), new QStandardItem()});
        // The proxy does the sorting and the source model keeps its order. Until something calls
        // sort, the proxy passes the source order through.
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        table.setModel(&proxy);
        table.resize(300, 200);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QCOMPARE(proxy.index(0, 0).data().toString(), QStringLiteral("b"));
        // Five pixels inside the first section's left edge. The click goes to the header's
        // viewport, since that is the widget which receives a header's mouse events.
        const int x = table.header()->sectionViewportPosition(0) + 5;
        QTest::mouseClick(table.header()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
        QCOMPARE(proxy.index(0, 0).data().toString(), QStringLiteral("a"));
        QTest::mouseClick(table.header()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
        QCOMPARE(proxy.index(0, 0).data().toString(), QStringLiteral("c"));
    }
};

// Widgets need a QApplication, which QTEST_MAIN creates before it runs the class.
QTEST_MAIN(tst_GuiToolkit)
#include "tst_gui_toolkit.moc"
