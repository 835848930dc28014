/*
 * Pins the memory layout of the Corvex records with hard-coded numbers. Each case builds records,
 * measures through offsetIn where their fields lie, and compares the result with the expected byte
 * positions, along with selected sizes. A change to a record that shifts one of the checked fields
 * therefore fails here. The numbers assume a 64-bit build, where a pointer is aligned to 8 bytes.
 */
#include <Corvex/CorvexTypes.h>

#include <QTest>
#include <cstddef>
#include <cstdint>

// Byte offsets of the host and SDK records that the host and the module read
// by position. Offsets are taken by pointer difference on a real object, since
// offsetof is not defined for these non-standard-layout types.
namespace {

// Both arguments are references, and field must be a member of that same record; a copy or a
// member of another object would give a meaningless distance.
template <typename Record, typename Field> qint64 offsetIn(const Record &record, const Field &field)
{
    return reinterpret_cast<const char *>(&field) - reinterpret_cast<const char *>(&record);
}

} // namespace

class tst_RecordLayout : public QObject
{
    Q_OBJECT

private slots:
    void sipDeviceEntry()
    {
        const Corvex::tagSIP_NUMADNDEV_INFO r;
        QCOMPARE(sizeof(r), size_t(120));
        QCOMPARE(offsetIn(r, r.strSipNum), 0);
        QCOMPARE(offsetIn(r, r.emDevType), 32);
        // emDevType is 4 bytes and ends at 36; the next checked field starts at 40, on an 8-byte
        // boundary.
        QCOMPARE(offsetIn(r, r.strPassword), 40);
        QCOMPARE(offsetIn(r, r.strIP), 72);
        QCOMPARE(offsetIn(r, r.iDevUniqueID), 104);
        QCOMPARE(offsetIn(r, r.iOperateType), 112);
        QCOMPARE(offsetIn(r, r.bRegistered), 116);
        QCOMPARE(offsetIn(r, r.byReserved), 117);
        QCOMPARE(sizeof(r.emDevType), size_t(4));
        QCOMPARE(sizeof(r.bRegistered), size_t(1));
        // Checks a default value rather than a position: a new record starts with device type 8.
        QCOMPARE(int(r.emDevType), 8);
    }

    void callRule()
    {
        const Corvex::tagOPERATE_Qelt_RULE_INFO r;
        QCOMPARE(sizeof(r), size_t(120));
        QCOMPARE(offsetIn(r, r.strRuleId), 0);
        QCOMPARE(offsetIn(r, r.strRuleName), 32);
        QCOMPARE(offsetIn(r, r.iOperateType), 64);
        QCOMPARE(offsetIn(r, r.vecCallerRange), 72);
        // Both vectors take 24 bytes: 72 + 24 = 96, and 96 + 24 = 120, which is the size of the
        // whole record.
        QCOMPARE(offsetIn(r, r.vecAnswerSipNums), 96);
    }

    void userAgentNotification()
    {
        const Corvex::VtCallNotifyParam n;
        QCOMPARE(offsetIn(n, n.iNotifyType), 0);
        QCOMPARE(offsetIn(n, n.pNotifyData), 8);
        QCOMPARE(offsetIn(n, n.pSipTalkClient), 32);

        const Corvex::VtRegisterNotifyData reg{};
        QCOMPARE(offsetIn(reg, reg.iRegistered), 64);
        const Corvex::VtInviteNotifyData invite{};
        QCOMPARE(offsetIn(invite, invite.szCallerNum), 88);
        QCOMPARE(sizeof(invite.szCallerNum), size_t(Corvex::kNotifyTextSize));
        const Corvex::VtPeerNotifyData peer{};
        QCOMPARE(offsetIn(peer, peer.szPeerNum), 0);
        QCOMPARE(sizeof(peer.szPeerNum), size_t(Corvex::kNotifyTextSize));
    }

    void serverNotification()
    {
        const Corvex::tagServerCallBackNotifyParam n;
        QCOMPARE(offsetIn(n, n.iNotifyType), 0);
        QCOMPARE(offsetIn(n, n.pNotifyData), 8);

        const Corvex::tagSIPDEV_STATE_INFO state;
        QCOMPARE(offsetIn(state, state.strSipNum), 0);
        QCOMPARE(offsetIn(state, state.bOnline), 64);

        const Corvex::tagCALL_INFO call;
        QCOMPARE(offsetIn(call, call.iDevUniqueID), 32);
        QCOMPARE(offsetIn(call, call.strPeerNum), 40);
        QCOMPARE(offsetIn(call, call.iTalkTime), 80);
        QCOMPARE(offsetIn(call, call.iStartTime), 84);
        QCOMPARE(offsetIn(call, call.iCallStatus), 88);
        QCOMPARE(sizeof(call.iCallStatus), size_t(4));
    }
};

QTEST_GUILESS_MAIN(tst_RecordLayout)
#include "tst_recordlayout.moc"
