/*
 * Drives a CQuickDialPadDialog with real mouse clicks inside a host window and checks what its
 * number field, tabs, missed rows and signals show afterwards. For each case init() builds the
 * sandbox, the window and the pad in that order, and cleanup() takes them down in reverse. The
 * tests reach the pad's parts by object name, or by tool tip for the keys, so a renamed widget
 * breaks them. Typed keys and the destruction of removed rows need a later pass of the event loop
 * and are waited for; backspace, page switches and list contents are checked right after the
 * click.
 */
#include "CMissItem.h"
#include "CQuickDialPadDialog.h"

#include <HostSandbox.h>
#include <PluginHostControl.h>

#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

// The dial pad and its missed-call rows, in a host-like window, offscreen.
class tst_PopupDialPad : public QObject
{
    Q_OBJECT

private slots:
    // QSignalSpy can store an argument only if its type is registered under the name in the
    // signal's signature; the spies on sgnVIClicked read the id back with value<int64_t>().
    void initTestCase() { qRegisterMetaType<int64_t>("int64_t"); }
    void init();
    void cleanup();

    void startsOnTheDialPage();
    void keysAppendTheirTextInClickOrder_data();
    void keysAppendTheirTextInClickOrder();
    void backspaceDropsTheLastCharacter_data();
    void backspaceDropsTheLastCharacter();
    void okSendsTheTextAsShown();
    void keyImagesFollowTheSkinName_data();
    void keyImagesFollowTheSkinName();
    void tabsSwitchPages();
    void closeHidesAndKeepsContents();

    void missedListKeepsTheNewestHundred();
    void callBackCallsOnceAndRemovesEveryRowOfTheDevice_data();
    void callBackCallsOnceAndRemovesEveryRowOfTheDevice();
    void aRowTakenDuringItsOwnCallLivesUntilTheClickReturns_data();
    void aRowTakenDuringItsOwnCallLivesUntilTheClickReturns();
    void removeMissedItemsTakesAdjacentRows();
    void missedListEmptiness();

private:
    // These helpers search the current pad on each call, so they keep working after makePad() has
    // replaced it. They give null for an unknown name, which most callers do not check.
    QLineEdit *numberField() const { return m_pad->findChild<QLineEdit *>("lineEdit"); }
    QListWidget *missedList() const { return m_pad->findChild<QListWidget *>("listWidget"); }
    QPushButton *button(const char *name) const { return m_pad->findChild<QPushButton *>(name); }
    QPushButton *key(const QString &text) const;
    // Index 0 is the top of the list, which is the newest row. The index must be within the list;
    // the result is null if the row's widget is not a CMissItem.
    CMissItem *row(int index) const;
    QList<int64_t> rowIds() const;
    void makePad();

    std::unique_ptr<HostSandbox> m_sandbox;
    std::unique_ptr<QWidget> m_hostWindow;
    // The host window owns the pad. This guarded pointer turns null when the pad is destroyed,
    // which lets closeHidesAndKeepsContents() test that it is still there.
    QPointer<CQuickDialPadDialog> m_pad;
};

void tst_PopupDialPad::init()
{
    m_sandbox = std::make_unique<HostSandbox>();
    m_hostWindow = std::make_unique<QWidget>();
    m_hostWindow->resize(1280, 800);
    m_hostWindow->show();
    makePad();
}

// Also called in mid-test to get a pad built under a changed skin. On the first call of a case the
// pointer is null and the delete does nothing.
void tst_PopupDialPad::makePad()
{
    delete m_pad;
    // The popup gives the dial pad the host window as parent; so do we.
    m_pad = new CQuickDialPadDialog(m_hostWindow.get());
    m_pad->show();
}

void tst_PopupDialPad::cleanup()
{
    m_hostWindow.reset(); // takes the dial pad with it
    m_sandbox.reset();
}

// Finds a key by its tool tip, which has to equal the text that the key types. Only children of
// widgetKeyboard are searched; null means that no key matches.
QPushButton *tst_PopupDialPad::key(const QString &text) const
{
    const auto keys = m_pad->findChild<QWidget *>("widgetKeyboard")->findChildren<QPushButton *>();
    for (QPushButton *k : keys) {
        if (k->toolTip() == text)
            return k;
    }
    return nullptr;
}

