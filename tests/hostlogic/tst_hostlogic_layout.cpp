// Byte positions of the host records that module code reads by field: they
// must match the host's own layout on x86-64.
#include <AlarmEvent/AlarmSchemeQuery.h>
#include <AlarmEvent/HostAlarmDetail.h>
#include <AlarmEvent/HostAlarmInfo.h>
#include <TarvelLogic/EventInfo.h>
#include <TarvelLogic/HostChannelInfo.h>
#include <TarvelLogic/HostLogicResult.h>
#include <TarvelModel/AcsReaderInfo.h>
#include <TarvelModel/Person.h>
#include <TarvelModel/VIDevNumInfo.h>
#include <TarvelModel/VIPriorityRuleInfo.h>

#include <QtTest>

namespace {

template <typename T, typename M> qptrdiff at(const T &record, const M &member)
{
    return reinterpret_cast<const char *>(&member) - reinterpret_cast<const char *>(&record);
}

} // namespace

class tst_HostLogicLayout : public QObject
{
    Q_OBJECT

private slots:
    void offsets_data();
    void offsets();
};

void tst_HostLogicLayout::offsets_data()
{
    QTest::addColumn<qptrdiff>("actual");
    QTest::addColumn<qptrdiff>("expected");

    const TarvelLogic::HostDeviceModifiedResult modified;
    QTest::newRow("result.msgType") << at(modified, modified.iMsgType) << qptrdiff(12);
    QTest::newRow("result.result") << at(modified, modified.iResult) << qptrdiff(20);
    QTest::newRow("result.device") << at(modified, modified.iDevUniqueID) << qptrdiff(32);
    QTest::newRow("modified.name") << at(modified, modified.strDevName) << qptrdiff(40);
    QTest::newRow("modified.ip") << at(modified, modified.strDevIP) << qptrdiff(72);
    QTest::newRow("modified.port") << at(modified, modified.iDevPort) << qptrdiff(104);
    const TarvelLogic::HostDeviceDeletedResult deleted;
    QTest::newRow("deleted.type") << at(deleted, deleted.iDeviceType) << qptrdiff(40);
    const TarvelLogic::HostDoorResult door;
    QTest::newRow("door.channel") << at(door, door.iChannelNo) << qptrdiff(40);
    QTest::newRow("door.open") << at(door, door.bDoorOpen) << qptrdiff(44);
    const TarvelLogic::HostLogicMessage message;
    QTest::newRow("message.type") << at(message, message.iMsgType) << qptrdiff(12);
    QTest::newRow("message.device") << at(message, message.iDevUniqueID) << qptrdiff(32);
    QTest::newRow("message.online") << at(message, message.bOnline) << qptrdiff(40);

    const HostChannelInfo channel;
    QTest::newRow("channel.device") << at(channel, channel.iDevUniqueID) << qptrdiff(8);
    QTest::newRow("channel.name") << at(channel, channel.szChannelName) << qptrdiff(24);
    QTest::newRow("channel.number") << at(channel, channel.iChannelNo) << qptrdiff(280);
    QTest::newRow("channel.type") << at(channel, channel.iChannelType) << qptrdiff(284);

    const TarvelLogic::_EventInfo event;
    QTest::newRow("event.device") << at(event, event.iDeviceID) << qptrdiff(8);
    QTest::newRow("event.channelNo") << at(event, event.iChannelNo) << qptrdiff(16);
    QTest::newRow("event.person") << at(event, event.strPersonText) << qptrdiff(56);
    QTest::newRow("event.card") << at(event, event.strCardNumber) << qptrdiff(88);
    QTest::newRow("event.channelId") << at(event, event.strChannelID) << qptrdiff(120);
    QTest::newRow("event.scheme") << at(event, event.iAlarmScheme) << qptrdiff(152);
    QTest::newRow("event.code") << at(event, event.iEventType) << qptrdiff(156);
    QTest::newRow("event.time") << at(event, event.strEventTime) << qptrdiff(160);
    QTest::newRow("event.recv") << at(event, event.strRecvTime) << qptrdiff(192);
    QTest::newRow("event.name") << at(event, event.strPersonName) << qptrdiff(224);
    QTest::newRow("event.open") << at(event, event.iOpenMethod) << qptrdiff(256);
    QTest::newRow("event.direction") << at(event, event.iDirection) << qptrdiff(260);
    QTest::newRow("event.personType") << at(event, event.iPersonType) << qptrdiff(264);
    QTest::newRow("event.temperature") << at(event, event.strTemperature) << qptrdiff(272);
    QTest::newRow("event.zero") << at(event, event.byReserved304) << qptrdiff(304);
    QTest::newRow("event.block") << at(event, event.strBlockText) << qptrdiff(320);
    QTest::newRow("event.last") << at(event, event.strReserved384) << qptrdiff(384);

    const HostAlarmInfo alarm;
    QTest::newRow("alarm.code") << at(alarm, alarm.iEventCode) << qptrdiff(8);
    QTest::newRow("alarm.source") << at(alarm, alarm.strSourceID) << qptrdiff(40);
    QTest::newRow("alarm.state") << at(alarm, alarm.iState) << qptrdiff(48);
    QTest::newRow("alarm.text") << at(alarm, alarm.strSourceText) << qptrdiff(64);
    QTest::newRow("alarm.recv") << at(alarm, alarm.dtRecvTime) << qptrdiff(88);
    QTest::newRow("alarm.deviceTime") << at(alarm, alarm.iDeviceTime) << qptrdiff(96);
    QTest::newRow("alarm.detail") << at(alarm, alarm.baDetail) << qptrdiff(104);
    QTest::newRow("alarm.note") << at(alarm, alarm.strSourceNote) << qptrdiff(376);

    const HostAlarmDetail detail{};
    QTest::newRow("detail.open") << at(detail, detail.iOpenMethod) << qptrdiff(28);
    QTest::newRow("detail.card") << at(detail, detail.szCardNo) << qptrdiff(32);
    QTest::newRow("detail.reader") << at(detail, detail.szReaderNo) << qptrdiff(128);
    QTest::newRow("detail.code") << at(detail, detail.szPersonCode) << qptrdiff(160);
    QTest::newRow("detail.temperature") << at(detail, detail.fTemperature) << qptrdiff(272);
    QTest::newRow("detail.unit") << at(detail, detail.iTemperatureUnit) << qptrdiff(276);
    QTest::newRow("detail.mask") << at(detail, detail.byMask) << qptrdiff(280);
    QTest::newRow("detail.text") << at(detail, detail.szText) << qptrdiff(281);
    QTest::newRow("detail.name") << at(detail, detail.szPersonName) << qptrdiff(301);

    const AlarmSchemeQuery query;
    QTest::newRow("query.conditions") << at(query, query.conditions) << qptrdiff(12);
    QTest::newRow("query.condition.size") << qptrdiff(sizeof(AlarmSchemeCondition)) << qptrdiff(24);
    QTest::newRow("query.condition.value")
        << at(query.conditions[0], query.conditions[0].iValue) << qptrdiff(12);
    QTest::newRow("query.flag") << at(query, query.byReserved1548) << qptrdiff(1548);
    QTest::newRow("query.window") << at(query, query.iTimeWindow) << qptrdiff(1552);
    QTest::newRow("query.map") << at(query, query.mapSchemes) << qptrdiff(1560);

    const TarvelModel::VIDevNumInfo num;
    QTest::newRow("devnum.size") << qptrdiff(sizeof(num)) << qptrdiff(400);
    QTest::newRow("devnum.sip") << at(num, num.strSipNum) << qptrdiff(8);
    QTest::newRow("devnum.type") << at(num, num.emDevType) << qptrdiff(112);
    QTest::newRow("devnum.password") << at(num, num.strSipPassword) << qptrdiff(120);

    const TarvelModel::VIPriorityRuleInfo rule;
    QTest::newRow("rule.size") << qptrdiff(sizeof(rule)) << qptrdiff(136);
    QTest::newRow("rule.text") << at(rule, rule.strRuleName) << qptrdiff(32);
    QTest::newRow("rule.texts") << at(rule, rule.vecCallerRange) << qptrdiff(64);
    QTest::newRow("rule.members") << at(rule, rule.vecMemberDevIds) << qptrdiff(88);

    const TarvelModel::_AcsReaderInfo reader;
    QTest::newRow("reader.second") << at(reader, reader.bReserved1) << qptrdiff(1);
    QTest::newRow("reader.entry") << at(reader, reader.strEntryReaderName) << qptrdiff(8);
    QTest::newRow("reader.exit") << at(reader, reader.strExitReaderName) << qptrdiff(16);

    const TarvelModel::_PERSON person;
    QTest::newRow("person.number") << at(person, person.strPersonNo) << qptrdiff(8);
    QTest::newRow("person.name") << at(person, person.strName) << qptrdiff(16);
    QTest::newRow("person.card") << at(person, person.strCardNo) << qptrdiff(216);
    QTest::newRow("person.kind") << at(person, person.iPersonType) << qptrdiff(224);
    QTest::newRow("person.cards") << at(person, person.vecCards) << qptrdiff(448);
    const TarvelModel::_PERSON_CARD card;
    QTest::newRow("card.size") << qptrdiff(sizeof(card)) << qptrdiff(40);
    QTest::newRow("card.duress") << at(card, card.bDuress) << qptrdiff(32);
}

void tst_HostLogicLayout::offsets()
{
    QFETCH(qptrdiff, actual);
    QFETCH(qptrdiff, expected);
    QCOMPARE(actual, expected);
}

QTEST_APPLESS_MAIN(tst_HostLogicLayout)
#include "tst_hostlogic_layout.moc"
