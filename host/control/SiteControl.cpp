#include "SiteControl.h"

#include "DataControl.h"
#include "DeviceControl.h"
#include "SdkControl.h"
#include "TarvelModel/DataState.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <TarvelLogic/HostChannelInfo.h>
#include <TarvelLogic/IDeviceManager.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace KestravaControl {

namespace {

// A problem in the file: where, and what.
struct SiteError
{
    QString text;
};

struct SipAccount
{
    QString number;
    QString password;
    bool registered = true;
};

struct Device
{
    SiteDevice device;
    bool intercom = false;
    Corvex::EM_SIPDEV_TYPE kind = Corvex::EM_SIPDEV_UNKNOWN;
    SipAccount sip;
};

struct DoorReaders
{
    int64_t device = 0;
    int door = 0;
    TarvelModel::_AcsReaderInfo readers;
};

struct Site
{
    std::vector<Device> devices;
    std::vector<TarvelModel::VIBuildingInfo> buildings;
    std::vector<TarvelModel::VIPriorityRuleInfo> rules;
    std::vector<std::pair<TarvelModel::_PERSON, QString>> persons; // with person code
    std::vector<DoorReaders> readers;
    std::map<int64_t, AcsDeviceSpec> accessDevices;
    bool hasDeviceList = false; // the file has the "devices" key
};

const std::map<QString, Corvex::EM_SIPDEV_TYPE> &kinds()
{
    static const std::map<QString, Corvex::EM_SIPDEV_TYPE> all{
        {QStringLiteral("zelk"), Corvex::EM_SIPDEV_ZELK},
        {QStringLiteral("brom"), Corvex::EM_SIPDEV_BROM},
        {QStringLiteral("fence"), Corvex::EM_SIPDEV_FENCE},
        {QStringLiteral("qelt"), Corvex::EM_SIPDEV_QELT},
        {QStringLiteral("villa"), Corvex::EM_SIPDEV_VILLA},
        {QStringLiteral("second-confirm"), Corvex::EM_SIPDEV_SECOND_CONFIRM},
        {QStringLiteral("apartment-zelk"), Corvex::EM_SIPDEV_APARTMENT_ZELK},
    };
    return all;
}

// A JSON number as a whole 64-bit number. False for a fraction and for a
// value outside the 64-bit range, which a plain conversion would get wrong.
bool wholeNumber(const QJsonValue &value, int64_t &out)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    // -2^63 is in the range, 2^63 is the first value beyond it.
    if (!(number >= -9223372036854775808.0 && number < 9223372036854775808.0) ||
        number != std::trunc(number))
        return false;
    out = int64_t(number);
    return true;
}

bool wholeInt(const QJsonValue &value, int &out)
{
    int64_t number = 0;
    if (!wholeNumber(value, number) || number < INT_MIN || number > INT_MAX)
        return false;
    out = int(number);
    return true;
}

// The channel id the device table makes for a device's channel at the index
// when the file gives none; false when the device's id is too large for it.
bool madeChannelId(int64_t device, size_t index, int64_t &id)
{
    const int64_t offset = int64_t(index) + 1;
    if (device <= 0 || device > (INT64_MAX - offset) / 100)
        return false;
    id = device * 100 + offset;
    return true;
}

// Readers of one JSON object that report a missing or mistyped field with
// the object's place in the file.
class Fields
{
public:
    Fields(const QJsonValue &value, QString where, SiteError &error)
        : m_where(std::move(where)), m_error(error)
    {
        if (!value.isObject())
            fail(QStringLiteral("is not an object"));
        m_object = value.toObject();
    }

    bool ok() const { return m_error.text.isEmpty(); }
    const QString &where() const { return m_where; }

    void fail(const QString &what)
    {
        if (m_error.text.isEmpty())
            m_error.text = m_where + QLatin1Char(' ') + what;
    }

    QJsonValue value(const char *key) const { return m_object.value(QLatin1String(key)); }

    int64_t id(const char *key, bool required = true)
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined() && !required)
            return 0;
        int64_t number = 0;
        if (!wholeNumber(value, number)) {
            fail(QStringLiteral("needs a whole number \"%1\" within 64 bits")
                     .arg(QLatin1String(key)));
            return 0;
        }
        return number;
    }

    int integer(const char *key, int fallback)
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined())
            return fallback;
        int number = 0;
        if (!wholeInt(value, number)) {
            fail(QStringLiteral("\"%1\" is not a whole number within 32 bits")
                     .arg(QLatin1String(key)));
            return fallback;
        }
        return number;
    }

    QString text(const char *key, bool required, const QString &fallback = QString())
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined() && !required)
            return fallback;
        if (!value.isString()) {
            fail(QStringLiteral("needs a text \"%1\"").arg(QLatin1String(key)));
            return fallback;
        }
        return value.toString();
    }

    bool flag(const char *key, bool fallback)
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined())
            return fallback;
        if (!value.isBool()) {
            fail(QStringLiteral("\"%1\" is not true or false").arg(QLatin1String(key)));
            return fallback;
        }
        return value.toBool();
    }

    QJsonArray array(const char *key)
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined())
            return {};
        if (!value.isArray())
            fail(QStringLiteral("\"%1\" is not a list").arg(QLatin1String(key)));
        return value.toArray();
    }

