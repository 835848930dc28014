#include "CMissItem.h"
#include "CQuickDialPadDialog.h"
#include "QuickVIWidget.h"

#include <HostSandbox.h>
#include <PluginHostControl.h>
#include <SystemControl.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(Corvex::RejectReason)

namespace {

constexpr int64_t kDevice = 1001;
constexpr int64_t kOtherDevice = 1002;

void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A left-button press on the popup, moves by the given offsets from the
// press point, and the release at the last one (at the press point when
// there are none).
void drag(QWidget *popup, const QList<QPoint> &offsets)
{
    const QPoint press(40, 24);
    sendMouse(popup, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    const QPoint origin = popup->pos();
    for (const QPoint &offset : offsets) {
        // The popup may have moved: express the pointer in its current coordinates.
        const QPoint local = press + offset - (popup->pos() - origin);
        sendMouse(popup, QEvent::MouseMove, local, Qt::NoButton, Qt::LeftButton);
    }
    const QPoint last = offsets.isEmpty() ? QPoint() : offsets.last();
    sendMouse(popup, QEvent::MouseButtonRelease, press + last - (popup->pos() - origin),
              Qt::LeftButton, Qt::NoButton);
}

void click(QWidget *popup)
{
    drag(popup, {});
}

} // namespace

// The popup in a host-like window, offscreen, through its real entry points:
// the page's calls, the mouse, the close button and the host's hub.
class tst_PopupWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void restsAtTheRightEdge();
    void ringEndsForTheCurrentDevice_data();
    void ringEndsForTheCurrentDevice();
    void notificationsForAnotherDeviceAreIgnored_data();
    void notificationsForAnotherDeviceAreIgnored();
    void missedWithNothingRinging();
    void clickWhileRingingAnswers_data();
    void clickWhileRingingAnswers();
    void repeatedRingStillReturnsToTheStateBefore();
    void closeWhileRingingDeclinesOnce();
    void closeAtRestOnlyHides();
    void clickFromMissedOpensTheMissedPage();
    void clickAtRestOpensTheDialPage();
    void setMissedState_data();
    void setMissedState();
    void stopRinging_data();
    void stopRinging();
    void removingADeviceWhileRinging_data();
    void removingADeviceWhileRinging();
    void hubAnswersAndIgnores();
    void hubIsToldOfTheRing();
    void setStateOutOfRange_data();
    void setStateOutOfRange();
    void dialPadSignalsAreForwarded();
    void paintShapesThePopup_data();
    void paintShapesThePopup();
    void missingSkinLeavesTheWholeRectangle();
    void paintRaisesThePopupAboveItsSiblings();

    void drag_data();
    void drag();
    void dialPadFollowsTheDrag();
    void resizeKeepsTheRelativeHeight_data();
    void resizeKeepsTheRelativeHeight();
    void resizeAfterAParentOfNoHeight_data();
    void resizeAfterAParentOfNoHeight();
    void destroyDialPad();

private:
    CQuickDialPadDialog *dialPad() const { return m_host->findChild<CQuickDialPadDialog *>(); }
    QPushButton *closeButton() const { return m_popup->findChild<QPushButton *>("btnClose"); }
    QString labelText() const { return m_popup->findChild<QLabel *>("label")->text(); }
    void ring(int64_t device);
    void goMissed();
    void settleAt(int y);

    std::unique_ptr<HostSandbox> m_sandbox;
    std::unique_ptr<QWidget> m_window; // the host's main window
    QWidget *m_host = nullptr;         // the page's parent widget inside it
    QPointer<QuickVIWidget> m_popup;
};

void tst_PopupWidget::initTestCase()
{
    qRegisterMetaType<int64_t>("int64_t");
    qRegisterMetaType<Corvex::RejectReason>("Corvex::RejectReason");
    qRegisterMetaType<TarvelModel::VIStatus>("TarvelModel::VIStatus");
}

void tst_PopupWidget::init()
{
    m_sandbox = std::make_unique<HostSandbox>();
    m_window = std::make_unique<QWidget>();
    m_window->resize(1400, 1000);
    m_host = new QWidget(m_window.get());
    m_host->setGeometry(0, 0, 1000, 1000);
    m_window->show();
    m_popup = new QuickVIWidget(m_host);
    m_popup->show();
}