CMissItem *tst_PopupDialPad::row(int index) const
{
    return qobject_cast<CMissItem *>(missedList()->itemWidget(missedList()->item(index)));
}

// Reads the device ids from the top row down, so the newest comes first. GetItemInfo() fills all
// three arguments, and the two texts are dropped here.
QList<int64_t> tst_PopupDialPad::rowIds() const
{
    QList<int64_t> ids;
    for (int i = 0; i < missedList()->count(); ++i) {
        QString first, second;
        int64_t id = 0;
        row(i)->GetItemInfo(first, second, id);
        ids.append(id);
    }
    return ids;
}

void tst_PopupDialPad::startsOnTheDialPage()
{
    QCOMPARE(m_pad->size(), QSize(300, 376));
    QVERIFY(m_pad->windowFlags().testFlag(Qt::Tool));
    QVERIFY(m_pad->windowFlags().testFlag(Qt::FramelessWindowHint));
    // The pad has a parent and is still a window of its own, because Qt::Tool makes it top-level.
    // The parent keeps ownership.
    QVERIFY(m_pad->isWindow());
    // Eight characters stand in a new pad's field; the expected texts of the key and backspace
    // tests are built on them.
    QCOMPARE(numberField()->text(), QString("1#1#8001"));
    QVERIFY(numberField()->isReadOnly());
    QVERIFY(m_pad->findChild<QWidget *>("widgetDial")->isVisible());
    QVERIFY(!m_pad->findChild<QWidget *>("widgetMissCall")->isVisible());
    QVERIFY(button("pushButtonDial")->isChecked());
    QVERIFY(!button("pushButtonMissCall")->isChecked());
    QCOMPARE(button("pushButtonDial")->text(), QString("Dial"));
    QCOMPARE(button("pushButtonMissCall")->text(), QString("Missed video intercom"));
}

// Each expected text is the starting 1#1#8001 followed by the keys: Q, -, #, M and 0 give
// 1#1#8001Q-#M0.
void tst_PopupDialPad::keysAppendTheirTextInClickOrder_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one digit") << QStringList{"2"} << "1#1#80012";
    QTest::newRow("letters and marks") << QStringList{"Q", "-", "#", "M", "0"} << "1#1#8001Q-#M0";
    QTest::newRow("corners of both grids")
        << QStringList{"1", "0", "Q", "P", "A", "L", "-", "#"} << "1#1#800110QPAL-#";
}

void tst_PopupDialPad::keysAppendTheirTextInClickOrder()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, expected);
    for (const QString &text : keys) {
        QPushButton *k = key(text);
        QVERIFY2(k, qPrintable(text));
        QTest::mouseClick(k, Qt::LeftButton);
    }
    // Queued: nothing is typed until the event loop runs.
    QCOMPARE(numberField()->text(), QString("1#1#8001"));
    // All the clicks were made before the loop ran, so this also proves that the queued texts
    // arrive in click order.
    QTRY_COMPARE_WITH_TIMEOUT(numberField()->text(), expected, 2000);
}

void tst_PopupDialPad::backspaceDropsTheLastCharacter_data()
{
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one") << 1 << "1#1#800";
    QTest::newRow("all eight") << 8 << "";
    // The ninth press meets a field already emptied by the first eight and must leave it empty.
    QTest::newRow("one more on empty") << 9 << "";
}

void tst_PopupDialPad::backspaceDropsTheLastCharacter()
{
    QFETCH(int, presses);
    QFETCH(QString, expected);
    for (int i = 0; i < presses; ++i)
        QTest::mouseClick(button("pushButtonDel"), Qt::LeftButton);
    // Compared without waiting: unlike a key, backspace takes effect within the click itself.
    QCOMPARE(numberField()->text(), expected);
}