private:
    QString m_where;
    SiteError &m_error;
    QJsonObject m_object;
};

std::vector<SiteChannel> readChannels(Fields &device, const char *key, int type, SiteError &error)
{
    std::vector<SiteChannel> channels;
    const QJsonArray list = device.array(key);
    std::set<int> numbers;
    for (int i = 0; i < list.size() && error.text.isEmpty(); ++i) {
        Fields fields(
            list.at(i),
            QStringLiteral("%1, %2 %3").arg(device.where(), QLatin1String(key)).arg(i + 1), error);
        SiteChannel channel;
        channel.type = type;
        channel.number = fields.integer("number", -1);
        channel.channelId = fields.id("channelId", false);
        channel.name = fields.text("name", false).toStdString();
        if (!fields.ok())
            break;
        if (channel.number < 0)
            fields.fail(QStringLiteral("needs a channel \"number\" of 0 or more"));
        else if (!numbers.insert(channel.number).second)
            fields.fail(QStringLiteral("repeats channel number %1").arg(channel.number));
        if (channel.name.empty())
            channel.name =
                (type == 6 ? "Door " : "Reader ") + std::to_string(int64_t(channel.number) + 1);
        channels.push_back(channel);
    }
    return channels;
}

void readDevices(const QJsonArray &list, Site &site, SiteError &error)
{
    std::set<int64_t> ids;
    std::set<QString> numbers;
    for (int i = 0; i < list.size() && error.text.isEmpty(); ++i) {
        Fields fields(list.at(i), QStringLiteral("device %1").arg(i + 1), error);
        Device entry;
        SiteDevice &device = entry.device;
        device.id = fields.id("id");
        device.name = fields.text("name", true).toStdString();
        device.ip = fields.text("ip", true).toStdString();
        device.port = fields.integer("port", 8000);
        device.hostType = fields.integer("hostType", 0);
        device.online = fields.flag("online", true);
        device.text = fields.text("text", false).toStdString();
        const QString kind = fields.text("kind", false);
        if (!fields.ok())
            break;
        if (device.id <= 0 || !ids.insert(device.id).second) {
            fields.fail(QStringLiteral("has a missing, negative or repeated id %1").arg(device.id));
            break;
        }
        if (!kind.isEmpty()) {
            const auto known = kinds().find(kind);
            if (known == kinds().end()) {
                fields.fail(QStringLiteral("has an unknown kind \"%1\"").arg(kind));
                break;
            }
            entry.intercom = true;
            entry.kind = known->second;
            Fields sip(fields.value("sip"), fields.where() + QStringLiteral(", sip"), error);
            entry.sip.number = sip.text("number", true);
            entry.sip.password = sip.text("password", false);
            entry.sip.registered = sip.flag("registered", device.online);
            if (!sip.ok())
                break;
            if (entry.sip.number.isEmpty() || !numbers.insert(entry.sip.number).second) {
                sip.fail(
                    QStringLiteral("has an empty or repeated number \"%1\"").arg(entry.sip.number));
                break;
            }
        }
        device.channels = readChannels(fields, "doors", 6, error);
        const std::vector<SiteChannel> readers = readChannels(fields, "readers", 3, error);
        device.channels.insert(device.channels.end(), readers.begin(), readers.end());
        site.devices.push_back(entry);
    }
}