void tst_PopupWidget::cleanup()
{
    delete m_popup;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_window.reset();
    m_sandbox.reset();
}

void tst_PopupWidget::ring(int64_t device)
{
    m_popup->SetDevUniqueID(device);
    m_popup->OnVIStateChanged(device, VideoIntercomState_Invite);
}

void tst_PopupWidget::goMissed()
{
    m_popup->OnVIStateChanged(0, VideoIntercomState_Cancel);
}

void tst_PopupWidget::settleAt(int y)
{
    ::drag(m_popup, {QPoint(0, y - m_popup->y())});
}

void tst_PopupWidget::restsAtTheRightEdge()
{
    QCOMPARE(m_popup->geometry(), QRect(1000 - 80, 3 * 1000 / 5 - 24, 80, 48));
    QVERIFY(!m_popup->isWindow());
    QVERIFY(m_popup->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(dialPad());
    QVERIFY(!dialPad()->isVisible());
    QCOMPARE(dialPad()->size(), QSize(300, 376));
    // Left of the popup, bottom level with it, in screen coordinates.
    const QPoint corner = m_host->mapToGlobal(QPoint(920, 576 + 47));
    QCOMPARE(m_popup->GetDialPadPlacement(), QRect(corner.x() - 300, corner.y() - 376, 300, 376));
}

void tst_PopupWidget::ringEndsForTheCurrentDevice_data()
{
    QTest::addColumn<bool>("missedBefore");
    QTest::addColumn<int>("notification");
    QTest::addColumn<int>("state");
    QTest::addColumn<int64_t>("device");
    QTest::newRow("caller cancels") << false << 3 << 2 << int64_t(0);
    QTest::newRow("missed") << false << 2 << 2 << int64_t(0);
    QTest::newRow("accepted elsewhere") << false << 4 << 1 << int64_t(0);
    QTest::newRow("rejected elsewhere, missed before") << true << 5 << 2 << int64_t(0);
    QTest::newRow("hang-up changes nothing") << false << 6 << 3 << kDevice;
}

void tst_PopupWidget::ringEndsForTheCurrentDevice()
{
    QFETCH(bool, missedBefore);
    QFETCH(int, notification);
    QFETCH(int, state);
    QFETCH(int64_t, device);
    if (missedBefore)
        goMissed();
    ring(kDevice);
    QCOMPARE(m_popup->width(), 202);
    QCOMPARE(m_popup->x(), 1000 - 202);
    // The host does not know the device: the text stands alone.
    QCOMPARE(labelText(), QString("Incoming call"));

    m_popup->OnVIStateChanged(kDevice, VideoIntercomState(notification));
    QCOMPARE(m_popup->GetDevUniqueID(), device);
    const int width = state == 3 ? 202 : 80;
    QCOMPARE(m_popup->geometry(), QRect(1000 - width, 576, width, 48));
    QCOMPARE(labelText().isEmpty(), state != 3);

    // What the next click does tells the state apart.
    QSignalSpy accepted(m_popup.data(), &QuickVIWidget::sgnAcceptTalkClicked);
    QSignalSpy missed(m_popup.data(), &QuickVIWidget::sgnMissedChanaged);
    click(m_popup);
    QCOMPARE(accepted.count(), state == 3 ? 1 : 0);
    QCOMPARE(missed.count(), state == 2 ? 1 : 0);
}

void tst_PopupWidget::notificationsForAnotherDeviceAreIgnored_data()
{
    QTest::addColumn<int>("notification");
    for (int n : {1, 2, 3, 4, 5, 6})
        QTest::newRow(qPrintable(QString("state %1").arg(n))) << n;
}

void tst_PopupWidget::notificationsForAnotherDeviceAreIgnored()
{
    QFETCH(int, notification);
    ring(kDevice);
    const QString text = labelText();
    m_popup->OnVIStateChanged(kOtherDevice, VideoIntercomState(notification));
    m_popup->OnVIStateChanged(0, VideoIntercomState(notification));
    QCOMPARE(m_popup->GetDevUniqueID(), kDevice);
    QCOMPARE(m_popup->width(), 202);
    QCOMPARE(labelText(), text);
    QSignalSpy accepted(m_popup.data(), &QuickVIWidget::sgnAcceptTalkClicked);
    click(m_popup);
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(accepted.at(0).at(0).value<int64_t>(), kDevice);
}

void tst_PopupWidget::missedWithNothingRinging()
{
    // A missed call that the server reports while nothing rings.
    goMissed();
    QCOMPARE(m_popup->width(), 80);
    QCOMPARE(m_popup->GetDevUniqueID(), int64_t(0));
    QSignalSpy missed(m_popup.data(), &QuickVIWidget::sgnMissedChanaged);
    click(m_popup);
    QCOMPARE(missed.count(), 1);
}

void tst_PopupWidget::clickWhileRingingAnswers_data()
{
    QTest::addColumn<bool>("missedBefore");
    QTest::newRow("from normal") << false;
    QTest::newRow("from missed") << true;
}

void tst_PopupWidget::clickWhileRingingAnswers()
{
    QFETCH(bool, missedBefore);
    if (missedBefore)
        goMissed();
    ring(kDevice);
    QSignalSpy accepted(m_popup.data(), &QuickVIWidget::sgnAcceptTalkClicked);
    QSignalSpy cancelled(m_popup.data(), &QuickVIWidget::sgnCancelVI);
    click(m_popup);
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(accepted.at(0).at(0).value<int64_t>(), kDevice);
    QCOMPARE(cancelled.count(), 0);
    QCOMPARE(m_popup->GetDevUniqueID(), int64_t(0));
    QCOMPARE(m_popup->width(), 80);
    QVERIFY(labelText().isEmpty());
    QVERIFY(m_popup->isVisible());

    // Back in the state before the ring: a missed state still opens the list.
    QSignalSpy missed(m_popup.data(), &QuickVIWidget::sgnMissedChanaged);
    click(m_popup);
    QCOMPARE(missed.count(), missedBefore ? 1 : 0);
    QCOMPARE(accepted.count(), 1);
}

void tst_PopupWidget::repeatedRingStillReturnsToTheStateBefore()
{
    ring(kDevice);
    ring(kDevice);
    QSignalSpy accepted(m_popup.data(), &QuickVIWidget::sgnAcceptTalkClicked);
    click(m_popup);
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(m_popup->width(), 80);
    QVERIFY(labelText().isEmpty());
    click(m_popup);
    QCOMPARE(accepted.count(), 1);
    QVERIFY(dialPad()->isVisible());
}

void tst_PopupWidget::closeWhileRingingDeclinesOnce()
{
    ring(kDevice);
    QSignalSpy cancelled(m_popup.data(), &QuickVIWidget::sgnCancelVI);
    QTest::mouseClick(closeButton(), Qt::LeftButton);
    QCOMPARE(cancelled.count(), 1);
    const QList<QVariant> args = cancelled.at(0);
    QCOMPARE(args.at(0).value<int64_t>(), kDevice);
    QCOMPARE(args.at(1).toBool(), true);
    QCOMPARE(args.at(2).value<Corvex::RejectReason>(), Corvex::RejectReason_Busy);
    QCOMPARE(args.at(3).value<TarvelModel::VIStatus>(), TarvelModel::VIStatus_Reject);
    QVERIFY(!m_popup->isVisible());
    QVERIFY(m_popup); // hidden, not deleted
    QCOMPARE(m_popup->width(), 80);
    QCOMPARE(m_popup->GetDevUniqueID(), int64_t(0));

    m_popup->show();
    QTest::mouseClick(closeButton(), Qt::LeftButton);
    QCOMPARE(cancelled.count(), 1);
    QVERIFY(!m_popup->isVisible());
}

void tst_PopupWidget::closeAtRestOnlyHides()
{
    click(m_popup);
    QVERIFY(dialPad()->isVisible());
    QSignalSpy cancelled(m_popup.data(), &QuickVIWidget::sgnCancelVI);
    QTest::mouseClick(closeButton(), Qt::LeftButton);
    QCOMPARE(cancelled.count(), 0);
    QVERIFY(!m_popup->isVisible());
    QVERIFY(!dialPad()->isVisible());
}

void tst_PopupWidget::clickFromMissedOpensTheMissedPage()
{
    goMissed();
    QSignalSpy missed(m_popup.data(), &QuickVIWidget::sgnMissedChanaged);
    click(m_popup);
    QCOMPARE(missed.count(), 1);
    QVERIFY(dialPad()->isVisible());
    QVERIFY(dialPad()->findChild<QWidget *>("widgetMissCall")->isVisible());
    QVERIFY(!dialPad()->findChild<QWidget *>("widgetDial")->isVisible());
    QCOMPARE(dialPad()->geometry(), m_popup->GetDialPadPlacement());

    // Now at rest: the next click opens the dial page and reports nothing.
    click(m_popup);
    QCOMPARE(missed.count(), 1);
    QVERIFY(dialPad()->findChild<QWidget *>("widgetDial")->isVisible());
}

void tst_PopupWidget::clickAtRestOpensTheDialPage()
{
    dialPad()->ShowMissedPage(true);
    click(m_popup);
    QVERIFY(dialPad()->isVisible());
    QVERIFY(dialPad()->findChild<QWidget *>("widgetDial")->isVisible());
    QCOMPARE(dialPad()->geometry(), m_popup->GetDialPadPlacement());

    // A ring hides the dial pad.
    ring(kDevice);
    QVERIFY(!dialPad()->isVisible());
}

void tst_PopupWidget::setMissedState_data()
{
    QTest::addColumn<bool>("ringing");
    QTest::newRow("at rest: at once") << false;
    QTest::newRow("ringing: once the ring ends") << true;
}

void tst_PopupWidget::setMissedState()
{
    QFETCH(bool, ringing);
    if (ringing)
        ring(kDevice);
    m_popup->SetMissedState();
    QCOMPARE(m_popup->width(), ringing ? 202 : 80);
    QCOMPARE(m_popup->GetDevUniqueID(), ringing ? kDevice : int64_t(0));
    QSignalSpy accepted(m_popup.data(), &QuickVIWidget::sgnAcceptTalkClicked);
    QSignalSpy missed(m_popup.data(), &QuickVIWidget::sgnMissedChanaged);
    if (ringing) {
        click(m_popup);
        QCOMPARE(accepted.count(), 1);
    }
    click(m_popup);
    QCOMPARE(missed.count(), 1);
}

void tst_PopupWidget::stopRinging_data()
{
    QTest::addColumn<int64_t>("device");
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("stops");
    QTest::newRow("current goes offline") << kDevice << false << true;
    QTest::newRow("current is online") << kDevice << true << false;
    QTest::newRow("another goes offline") << kOtherDevice << false << false;
}

void tst_PopupWidget::stopRinging()
{
    QFETCH(int64_t, device);
    QFETCH(bool, online);
    QFETCH(bool, stops);
    goMissed();
    ring(kDevice);
    m_popup->StopRinging(device, online);
    QCOMPARE(m_popup->GetDevUniqueID(), stops ? int64_t(0) : kDevice);
    QCOMPARE(m_popup->width(), stops ? 80 : 202);
    if (stops) {
        // Back to the missed state it rang from.
        QSignalSpy missed(m_popup.data(), &QuickVIWidget::sgnMissedChanaged);
        click(m_popup);
        QCOMPARE(missed.count(), 1);
    }
}

void tst_PopupWidget::removingADeviceWhileRinging_data()
{
    QTest::addColumn<int64_t>("removed");
    QTest::addColumn<bool>("stillRinging");
    QTest::newRow("another device") << kOtherDevice << true;
    QTest::newRow("the ringing device") << kDevice << false;
}

void tst_PopupWidget::removingADeviceWhileRinging()
{
    QFETCH(int64_t, removed);
    QFETCH(bool, stillRinging);
    ring(kDevice);
    // What the page does when the host removes a device.
    m_popup->RemoveMissedRecord(removed);
    QVERIFY(m_popup->IsMissedListEmpty());
    m_popup->SetState(QuickVIState_Normal);
    m_popup->StopRinging(removed, false);

    QCOMPARE(m_popup->GetDevUniqueID(), stillRinging ? kDevice : int64_t(0));
    QCOMPARE(m_popup->width(), stillRinging ? 202 : 80);
    QSignalSpy accepted(m_popup.data(), &QuickVIWidget::sgnAcceptTalkClicked);
    QSignalSpy missed(m_popup.data(), &QuickVIWidget::sgnMissedChanaged);
    if (stillRinging) {
        click(m_popup);
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(accepted.at(0).at(0).value<int64_t>(), kDevice);
    } else {
        // Nothing rings any more: a missed call that the server reports shows.
        goMissed();
        click(m_popup);
        QCOMPARE(missed.count(), 1);
    }
    // Either way the popup rests in the normal state now.
    QCOMPARE(m_popup->width(), 80);
    click(m_popup);
    QCOMPARE(accepted.count(), stillRinging ? 1 : 0);
    QCOMPARE(missed.count(), stillRinging ? 0 : 1);
    QVERIFY(dialPad()->isVisible());
}

void tst_PopupWidget::hubAnswersAndIgnores()
{
    ring(kDevice);
    QSignalSpy accepted(m_popup.data(), &QuickVIWidget::sgnAcceptTalkClicked);
    KestravaControl::emitControlOpenVIDialog();
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(accepted.at(0).at(0).value<int64_t>(), kDevice);

    ring(kOtherDevice);
    QSignalSpy cancelled(m_popup.data(), &QuickVIWidget::sgnCancelVI);
    KestravaControl::emitIgnoreRinging();
    QCOMPARE(cancelled.count(), 1);
    QCOMPARE(cancelled.at(0).at(0).value<int64_t>(), kOtherDevice);
    QVERIFY(!m_popup->isVisible());

    // At rest the open request opens the dial pad.
    m_popup->show();
    KestravaControl::emitControlOpenVIDialog();
    QVERIFY(dialPad()->isVisible());
    QCOMPARE(accepted.count(), 1);
}

void tst_PopupWidget::hubIsToldOfTheRing()
{
    const int before = KestravaControl::widgetVisibilityRequests().size();
    ring(kDevice);
    const auto requests = KestravaControl::widgetVisibilityRequests();
    QCOMPARE(requests.size(), before + 1);
    QCOMPARE(requests.last().state, 0);
    // The server core knows no number for this device.
    QCOMPARE(requests.last().number, QString());
}

void tst_PopupWidget::setStateOutOfRange_data()
{
    QTest::addColumn<int>("value");
    QTest::newRow("0") << 0;
    QTest::newRow("4") << 4;
    QTest::newRow("-1") << -1;
}

void tst_PopupWidget::setStateOutOfRange()
{
    QFETCH(int, value);
    ring(kDevice);
    const QRect geometry = m_popup->geometry();
    const QString text = labelText();
    m_popup->SetState(QuickVIState(value));
    QCOMPARE(m_popup->geometry(), geometry);
    QCOMPARE(labelText(), text);

    // Nothing is drawn: the popup shows its bare background, no ring image.
    const QImage drawn = m_popup->grab().toImage();
    m_popup->SetState(QuickVIState_Ring);
    const QImage ringing = m_popup->grab().toImage();
    QVERIFY(drawn != ringing);
    // Neither a click nor a close acts in an unknown state.
    QSignalSpy accepted(m_popup.data(), &QuickVIWidget::sgnAcceptTalkClicked);
    QSignalSpy cancelled(m_popup.data(), &QuickVIWidget::sgnCancelVI);
    m_popup->SetState(QuickVIState(value));
    click(m_popup);
    QTest::mouseClick(closeButton(), Qt::LeftButton);
    QCOMPARE(accepted.count(), 0);
    QCOMPARE(cancelled.count(), 0);
}

void tst_PopupWidget::dialPadSignalsAreForwarded()
{
    QSignalSpy byNumber(m_popup.data(), &QuickVIWidget::sgnVIClickedForNum);
    QSignalSpy byDevice(m_popup.data(), &QuickVIWidget::sgnVIClicked);
    click(m_popup);
    QTest::mouseClick(dialPad()->findChild<QPushButton *>("pushButtonOK"), Qt::LeftButton);
    QCOMPARE(byNumber.count(), 1);
    QCOMPARE(byNumber.at(0).at(0).toString(), QString("1#1#8001"));

    dialPad()->AddMissedItem("Gate", "27/01/01 06:00", kDevice);
    dialPad()->ShowMissedPage(true);
    auto *row = qobject_cast<CMissItem *>(dialPad()->findChild<QListWidget *>()->itemWidget(
        dialPad()->findChild<QListWidget *>()->item(0)));
    QTest::mouseClick(row->findChild<QPushButton *>("pushButtonCallBack"), Qt::LeftButton);
    QCOMPARE(byDevice.count(), 1);
    QCOMPARE(byDevice.at(0).at(0).value<int64_t>(), kDevice);
    QVERIFY(m_popup->IsMissedListEmpty());
}

void tst_PopupWidget::paintShapesThePopup_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("image");
    for (const QString &skin : {QString("DustyBlue"), QString("White")}) {
        QTest::newRow(qPrintable(skin + " normal")) << skin << 1 << "call_normal";
        QTest::newRow(qPrintable(skin + " missed")) << skin << 2 << "call_missed";
        QTest::newRow(qPrintable(skin + " ring")) << skin << 3 << "call_ring";
    }
}