void tst_PopupDialPad::okSendsTheTextAsShown()
{
    QSignalSpy spy(m_pad.data(), &CQuickDialPadDialog::sgnVIClickedForNum);
    QTest::mouseClick(key("2"), Qt::LeftButton);
    // The key's text is queued, so OK must wait for it; clicked at once it would still send
    // 1#1#8001.
    QTRY_COMPARE_WITH_TIMEOUT(numberField()->text(), QString("1#1#80012"), 2000);
    QTest::mouseClick(button("pushButtonOK"), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QString("1#1#80012"));
    // Sending neither hides the pad nor clears the field.
    QVERIFY(m_pad->isVisible());
    QCOMPARE(numberField()->text(), QString("1#1#80012"));

    // An empty field goes out as it is: the page answers for it.
    for (int i = 0; i < 9; ++i)
        QTest::mouseClick(button("pushButtonDel"), Qt::LeftButton);
    // The field held nine characters, 1#1#80012, so the nine presses above have just emptied it.
    // The signal must still go out.
    QTest::mouseClick(button("pushButtonOK"), Qt::LeftButton);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toString(), QString());
}

// A skin name with "white" anywhere in it, in any case, takes the White folder; any other name
// falls back to DustyBlue, as Graphite does.
void tst_PopupDialPad::keyImagesFollowTheSkinName_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QString>("folder");
    QTest::newRow("White") << "White"
                           << "White";
    QTest::newRow("capitals") << "WHITE"
                              << "White";
    QTest::newRow("lower case inside") << "classic_white_2"
                                       << "White";
    QTest::newRow("DustyBlue") << "DustyBlue"
                               << "DustyBlue";
    QTest::newRow("other name") << "Graphite"
                                << "DustyBlue";
}

void tst_PopupDialPad::keyImagesFollowTheSkinName()
{
    QFETCH(QString, skin);
    QFETCH(QString, folder);
    KestravaControl::setSkinVersion(skin);
    // The pad made by init() was built before the skin changed, so a new one is needed to see the
    // new name.
    makePad();
    const QString first = key("1")->styleSheet();
    const QString last = key("#")->styleSheet();
    QVERIFY2(first.contains(QString("url(./Skin/%1/Kestrava/keyboard_1_n.png)").arg(folder)),
             qPrintable(first));
    QVERIFY2(first.contains(QString("url(./Skin/%1/Kestrava/keyboard_1_p.png)").arg(folder)),
             qPrintable(first));
    // Key 1 uses image 1 and key # uses image 38, so a shift in the numbering between them shows
    // up here.
    QVERIFY2(last.contains(QString("url(./Skin/%1/Kestrava/keyboard_38_n.png)").arg(folder)),
             qPrintable(last));
    // The raw skin name must not reach the path. The search is case-sensitive, so for the skin
    // WHITE the folder White does not count as a match.
    QVERIFY(!first.contains(skin) || skin == folder);
}

void tst_PopupDialPad::tabsSwitchPages()
{
    QWidget *dialPage = m_pad->findChild<QWidget *>("widgetDial");
    QWidget *missedPage = m_pad->findChild<QWidget *>("widgetMissCall");

    QTest::mouseClick(button("pushButtonMissCall"), Qt::LeftButton);
    QVERIFY(missedPage->isVisible());
    QVERIFY(!dialPage->isVisible());
    QVERIFY(button("pushButtonMissCall")->isChecked());
    QVERIFY(!button("pushButtonDial")->isChecked());

    // A second click on the checked tab leaves it checked.
    QTest::mouseClick(button("pushButtonMissCall"), Qt::LeftButton);
    QVERIFY(button("pushButtonMissCall")->isChecked());
    QVERIFY(missedPage->isVisible());

    QTest::mouseClick(button("pushButtonDial"), Qt::LeftButton);
    QVERIFY(dialPage->isVisible());
    QVERIFY(!missedPage->isVisible());
    QVERIFY(button("pushButtonDial")->isChecked());
    QVERIFY(!button("pushButtonMissCall")->isChecked());

    // The same switch made by a call instead of a click; here just the pages are checked, not the
    // tab buttons.
    m_pad->ShowMissedPage(true);
    QVERIFY(missedPage->isVisible());
    QVERIFY(!dialPage->isVisible());
    m_pad->ShowMissedPage(false);
    QVERIFY(dialPage->isVisible());
    QVERIFY(!missedPage->isVisible());
}