// Buildings nest: level 0 holds "children" of level 1, which hold level 2.
void readBuildings(const QJsonArray &list, int level, int64_t parent, const QString &where,
                   Site &site, SiteError &error)
{
    for (int i = 0; i < list.size() && error.text.isEmpty(); ++i) {
        Fields fields(list.at(i), QStringLiteral("%1building %2").arg(where).arg(i + 1), error);
        TarvelModel::VIBuildingInfo building;
        building.nBuildingID = fields.id("id");
        building.nParentID = parent;
        building.level = level;
        building.strName = fields.text("name", true).toStdString();
        const QJsonArray devices = fields.array("devices");
        for (const QJsonValue &device : devices) {
            int64_t id = 0;
            if (!wholeNumber(device, id)) {
                fields.fail(QStringLiteral("lists a device that is not an id"));
                break;
            }
            building.vecDevUniqueIDs.push_back(id);
        }
        const QJsonArray children = fields.array("children");
        if (!fields.ok())
            break;
        if (building.nBuildingID <= 0) {
            fields.fail(QStringLiteral("needs a positive id"));
            break;
        }
        if (level == 2 && !children.isEmpty()) {
            fields.fail(QStringLiteral("is a floor and cannot hold further buildings"));
            break;
        }
        site.buildings.push_back(building);
        readBuildings(children, level + 1, building.nBuildingID,
                      fields.where() + QStringLiteral(", "), site, error);
    }
}

void readRules(const QJsonArray &list, Site &site, SiteError &error)
{
    for (int i = 0; i < list.size() && error.text.isEmpty(); ++i) {
        Fields fields(list.at(i), QStringLiteral("rule %1").arg(i + 1), error);
        TarvelModel::VIPriorityRuleInfo rule;
        rule.nRuleID = fields.id("id");
        rule.strRuleName = fields.text("name", true).toStdString();
        rule.iPriority = fields.integer("priority", 0);
        for (const QJsonValue &caller : fields.array("callers")) {
            if (!caller.isString() || caller.toString().contains(QLatin1Char(','))) {
                fields.fail(QStringLiteral("lists a caller that is not a SIP number"));
                break;
            }
            rule.vecCallerRange.push_back(caller.toString().toStdString());
        }
        for (const QJsonValue &member : fields.array("members")) {
            int64_t id = 0;
            if (!wholeNumber(member, id)) {
                fields.fail(QStringLiteral("lists a member that is not a device id (-2 the PC)"));
                break;
            }
            rule.vecMemberDevIds.push_back(id);
        }
        site.rules.push_back(rule);
    }
}

void readPersons(const QJsonArray &list, Site &site, SiteError &error)
{
    for (int i = 0; i < list.size() && error.text.isEmpty(); ++i) {
        Fields fields(list.at(i), QStringLiteral("person %1").arg(i + 1), error);
        TarvelModel::_PERSON person;
        const int64_t id = fields.id("id");
        person.uPersonID = uint32_t(id);
        person.strPersonNo = fields.text("number", true);
        person.strName = fields.text("name", true);
        person.iPersonType = fields.integer("kind", TarvelModel::PERSON_NORMAL);
        const QString code = fields.text("code", false);
        const QJsonArray cards = fields.array("cards");
        for (int c = 0; c < cards.size() && fields.ok(); ++c) {
            Fields card(cards.at(c), fields.where() + QStringLiteral(", card %1").arg(c + 1),
                        error);
            TarvelModel::_PERSON_CARD entry;
            entry.strCardNo = card.text("number", true);
            entry.bDuress = card.flag("duress", false);
            person.vecCards.push_back(entry);
        }
        if (!fields.ok())
            break;
        if (id <= 0 || id > 0xffffffffLL) {
            fields.fail(QStringLiteral("needs an id from 1 to 4294967295"));
            break;
        }
        person.strCardNo = person.vecCards.empty() ? QString() : person.vecCards.front().strCardNo;
        site.persons.emplace_back(person, code);
    }
}

void readDoorReaders(const QJsonArray &list, Site &site, SiteError &error)
{
    for (int i = 0; i < list.size() && error.text.isEmpty(); ++i) {
        Fields fields(list.at(i), QStringLiteral("door reader %1").arg(i + 1), error);
        DoorReaders entry;
        entry.device = fields.id("device");
        entry.door = fields.integer("door", 0);
        entry.readers.bOrientation = fields.flag("orientation", true);
        entry.readers.strEntryReaderName = fields.text("entry", false);
        entry.readers.strExitReaderName = fields.text("exit", false);
        site.readers.push_back(entry);
    }
}