void tst_PopupWidget::paintShapesThePopup()
{
    QFETCH(QString, skin);
    QFETCH(int, state);
    QFETCH(QString, image);
    KestravaControl::setSkinVersion(skin);
    delete m_popup;
    m_popup = new QuickVIWidget(m_host);
    m_popup->show();
    if (state == 2)
        goMissed();
    if (state == 3)
        ring(kDevice);
    m_popup->grab();

    // The black pixels of the mask image are the popup's visible part.
    const QImage mask(QString("./Skin/%1/Kestrava/%2_mask.png").arg(skin, image));
    QVERIFY(!mask.isNull());
    QCOMPARE(mask.size(), m_popup->size());
    const QRegion shape = m_popup->mask();
    int visible = 0;
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            const bool black = mask.pixelColor(x, y) == QColor(0, 0, 0, 255);
            visible += black ? 1 : 0;
            QVERIFY2(shape.contains(QPoint(x, y)) == black,
                     qPrintable(QString("%1,%2").arg(x).arg(y)));
        }
    }
    QVERIFY(visible > 0);
    QVERIFY(visible < mask.width() * mask.height());
}

void tst_PopupWidget::missingSkinLeavesTheWholeRectangle()
{
    KestravaControl::setSkinVersion("NoSuchSkin");
    delete m_popup;
    m_popup = new QuickVIWidget(m_host);
    m_popup->show();
    m_popup->grab();
    QVERIFY(m_popup->mask().isEmpty());
    ring(kDevice);
    m_popup->grab();
    QVERIFY(m_popup->mask().isEmpty());
    QCOMPARE(labelText(), QString("Incoming call"));
}

