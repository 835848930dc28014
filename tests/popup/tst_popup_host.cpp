/*
 * Runs QuickVIWidget against a filled host service table and a started SIP server core, and checks
 * the texts and requests that come out. For each case init() sets up the sandbox, the table, three
 * devices, two SIP numbers and at last the popup. The tests then ring by calling SetDevUniqueID()
 * and OnVIStateChanged(), or hand over a missed record, and read the labels, the list rows and the
 * host's visibility requests. The service table and the server core are global, so the order of
 * setup and teardown matters.
 */
#include "CMissItem.h"
#include "CQuickDialPadDialog.h"
#include "HostServiceTable.h"
#include "QuickVIWidget.h"

#include <Corvex/CVideoIntercomServerCore.h>
#include <DeviceControl.h>
#include <HostSandbox.h>
#include <PluginHostControl.h>
#include <ShownText.h>
#include <SystemControl.h>

#include <QDateTime>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <memory>

using Kestrava::FillHostServiceTable;
using Kestrava::g_hostServiceTable;

namespace {

// The ids start at 501 so that init() can derive an address from each: 501 less 500 gives
// 10.0.0.1. kMarkup is added just by the test that uses it.
constexpr int64_t kGate = 501;
constexpr int64_t kVilla = 502;
constexpr int64_t kNoNumber = 503;
constexpr int64_t kMarkup = 504;

// Has to stay too long for the ringing popup, since the "long name" case expects it to be elided.
const std::string kLongName = "Gate station at the north entrance of building twelve, tower B";

} // namespace

// The popup over the host stand-in's device manager and server core: the
// caller's name, the number the host hub is told, and the missed rows that
// need a SIP number.
class tst_PopupHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<int64_t>("int64_t"); }
    void init();
    void cleanup();

    void ringShowsTheCallersName_data();
    void ringShowsTheCallersName();
    void hubIsToldTheRingingNumber();
    void missedRecordNeedsASipNumber_data();
    void missedRecordNeedsASipNumber();
    void namesShowAsWritten_data();
    void namesShowAsWritten();

private:
    QLabel *label() const { return m_popup->findChild<QLabel *>("label"); }
    // The dial pad is looked up from the host window, so it is found whether it hangs under the
    // popup or beside it. It must already exist, as the result is used unchecked.
    QListWidget *missedList() const
    {
        return m_window->findChild<CQuickDialPadDialog *>()->findChild<QListWidget *>();
    }
    void addSipEntry(int64_t device, const std::string &number);

    std::unique_ptr<HostSandbox> m_sandbox;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window. It dangles after cleanup() until the next init() sets it again.
    QuickVIWidget *m_popup = nullptr;
};

void tst_PopupHost::init()
{
    m_sandbox = std::make_unique<HostSandbox>();
    ResourceManagerList managers{KestravaControl::serviceDirectory()};
    // The popup's host services come from this global table, so it is filled before the popup is
    // made.
    QVERIFY(FillHostServiceTable(managers, g_hostServiceTable));
    QVERIFY(g_hostServiceTable.m_pDeviceManager);

    for (const auto &device :
         {std::make_pair(kGate, kLongName), std::make_pair(kVilla, std::string("Villa 12")),
          std::make_pair(kNoNumber, std::string("Fence station"))}) {
        KestravaControl::SiteDevice site;
        site.id = device.first;
        site.name = device.second;
        site.ip = "10.0.0." + std::to_string(device.first - 500);
        site.hostType = 10;
        QVERIFY(KestravaControl::addDevice(site));
    }
    // The server core runs once the call engine has started it.
    Corvex::CVideoIntercomServerCore *core = Corvex::CVideoIntercomServerCore::Instance(0);
    core->Init("127.0.0.1", 5060);
    QCOMPARE(core->Start(), 0);
    // kNoNumber gets no entry: the device manager knows it, but it has no SIP number. Two tests
    // depend on that.
    addSipEntry(kGate, "10010101");
    addSipEntry(kVilla, "10020101");

    m_window = std::make_unique<QWidget>();
    m_window->resize(1200, 800);
    m_window->show();
    m_popup = new QuickVIWidget(m_window.get());
    m_popup->show();
}