void readAccessDevices(const QJsonArray &list, Site &site, SiteError &error)
{
    for (int i = 0; i < list.size() && error.text.isEmpty(); ++i) {
        Fields fields(list.at(i), QStringLiteral("access device %1").arg(i + 1), error);
        const int64_t device = fields.id("device");
        AcsDeviceSpec spec;
        spec.bidirection = fields.flag("bidirection", false);
        const QJsonArray subs = fields.array("subControls");
        spec.expand = !subs.isEmpty();
        for (int s = 0; s < subs.size() && fields.ok(); ++s) {
            Fields sub(subs.at(s), fields.where() + QStringLiteral(", sub-control %1").arg(s + 1),
                       error);
            const int channel = sub.integer("channel", -1);
            AcsSubControlSpec entry;
            entry.bidirection = sub.flag("bidirection", false);
            for (const QJsonValue &reader : sub.array("readers")) {
                int number = 0;
                if (!wholeInt(reader, number)) {
                    sub.fail(QStringLiteral("lists a reader that is not a number"));
                    break;
                }
                entry.readers.push_back(number);
            }
            if (sub.ok() && channel < 0)
                sub.fail(QStringLiteral("needs a \"channel\" of 0 or more"));
            spec.subControls[channel] = entry;
        }
        site.accessDevices[device] = spec;
    }
}

// Said with a reference to an unknown device when the file lists no devices
// at all, which is the fault to mend then.
QString noDeviceList(const Site &site)
{
    return site.hasDeviceList ? QString()
                              : QStringLiteral(": the site file has no \"devices\" list");
}

// Where a byte offset of the file is, as an editor counts: line and column
// from 1, columns in characters.
QString placeOf(const QByteArray &text, int offset)
{
    const QByteArray before = text.left(qBound(0, offset, text.size()));
    const int lineStart = before.lastIndexOf('\n') + 1;
    return QStringLiteral("line %1, column %2")
        .arg(before.count('\n') + 1)
        .arg(QString::fromUtf8(before.mid(lineStart)).size() + 1);
}

// Cross-references: placed devices, rule members, readers and access devices
// must name devices of the file, and their doors.
void checkReferences(const Site &site, SiteError &error)
{
    std::map<int64_t, const SiteDevice *> devices;
    for (const Device &entry : site.devices)
        devices[entry.device.id] = &entry.device;
    for (const Device &entry : site.devices) {
        if (hasDevice(entry.device.id)) {
            error.text = QStringLiteral("device %1 is loaded already").arg(entry.device.id);
            return;
        }
    }
    // Channel ids, as given or as the device table makes them, are new to
    // the file and to the host.
    std::set<int64_t> channelIds;
    TarvelLogic::IDeviceManager *manager = deviceManager();
    for (const Device &entry : site.devices) {
        for (size_t i = 0; i < entry.device.channels.size(); ++i) {
            int64_t id = entry.device.channels[i].channelId;
            if (id == 0 && !madeChannelId(entry.device.id, i, id)) {
                error.text = QStringLiteral("device %1: the id is too large to number its "
                                            "channels; give them a \"channelId\"")
                                 .arg(entry.device.id);
                return;
            }
            HostChannelInfo known;
            if (!channelIds.insert(id).second || manager->GetChannelInfo(id, known) == 0) {
                error.text = QStringLiteral("device %1: channel id %2 is used twice")
                                 .arg(entry.device.id)
                                 .arg(id);
                return;
            }
        }
    }
    // What the host holds already (a site loaded before) is taken too.
    std::set<int64_t> buildingIds;
    std::set<uint32_t> personIds;
    std::set<QString> codes;
    {
        DataState &state = DataState::instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        for (const TarvelModel::VIBuildingInfo &known : state.buildings)
            buildingIds.insert(known.nBuildingID);
        for (const auto &known : state.persons)
            personIds.insert(known.first);
        for (const auto &known : state.personCodes)
            codes.insert(known.first);
    }
    for (const TarvelModel::VIBuildingInfo &building : site.buildings) {
        if (!buildingIds.insert(building.nBuildingID).second) {
            error.text = QStringLiteral("building id %1 is repeated").arg(building.nBuildingID);
            return;
        }
        for (int64_t id : building.vecDevUniqueIDs) {
            if (!devices.count(id)) {
                error.text = QStringLiteral("building %1 lists unknown device %2%3")
                                 .arg(building.nBuildingID)
                                 .arg(id)
                                 .arg(noDeviceList(site));
                return;
            }
        }
    }
    std::set<int64_t> ruleIds;
    for (const TarvelModel::VIPriorityRuleInfo &rule : site.rules) {
        if (!ruleIds.insert(rule.nRuleID).second) {
            error.text = QStringLiteral("rule id %1 is repeated").arg(rule.nRuleID);
            return;
        }
        for (int64_t member : rule.vecMemberDevIds) {
            if (member != TarvelModel::VI_PRIORITY_PC_MEMBER && !devices.count(member)) {
                error.text = QStringLiteral("rule %1 names unknown member %2%3")
                                 .arg(rule.nRuleID)
                                 .arg(member)
                                 .arg(noDeviceList(site));
                return;
            }
        }
    }
    for (const auto &person : site.persons) {
        if (!personIds.insert(person.first.uPersonID).second ||
            (!person.second.isEmpty() && !codes.insert(person.second).second)) {
            error.text = QStringLiteral("person %1 repeats an id or a person code")
                             .arg(person.first.uPersonID);
            return;
        }
    }
    for (const DoorReaders &readers : site.readers) {
        const auto device = devices.find(readers.device);
        bool door = false;
        if (device != devices.end()) {
            for (const SiteChannel &channel : device->second->channels)
                door = door || (channel.type == 6 && channel.number == readers.door);
        }
        if (!door) {
            error.text =
                QStringLiteral("door readers name door %1 of device %2, which has no such door%3")
                    .arg(readers.door)
                    .arg(readers.device)
                    .arg(noDeviceList(site));
            return;
        }
    }
    for (const auto &access : site.accessDevices) {
        if (!devices.count(access.first)) {
            error.text = QStringLiteral("access device %1 is not a device of the site%2")
                             .arg(access.first)
                             .arg(noDeviceList(site));
            return;
        }
    }
}