void tst_PopupWidget::paintRaisesThePopupAboveItsSiblings()
{
    auto *sibling = new QWidget(m_host);
    sibling->setGeometry(m_host->rect());
    sibling->show();
    QCOMPARE(m_host->children().last(), sibling);
    m_popup->grab();
    QCOMPARE(m_host->children().last(), m_popup.data());
}

void tst_PopupWidget::drag_data()
{
    QTest::addColumn<QList<QPoint>>("moves");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("isClick");
    QTest::newRow("no move") << QList<QPoint>{} << 576 << true;
    QTest::newRow("away and back") << QList<QPoint>{{0, 100}, {0, -50}, {0, 0}} << 576 << true;
    QTest::newRow("down") << QList<QPoint>{{0, 50}, {0, 100}} << 676 << false;
    QTest::newRow("up") << QList<QPoint>{{0, -100}} << 476 << false;
    QTest::newRow("sideways only") << QList<QPoint>{{-300, 0}} << 576 << true;
    QTest::newRow("diagonal keeps the edge") << QList<QPoint>{{-300, 40}} << 616 << false;
    QTest::newRow("past the top") << QList<QPoint>{{0, -2000}} << 0 << false;
    QTest::newRow("past the bottom") << QList<QPoint>{{0, 2000}} << 1000 - 48 << false;
}