void tst_PopupDialPad::closeHidesAndKeepsContents()
{
    m_pad->AddMissedItem("Gate", "27/01/01 06:00", 4);
    QTest::mouseClick(button("pushButtonDel"), Qt::LeftButton);
    QTest::mouseClick(button("pushButtonClose"), Qt::LeftButton);
    QVERIFY(!m_pad->isVisible());
    // Runs pending deferred deletes now. Had closing the pad scheduled its deletion, m_pad would
    // be null on the next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_pad);
    m_pad->show();
    QCOMPARE(numberField()->text(), QString("1#1#800"));
    QCOMPARE(missedList()->count(), 1);
}

void tst_PopupDialPad::missedListKeepsTheNewestHundred()
{
    // Device 1 is added first, so the 101st row pushes it out and the list reads 101 down to 2.
    for (int i = 1; i <= 101; ++i)
        m_pad->AddMissedItem(QString("Device %1").arg(i), "27/01/01 06:00", i);
    QCOMPARE(missedList()->count(), 100);
    const QList<int64_t> ids = rowIds();
    QCOMPARE(ids.first(), int64_t(101));
    QCOMPARE(ids.last(), int64_t(2));
    QVERIFY(!ids.contains(1));
    // The newest row is also the current one after each addition has shifted the others down.
    QCOMPARE(missedList()->currentRow(), 0);

    QString first, second;
    int64_t id = 0;
    row(0)->GetItemInfo(first, second, id);
    QCOMPARE(first, QString("Device 101"));
    QCOMPARE(second, QString("27/01/01 06:00"));
}

// Rows 0 and 2 are the two rows of device 5; row 1 belongs to device 7 and has to survive.
void tst_PopupDialPad::callBackCallsOnceAndRemovesEveryRowOfTheDevice_data()
{
    QTest::addColumn<int>("clickedRow");
    QTest::newRow("newest row of 5") << 0;
    QTest::newRow("oldest row of 5") << 2;
}

void tst_PopupDialPad::callBackCallsOnceAndRemovesEveryRowOfTheDevice()
{
    QFETCH(int, clickedRow);
    // Added oldest first: the list reads 5, 7, 5 from the top.
    m_pad->AddMissedItem("Gate", "27/01/01 06:00", 5);
    m_pad->AddMissedItem("Villa", "27/01/01 06:01", 7);
    m_pad->AddMissedItem("Gate", "27/01/01 06:02", 5);
    QCOMPARE(rowIds(), (QList<int64_t>{5, 7, 5}));
    m_pad->ShowMissedPage(true);

    QSignalSpy spy(m_pad.data(), &CQuickDialPadDialog::sgnVIClicked);
    // Both widgets are looked up before the click, since row() cannot find them once they have
    // left the list.
    QPointer<CMissItem> clicked = row(clickedRow);
    // The row of device 5 that is not clicked: row 2 when 0 is clicked, otherwise row 0.
    QPointer<CMissItem> other = row(clickedRow == 0 ? 2 : 0);
    QPushButton *callBack = clicked->findChild<QPushButton *>("pushButtonCallBack");
    QTest::mouseClick(callBack, Qt::LeftButton);

    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<int64_t>(), int64_t(5));
    QCOMPARE(rowIds(), (QList<int64_t>{7}));
    // The rows leave the list at once; their widgets go on a later pass, never
    // inside their own click.
    QVERIFY(clicked);
    QVERIFY(!clicked->isVisible());
    // Here the event loop runs and the deferred deletion of both widgets takes place.
    QTRY_VERIFY_WITH_TIMEOUT(!clicked && !other, 2000);
    QCOMPARE(missedList()->count(), 1);
}

void tst_PopupDialPad::aRowTakenDuringItsOwnCallLivesUntilTheClickReturns_data()
{
    QTest::addColumn<bool>("pushedOut");
    QTest::newRow("a new missed call pushes it out") << true;
    QTest::newRow("its device is removed") << false;
}