void tst_PopupHost::cleanup()
{
    m_window.reset();
    // Lets deferred deletions left by the popup finish while the service table and the sandbox are
    // still in place.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Drops the pointers of this case before the sandbox goes, so the next case starts from an
    // empty table.
    g_hostServiceTable = HostServiceTable();
    m_sandbox.reset();
}

// A failed QCOMPARE in here marks the test as failed but leaves just this helper; the caller
// carries on.
void tst_PopupHost::addSipEntry(int64_t device, const std::string &number)
{
    Corvex::tagSIP_NUMADNDEV_INFO entry;
    entry.strSipNum = number;
    entry.emDevType = Corvex::EM_SIPDEV_TYPE(0);
    entry.strPassword = "123456";
    entry.strIP = "10.0.0.1";
    entry.iDevUniqueID = device;
    entry.iOperateType = Corvex::EM_SIPOPERATE_ADD;
    QCOMPARE(Corvex::CVideoIntercomServerCore::Instance(0)->OperateOneSipDev(entry), 0);
}

void tst_PopupHost::ringShowsTheCallersName_data()
{
    QTest::addColumn<int64_t>("device");
    QTest::addColumn<bool>("elided");
    QTest::newRow("short name") << kVilla << false;
    QTest::newRow("long name") << kGate << true;
}

void tst_PopupHost::ringShowsTheCallersName()
{
    QFETCH(int64_t, device);
    QFETCH(bool, elided);
    m_popup->SetDevUniqueID(device);
    m_popup->OnVIStateChanged(device, VideoIntercomState_Invite);

    const QString text = label()->text();
    QVERIFY2(text.endsWith("Incoming call"), qPrintable(text));
    // The label joins name and suffix without a separator: "Villa 12Incoming call" has 21
    // characters, and less the 13 of the suffix the 8 of the name remain.
    const QString name = text.left(text.size() - QString("Incoming call").size());
    const QFontMetrics metrics(label()->font());
    if (elided) {
        // U+2026 is the ellipsis. What stands before it must be the start of the full name, so the
        // cut is made at the right end.
        QVERIFY2(name.endsWith(QChar(0x2026)), qPrintable(name));
        QVERIFY(QString::fromStdString(kLongName).startsWith(name.left(name.size() - 1)));
        // Elided to the room of the widened popup, not of the resting tab.
        QVERIFY2(name.size() > 3, qPrintable(name));
    } else {
        QCOMPARE(name, QString("Villa 12"));
    }
    // On one line within the label.
    QVERIFY(metrics.horizontalAdvance(text) <= label()->width());
}

void tst_PopupHost::hubIsToldTheRingingNumber()
{
    // Requests are counted from here, so any made while the popup was set up do not matter.
    const int before = KestravaControl::widgetVisibilityRequests().size();
    m_popup->SetDevUniqueID(kGate);
    m_popup->OnVIStateChanged(kGate, VideoIntercomState_Invite);
    m_popup->OnVIStateChanged(kGate, VideoIntercomState_Cancel);
    m_popup->SetDevUniqueID(kNoNumber);
    m_popup->OnVIStateChanged(kNoNumber, VideoIntercomState_Invite);

    const auto requests = KestravaControl::widgetVisibilityRequests();
    // Three state changes must give two requests, the first with the gate's number and the second
    // with an empty one.
    QCOMPARE(requests.size(), before + 2);
    QCOMPARE(requests.at(before).state, 0);
    QCOMPARE(requests.at(before).number, QString("10010101"));
    QCOMPARE(requests.at(before + 1).number, QString());
}

// Device 999 is in neither the device manager nor the server core; kNoNumber is missing from the
// server core alone. Neither may get a row.
void tst_PopupHost::missedRecordNeedsASipNumber_data()
{
    QTest::addColumn<int64_t>("device");
    QTest::addColumn<bool>("added");
    QTest::newRow("with a number") << kVilla << true;
    QTest::newRow("without a number") << kNoNumber << false;
    QTest::newRow("unknown to the host too") << int64_t(999) << false;
}