void tst_PopupWidget::drag()
{
    QFETCH(QList<QPoint>, moves);
    QFETCH(int, y);
    QFETCH(bool, isClick);
    QSignalSpy clicked(m_popup.data(), &QuickVIWidget::sgnQuickAcceptVIClicked);
    ::drag(m_popup, moves);
    QCOMPARE(m_popup->pos(), QPoint(1000 - 80, y));
    QCOMPARE(clicked.count(), isClick ? 1 : 0);
    QCOMPARE(dialPad()->isVisible(), isClick);

    // Wherever it settled, a press and release there is a click.
    click(m_popup);
    QCOMPARE(clicked.count(), isClick ? 2 : 1);
}

void tst_PopupWidget::dialPadFollowsTheDrag()
{
    click(m_popup);
    QVERIFY(dialPad()->isVisible());
    ::drag(m_popup, {QPoint(0, -200)});
    QCOMPARE(m_popup->y(), 376);
    QCOMPARE(dialPad()->geometry(), m_popup->GetDialPadPlacement());
    // Near the top the dial pad stays inside the parent.
    ::drag(m_popup, {QPoint(0, -1000)});
    QCOMPARE(m_popup->y(), 0);
    QCOMPARE(dialPad()->geometry().top(), m_host->mapToGlobal(QPoint(0, 0)).y());
}