// The page places the call inside the click, in a nested event loop that
// runs until the device answers; the list may change meanwhile.
void tst_PopupDialPad::aRowTakenDuringItsOwnCallLivesUntilTheClickReturns()
{
    QFETCH(bool, pushedOut);
    // Added oldest first: device 1 is the oldest row, and also the newest.
    for (int i = 1; i <= 99; ++i)
        m_pad->AddMissedItem(QString("Device %1").arg(i), "27/01/01 06:00", i);
    // The 100th row fills the list exactly, so nothing has been pushed out yet.
    m_pad->AddMissedItem("Device 1", "27/01/01 06:01", 1);
    m_pad->ShowMissedPage(true);
    // Row 99 is the oldest, the first to go when another call is added. Row 0 is the second row of
    // the same device.
    QPointer<CMissItem> clicked = row(99);
    QPointer<CMissItem> newest = row(0);
    QVERIFY(clicked && newest);

    bool aliveAfterTheCall = false;
    QSignalSpy spy(m_pad.data(), &CQuickDialPadDialog::sgnVIClicked);
    // Declared after the locals that the slot captures by reference, so it is destroyed before
    // them and takes the connection with it.
    QObject context;
    connect(m_pad.data(), &CQuickDialPadDialog::sgnVIClicked, &context, [&](int64_t) {
        // The click is still on the stack while this loop runs. A plain deleteLater() made inside
        // the loop would be carried out by that same loop, destroying the row under its own click.
        QEventLoop call;
        // The list changes after 10 ms and the loop ends after 100 ms, which leaves some 90 ms in
        // which a row deleted too early would be noticed.
        QTimer::singleShot(10, m_pad.data(), [&] {
            if (pushedOut)
                m_pad->AddMissedItem("Device 500", "27/01/01 06:02", 500);
            else
                m_pad->RemoveMissedItems(1);
        });
        QTimer::singleShot(100, &call, &QEventLoop::quit);
        call.exec();
        // Read before the slot returns, so still inside the click.
        aliveAfterTheCall = !clicked.isNull();
    });
    QTest::mouseClick(clicked->findChild<QPushButton *>("pushButtonCallBack"), Qt::LeftButton);

    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<int64_t>(), int64_t(1));
    QVERIFY(aliveAfterTheCall);
    QVERIFY(!rowIds().contains(1));
    // Pushed out: 100 rows, one added and one dropped, then the other row of device 1 goes,
    // leaving 99. Device removed: both its rows go, leaving 98.
    QCOMPARE(missedList()->count(), pushedOut ? 99 : 98);
    QTRY_VERIFY_WITH_TIMEOUT(!clicked && !newest, 2000);
}

void tst_PopupDialPad::removeMissedItemsTakesAdjacentRows()
{
    // The list reads 5, 9, 5, 5, 3. The adjacent pair matters: a loop that steps forward after
    // each removal would skip the second of the two.
    for (int64_t id : {3, 5, 5, 9, 5})
        m_pad->AddMissedItem("Device", "27/01/01 06:00", id);
    QCOMPARE(rowIds(), (QList<int64_t>{5, 9, 5, 5, 3}));
    m_pad->RemoveMissedItems(5);
    QCOMPARE(rowIds(), (QList<int64_t>{9, 3}));
    // An id without rows changes nothing.
    m_pad->RemoveMissedItems(42);
    QCOMPARE(rowIds(), (QList<int64_t>{9, 3}));
}

void tst_PopupDialPad::missedListEmptiness()
{
    QVERIFY(m_pad->IsMissedListEmpty());
    m_pad->AddMissedItem("Gate", "27/01/01 06:00", 5);
    m_pad->AddMissedItem("Gate", "27/01/01 06:01", 5);
    QVERIFY(!m_pad->IsMissedListEmpty());
    // One call takes both rows of the device, so the list is empty again.
    m_pad->RemoveMissedItems(5);
    QVERIFY(m_pad->IsMissedListEmpty());
}

QTEST_MAIN(tst_PopupDialPad)
#include "tst_popup_dialpad.moc"