void tst_PopupHost::missedRecordNeedsASipNumber()
{
    QFETCH(int64_t, device);
    QFETCH(bool, added);
    TarvelModel::VIRecordInfo record;
    record.nDevUniqueID = device;
    record.nBeginTime = 86400; // long ago: the row shows when it was added
    // The bytes c3 a9 are an accented e in UTF-8, so the row shows the right name only if it is
    // decoded as UTF-8.
    record.strDevName = "Villa 12 \xc3\xa9t\xc3\xa9";
    record.emStatus = TarvelModel::VIStatus_Missed;

    const QDateTime before = QDateTime::currentDateTime();
    m_popup->AddMissedRecord(record);
    const QDateTime after = QDateTime::currentDateTime();

    QCOMPARE(m_popup->IsMissedListEmpty(), !added);
    QCOMPARE(missedList()->count(), added ? 1 : 0);
    if (!added)
        return;
    auto *row = qobject_cast<CMissItem *>(missedList()->itemWidget(missedList()->item(0)));
    QString first, second;
    int64_t id = 0;
    row->GetItemInfo(first, second, id);
    QCOMPARE(first, QString::fromUtf8("Villa 12 \xc3\xa9t\xc3\xa9"));
    QCOMPARE(id, device);
    const QString format = "yy/MM/dd hh:mm";
    // The row shows whole minutes. If the minute turns during the call, say from 10:59 to 11:00,
    // either text is right.
    QVERIFY2(second == before.toString(format) || second == after.toString(format),
             qPrintable(second));

    m_popup->RemoveMissedRecord(device);
    QVERIFY(m_popup->IsMissedListEmpty());
}

void tst_PopupHost::namesShowAsWritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("bold") << "<b>Exit</b>";
    QTest::newRow("image") << "<img src=\"/etc/hostname\">";
    QTest::newRow("long markup")
        << "<font color=red>Gate station at the north entrance of building twelve</font>";
    // Read as rich text this would show as "Gate & Co", so the entity has to stay spelled out.
    QTest::newRow("entity") << "Gate &amp; Co";
}

// A device name is outside text: the ringing popup and the missed rows show
// it as written, markup and all, and the ring elides what is shown.
void tst_PopupHost::namesShowAsWritten()
{
    QFETCH(QString, name);
    KestravaControl::SiteDevice site;
    site.id = kMarkup;
    site.name = name.toStdString();
    site.ip = "10.0.0.4";
    site.hostType = 10;
    QVERIFY(KestravaControl::addDevice(site));
    // Without a number the missed record further down would be refused and the list would stay
    // empty.
    addSipEntry(kMarkup, "10030101");

    m_popup->SetDevUniqueID(kMarkup);
    m_popup->OnVIStateChanged(kMarkup, VideoIntercomState_Invite);
    const QString suffix = QStringLiteral("Incoming call");
    const QString shown = shownText(label());
    // The two agree only if the tags and the entity of the raw text are still there in what
    // shownText() returns.
    QCOMPARE(shown, label()->text());
    QVERIFY2(shown.endsWith(suffix), qPrintable(shown));
    const QString room = shown.left(shown.size() - suffix.size());
    // Whether a name is elided depends on the font and the room, so the outcome picks the check:
    // the start of the name before an ellipsis, or else the whole name.
    if (room.endsWith(QChar(0x2026)))
        QVERIFY2(name.startsWith(room.left(room.size() - 1)), qPrintable(room));
    else
        QCOMPARE(room, name);
    QVERIFY(QFontMetrics(label()->font()).horizontalAdvance(shown) <= label()->width());
    // Ends the ring before the missed record is added, as the popup is still in its ringing state
    // here.
    m_popup->OnVIStateChanged(kMarkup, VideoIntercomState_Cancel);

    TarvelModel::VIRecordInfo record;
    record.nDevUniqueID = kMarkup;
    record.strDevName = name.toStdString();
    record.emStatus = TarvelModel::VIStatus_Missed;
    m_popup->AddMissedRecord(record);
    QCOMPARE(missedList()->count(), 1);
    auto *row = missedList()->itemWidget(missedList()->item(0));
    // The row has to give the whole name; unlike the ring, no ellipsis is accepted.
    QCOMPARE(shownText(row->findChild<QLabel *>(QStringLiteral("labelNum"))), name);
}

QTEST_MAIN(tst_PopupHost)
#include "tst_popup_host.moc"