void tst_PopupWidget::resizeKeepsTheRelativeHeight_data()
{
    QTest::addColumn<int>("settled");
    QTest::addColumn<int>("newHeight");
    QTest::addColumn<int>("y");
    QTest::newRow("600 of 1000 to 500") << 600 << 500 << 300;
    QTest::newRow("952 of 1000 to 100, bottom rule") << 952 << 100 << 52;
    QTest::newRow("600 of 1000 to 1500") << 600 << 1500 << 900;
}

void tst_PopupWidget::resizeKeepsTheRelativeHeight()
{
    QFETCH(int, settled);
    QFETCH(int, newHeight);
    QFETCH(int, y);
    settleAt(settled);
    QCOMPARE(m_popup->y(), settled);
    m_host->resize(800, newHeight);
    QTRY_COMPARE_WITH_TIMEOUT(m_popup->pos(), QPoint(800 - 80, y), 2000);
    // The new place is the settled one: a click there stays a click.
    QSignalSpy clicked(m_popup.data(), &QuickVIWidget::sgnQuickAcceptVIClicked);
    click(m_popup);
    QCOMPARE(clicked.count(), 1);
}

void tst_PopupWidget::resizeAfterAParentOfNoHeight_data()
{
    QTest::addColumn<bool>("bornFlat");
    QTest::newRow("created in a parent of no height") << true;
    QTest::newRow("parent squeezed to no height") << false;
}