// A fault of the file is given as "<file>: <fault>", the file named once.
bool parse(const QString &path, Site &site, SiteError &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error.text = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray text = file.readAll();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error.text = QStringLiteral("%1: not valid JSON at %2: %3")
                         .arg(path, placeOf(text, parseError.offset), parseError.errorString());
        return false;
    }
    Fields root(document.object(), QStringLiteral("site"), error);
    if (!document.isObject())
        root.fail(QStringLiteral("file does not hold an object"));
    site.hasDeviceList = !root.value("devices").isUndefined();
    const QJsonArray devices = root.array("devices");
    const QJsonArray buildings = root.array("buildings");
    const QJsonArray rules = root.array("priorityRules");
    const QJsonArray persons = root.array("persons");
    const QJsonArray readers = root.array("doorReaders");
    const QJsonArray access = root.array("accessDevices");
    if (root.ok()) {
        readDevices(devices, site, error);
        readBuildings(buildings, 0, 0, QString(), site, error);
        readRules(rules, site, error);
        readPersons(persons, site, error);
        readDoorReaders(readers, site, error);
        readAccessDevices(access, site, error);
    }
    if (error.text.isEmpty())
        checkReferences(site, error);
    if (!error.text.isEmpty())
        error.text = path + QStringLiteral(": ") + error.text;
    return error.text.isEmpty();
}

int64_t doorChannelId(const SiteDevice &device, int door)
{
    for (const SiteChannel &channel : device.channels) {
        if (channel.type == 6 && channel.number == door)
            return channel.channelId;
    }
    return 0;
}

bool apply(const Site &site, QString *error)
{
    // The database first: it is the one part that can still refuse.
    std::vector<TarvelModel::VIDevNumInfo> rows;
    for (const Device &entry : site.devices) {
        if (!entry.intercom)
            continue;
        TarvelModel::VIDevNumInfo row;
        row.nDevUniqueID = entry.device.id;
        row.strSipNum = entry.sip.number.toStdString();
        row.strDevName = entry.device.name;
        row.strDevIP = entry.device.ip;
        row.iDevPort = entry.device.port;
        row.emDevType = entry.kind;
        row.strSipPassword = entry.sip.password.toStdString();
        rows.push_back(row);
    }
    if (!storeSiteRows(rows, site.rules, error))
        return false;
    for (const Device &entry : site.devices) {
        if (!addDevice(entry.device, error))
            return false;
        if (entry.intercom)
            SdkControl::setDeviceRegistered(entry.sip.number, entry.sip.registered);
    }
    for (const TarvelModel::VIBuildingInfo &building : site.buildings) {
        if (!addBuilding(building, error))
            return false;
    }
    for (const auto &person : site.persons) {
        if (!addPerson(person.first, person.second, error))
            return false;
    }
    // Channel ids are made when a device is added; read them back.
    std::map<int64_t, SiteDevice> loaded;
    for (const SiteDevice &device : devices())
        loaded[device.id] = device;
    for (const DoorReaders &readers : site.readers)
        setDoorReaders(doorChannelId(loaded[readers.device], readers.door), readers.readers);
    for (const auto &access : site.accessDevices)
        setAcsDevice(access.first, access.second);
    return true;
}

} // namespace

bool loadSite(const QString &path, QString *error)
{
    Site site;
    SiteError problem;
    if (!parse(path, site, problem)) {
        if (error)
            *error = problem.text;
        return false;
    }
    return apply(site, error);
}

QString demoSitePath()
{
    return QStringLiteral(":/kestrava/sites/demo-site.json");
}

} // namespace KestravaControl
