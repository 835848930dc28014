/*
 * Clicks through the popup of a combo box with check marks and compares the data it reports, the
 * signals it sends and the marks that outlast a rebuilt display list. Before each test init()
 * fills one box in a shown window; the tests then act on it through clickRow() and
 * resetDisplayItem(). The box is built anew each time, so clicks in one test do not carry over to
 * the next. The sandbox is made before the window and released after it.
 */
#include <GuiControl.h>
#include <HostSandbox.h>

#include <UICommonMdl/CCheckComboBox.h>

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using UICommonMdl::CCheckComboBox;

// The type filter's box as the page fills it: "All" (-1, the select-all
// item) and the seven kinds, all checked, then the box's own list replaced
// by the one "All" display item.
class tst_GuiCheckCombo : public QObject
{
    Q_OBJECT

    std::unique_ptr<HostSandbox> m_host;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window; the pointer is stale between cleanup() and the next init().
    CCheckComboBox *m_box = nullptr;

    // In row order, so row r carries kAllData[r]. Values 3 and 2 are swapped against counting
    // order: row 3 is "Qelt" with 3, row 4 "FENCE" with 2. The comparisons depend on this order.
    const QList<QVariant> kAllData = {-1, 0, 1, 3, 2, 4, 5, 6};

    // A failed QVERIFY here leaves only this helper; the calling test goes on with the failure
    // recorded.
    void clickRow(int row)
    {
        m_box->showPopup();
        QAbstractItemView *view = KestravaControl::checkComboPopupView(m_box);
        QVERIFY(view);
        // The row's rectangle is usable only once the view is laid out and on screen.
        QTRY_VERIFY_WITH_TIMEOUT(view->isVisible(), 2000);
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        QVERIFY(rect.isValid());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // Empties the box's own list only; the checked kinds must be kept elsewhere for the tests to
    // pass.
    void resetDisplayItem()
    {
        m_box->clear();
        m_box->insertItem(0, QIcon(), QStringLiteral("All"), QVariant());
    }

private slots:
    void init()
    {
        m_host = std::make_unique<HostSandbox>();
        m_window = std::make_unique<QWidget>();
        m_box = new CCheckComboBox(m_window.get());
        m_box->setGeometry(10, 10, 150, 24);
        m_box->AppendItem(QStringLiteral("All"), -1, 1);
        const QStringList names = {"Zelk",  "Brom",        "Qelt",          "FENCE",
                                   "VILLA", "2nd Confirm", "Apartment Zelk"};
        // Index i + 1 skips the -1 of "All": "Qelt" is i = 2 and gets kAllData[3], which is 3.
        for (int i = 0; i < names.size(); ++i)
            m_box->AppendItem(names.at(i), kAllData.at(i + 1).toInt(), 0);
        m_box->SetPopupViewMinimumHeight(200);
        m_box->SetAllCheckState(true);
        resetDisplayItem();
        m_window->resize(300, 300);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        m_window.reset();
        m_host.reset();
    }

    void checkStatesSurviveTheDisplayItemReset()
    {
        QCOMPARE(m_box->count(), 1);
        QCOMPARE(m_box->currentText(), QStringLiteral("All"));
        QCOMPARE(m_box->GetAllCheckedData(), kAllData);

        clickRow(2); // "Brom" off
        resetDisplayItem();
        resetDisplayItem();
        // Value 1 is gone with "Brom", and so is -1, because one unchecked kind also unchecks
        // "All".
        QCOMPARE(m_box->GetAllCheckedData(), (QList<QVariant>{0, 3, 2, 4, 5, 6}));
    }

    void uncheckedByDefaultUntilSetAll()
    {
        CCheckComboBox box;
        box.AppendItem(QStringLiteral("All"), -1, 1);
        box.AppendItem(QStringLiteral("Zelk"), 0, 0);
        QVERIFY(box.GetAllCheckedData().isEmpty());
        // The fourth argument checks the item as it is added; "All" stays off since "Zelk" is
        // still unchecked.
        box.AppendItem(QStringLiteral("Brom"), 1, 0, true);
        QCOMPARE(box.GetAllCheckedData(), (QList<QVariant>{1}));
        box.SetAllCheckState(true);
        QCOMPARE(box.GetAllCheckedData(), (QList<QVariant>{-1, 0, 1}));
    }

    // Clicks on the popup's rows, in order, and what the box then reports.
    void clicks_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QList<QVariant>>("checked");
        QTest::addColumn<QStringList>("clickedTexts");
        QTest::addColumn<int>("selectAllSignals");

        QTest::newRow("one kind off")
            << QList<int>{1} << QList<QVariant>{1, 3, 2, 4, 5, 6} << QStringList{"Zelk"} << 0;
        // The second click completes the set, so "All" is checked again and the select-all signal
        // comes once, though "All" itself was not clicked.
        QTest::newRow("one kind off and on again")
            << QList<int>{1, 1} << kAllData << QStringList{"Zelk", "Zelk"} << 1;
        QTest::newRow("all off") << QList<int>{0} << QList<QVariant>{} << QStringList{"All"} << 0;
        QTest::newRow("all off, then all on")
            << QList<int>{0, 0} << kAllData << QStringList{"All", "All"} << 1;
        QTest::newRow("all off, then two kinds")
            << QList<int>{0, 3, 7} << QList<QVariant>{3, 6}
            << QStringList{"All", "Qelt", "Apartment Zelk"} << 0;
        // Rows 4 and 5 take out 2 and 4. The click on "All" then checks everything but reports one
        // text, not one for each kind it changed.
        QTest::newRow("two off, then all on")
            << QList<int>{4, 5, 0} << kAllData << QStringList{"FENCE", "VILLA", "All"} << 1;
    }

    void clicks()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QList<QVariant>, checked);
        QFETCH(QStringList, clickedTexts);
        QFETCH(int, selectAllSignals);

        // The spies start after init(), so its SetAllCheckState() is not counted.
        QSignalSpy clicked(m_box, &CCheckComboBox::SignalItemClicked);
        QSignalSpy selectAll(m_box, &CCheckComboBox::SgnHadSelectAllItem);
        for (int row : rows)
            clickRow(row);
        QCOMPARE(m_box->GetAllCheckedData(), checked);
        QStringList texts;
        for (const QList<QVariant> &args : qAsConst(clicked))
            texts << args.at(0).toString();
        QCOMPARE(texts, clickedTexts);
        QCOMPARE(selectAll.count(), selectAllSignals);
        // The page's own reset of the display item changes none of it.
        resetDisplayItem();
        QCOMPARE(m_box->GetAllCheckedData(), checked);
    }

    void popupStaysOpenForSeveralClicks()
    {
        clickRow(1);
        QAbstractItemView *view = KestravaControl::checkComboPopupView(m_box);
        QVERIFY(view->isVisible());
        // The 200 is the minimum height init() asked for.
        QVERIFY(view->window()->height() >= 200);
        m_box->hidePopup();
        QVERIFY(!view->isVisible());
    }
};

QTEST_MAIN(tst_GuiCheckCombo)
#include "tst_gui_checkcombo.moc"