void tst_PopupWidget::resizeAfterAParentOfNoHeight()
{
    QFETCH(bool, bornFlat);
    if (bornFlat) {
        delete m_popup;
        m_host->resize(1000, 0);
        m_popup = new QuickVIWidget(m_host);
        m_popup->show();
    } else {
        settleAt(600);
        m_host->resize(1000, 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_popup->y(), -48, 2000);
    }
    // No proportion to keep: the popup stays where it was, inside the parent.
    m_host->resize(1000, 500);
    QTRY_COMPARE_WITH_TIMEOUT(m_popup->pos(), QPoint(1000 - 80, 0), 2000);
    // From here on the proportion works again.
    m_host->resize(1000, 1000);
    QTRY_COMPARE_WITH_TIMEOUT(m_popup->pos(), QPoint(1000 - 80, 0), 2000);
    settleAt(400);
    m_host->resize(1000, 500);
    QTRY_COMPARE_WITH_TIMEOUT(m_popup->pos(), QPoint(1000 - 80, 200), 2000);
}

void tst_PopupWidget::destroyDialPad()
{
    QPointer<CQuickDialPadDialog> pad = dialPad();
    click(m_popup);
    m_popup->DestroyDialPad();
    // Gone at once, not on a later pass: it lives under the host window,
    // which the module's unload may leave behind.
    QVERIFY(!pad);
    // Without a dial pad the popup still answers and places nothing.
    QVERIFY(m_popup->IsMissedListEmpty());
    m_popup->RemoveMissedRecord(kDevice);
    click(m_popup);
    goMissed();
    click(m_popup);
    m_popup->DestroyDialPad();
}

QTEST_MAIN(tst_PopupWidget)
#include "tst_popup_widget.moc"
