#include "SdkControl.h"

#include "HostReset.h"
#include "Wait.h"

#include "Corvex/SdkWorld.h"
#include "Corvex/ServerCorePrivate.h"
#include "Corvex/SipTalkCorePrivate.h"

#include <Corvex/CVideoIntercomServerCore.h>

#include <cstring>
#include <memory>

namespace KestravaControl {
namespace SdkControl {

namespace {

using namespace Corvex;

ServerCorePrivate *core()
{
    return ServerCorePrivate::of(CVideoIntercomServerCore::Instance(0));
}

template <typename Fn> auto underWorld(Fn fn)
{
    std::lock_guard<std::mutex> locker(SdkWorld::lock());
    return fn(SdkWorld::state());
}

// Delivers through every running agent; true when one delivered.
template <typename Fn> bool throughAgents(Fn deliver)
{
    bool delivered = false;
    for (const auto &agent : SdkWorld::agents())
        delivered = deliver(*agent) || delivered;
    return delivered;
}

// Builds and dispatches one server notification on the core's thread.
bool onServerThread(std::function<void(ServerCorePrivate &)> deliver, int timeoutMs)
{
    ServerCorePrivate *server = core();
    return server->thread.postAndWait([server, deliver] { deliver(*server); }, timeoutMs);
}

QStringList toList(const std::vector<std::string> &numbers)
{
    QStringList list;
    for (const auto &n : numbers)
        list << QString::fromStdString(n);
    return list;
}

const bool g_resetRegistered = addResetHook("sdk", [] {
    for (const auto &agent : SdkWorld::agents())
        agent->stop();
    core()->reset();
    SdkWorld::reset();
});

} // namespace

void setStartResults(const QVector<int> &results)
{
    underWorld([&](SdkWorld::State &s) {
        s.script.startResults.assign(results.begin(), results.end());
        return 0;
    });
}

void setRegisterFails(bool fails)
{
    underWorld([&](SdkWorld::State &s) { return s.script.registerFails = fails; });
}

void setRegisterAnswer(RegisterAnswer answer, int delayMs)
{
    underWorld([&](SdkWorld::State &s) {
        s.script.registerAnswer =
            answer == RegisterAnswer::Online    ? SdkWorld::RegisterAnswer::Online
            : answer == RegisterAnswer::Offline ? SdkWorld::RegisterAnswer::Offline
                                                : SdkWorld::RegisterAnswer::None;
        return s.script.registerAnswerDelayMs = delayMs;
    });
}

void holdRegisterAnswers(bool hold)
{
    SdkWorld::setRegisterAnswersHeld(hold);
}

int heldRegisterAnswers()
{
    return SdkWorld::registerAnswersHeld();
}

void setStartTalkResult(int result, int delayMs)
{
    underWorld([&](SdkWorld::State &s) {
        s.script.startTalkResult = result;
        return s.script.startTalkDelayMs = delayMs;
    });
}

void holdStartTalk(bool hold)
{
    SdkWorld::setStartTalkHeld(hold);
}

int heldStartTalks()
{
    return SdkWorld::startTalksHeld();
}

bool waitForHeldStartTalk(int timeoutMs)
{
    return waitFor([] { return heldStartTalks() > 0; }, timeoutMs);
}

void holdNumberLookUp(qint64 devUniqueID)
{
    SdkWorld::setLookUpHeld(devUniqueID);
}

int heldNumberLookUps()
{
    return SdkWorld::lookUpsHeld();
}

bool waitForHeldNumberLookUp(int timeoutMs)
{
    return waitFor([] { return heldNumberLookUps() > 0; }, timeoutMs);
}

void setAcceptTalkResult(int result)
{
    underWorld([&](SdkWorld::State &s) { return s.script.acceptTalkResult = result; });
}

void setReportHandledCalls(bool report)
{
    underWorld([&](SdkWorld::State &s) { return s.script.reportHandledCalls = report; });
}

void refuseSipNumber(const QString &number, bool refuse)
{
    underWorld([&](SdkWorld::State &s) {
        if (refuse)
            s.script.refusedNumbers.insert(number.toStdString());
        else
            s.script.refusedNumbers.erase(number.toStdString());
        return 0;
    });
}

void setDeviceRegistered(const QString &number, bool registered)
{
    SdkWorld::setRegistered(number.toStdString(), registered);
}

bool isDeviceRegistered(const QString &number)
{
    return SdkWorld::isRegistered(number.toStdString());
}

bool deviceInvites(const QString &number, int timeoutMs)
{
    return throughAgents([&](SipTalkCorePrivate &agent) {
        return agent.deviceInvites(number.toStdString(), timeoutMs);
    });
}

bool deviceCancels(const QString &number, int timeoutMs)
{
    return throughAgents([&](SipTalkCorePrivate &agent) {
        return agent.deviceCancels(number.toStdString(), timeoutMs);
    });
}

bool deviceHangsUp(const QString &number, int timeoutMs)
{
    return throughAgents([&](SipTalkCorePrivate &agent) {
        return agent.deviceHangsUp(number.toStdString(), timeoutMs);
    });
}

bool sendNotification(int type, const QString &number, int timeoutMs)
{
    return throughAgents([&](SipTalkCorePrivate &agent) {
        return agent.sendPeerNotification(type, number.toStdString(), timeoutMs);
    });
}

bool sendRawNotification(int type, const QByteArray &data, int dataLen, const void *client,
                         int timeoutMs)
{
    // A buffer of exactly the data's size, so that a read past it is caught.
    std::shared_ptr<char> buffer;
    if (!data.isNull()) {
        buffer.reset(new char[size_t(data.size())], std::default_delete<char[]>());
        std::memcpy(buffer.get(), data.constData(), size_t(data.size()));
    }
    const int length = dataLen < 0 ? data.size() : dataLen;
    return throughAgents([&](SipTalkCorePrivate &agent) {
        {
            std::lock_guard<std::mutex> locker(agent.lock);
            if (!agent.config.running)
                return false;
        }
        auto self = agent.shared_from_this();
        return agent.thread.postAndWait(
            [self, type, client, buffer, length] {
                self->notify(type, client, buffer.get(), length);
            },
            timeoutMs);
    });
}

namespace {

bool sendSipState(const QString &number, unsigned char onlineByte, int dataLen, int timeoutMs)
{
    const std::string num = number.toStdString();
    SdkWorld::setRegistered(num, onlineByte != 0);
    std::string ip;
    {
        std::lock_guard<std::mutex> locker(core()->lock);
        if (const tagSIP_NUMADNDEV_INFO *entry = core()->entryForNumber(num))
            ip = entry->strIP;
    }
    return onServerThread(
        [num, ip, onlineByte, dataLen](ServerCorePrivate &server) {
            tagSIPDEV_STATE_INFO data;
            data.strSipNum = num;
            data.strIP = ip;
            // The byte as it is, whatever a bool may hold.
            std::memcpy(&data.bOnline, &onlineByte, 1);
            tagServerCallBackNotifyParam param;
            param.iNotifyType = ServerCallNotify_DevSipState;
            param.iDataLen = dataLen < 0 ? int(sizeof(data)) : dataLen;
            param.pNotifyData = &data;
            server.dispatchCall(param);
        },
        timeoutMs);
}

} // namespace

bool reportDeviceSipStateByte(const QString &number, unsigned char onlineByte, int dataLen,
                              int timeoutMs)
{
    return sendSipState(number, onlineByte, dataLen, timeoutMs);
}

bool reportCallInfoWithLength(const tagCALL_INFO &info, int dataLen, int timeoutMs)
{
    return onServerThread(
        [info, dataLen](ServerCorePrivate &server) {
            tagServerCallBackNotifyParam param;
            param.iNotifyType = ServerCallNotify_CallInfo;
            param.iDataLen = dataLen;
            param.pNotifyData = &info;
            server.dispatchCall(param);
        },
        timeoutMs);
}

bool reportDeviceSipState(const QString &number, bool online, int timeoutMs)
{
    return sendSipState(number, online ? 1 : 0, -1, timeoutMs);
}

bool reportCallInfo(const tagCALL_INFO &info, int timeoutMs)
{
    return onServerThread(
        [info](ServerCorePrivate &server) {
            tagServerCallBackNotifyParam param;
            param.iNotifyType = ServerCallNotify_CallInfo;
            param.iDataLen = sizeof(info);
            param.pNotifyData = &info;
            server.dispatchCall(param);
        },
        timeoutMs);
}

QVector<SdkCall> calls(const QString &operation)
{
    return underWorld([&](SdkWorld::State &s) {
        QVector<SdkCall> out;
        for (const SdkWorld::Call &c : s.calls) {
            if (!operation.isEmpty() && c.operation != operation)
                continue;
            SdkCall call;
            call.operation = c.operation;
            call.client = c.client;
            call.number = c.number;
            call.ip = c.ip;
            call.port = c.port;
            call.reason = c.reason;
            call.result = c.result;
            call.thread = c.thread;
            out.push_back(call);
        }
        return out;
    });
}

int callCount(const QString &operation)
{
    return calls(operation).size();
}

bool waitForCallCount(const QString &operation, int count, int timeoutMs)
{
    return waitFor([&] { return callCount(operation) >= count; }, timeoutMs);
}

int sendTalkCount()
{
    return underWorld([](SdkWorld::State &s) { return s.sendTalkCount; });
}

qint64 sendTalkBytes()
{
    return underWorld([](SdkWorld::State &s) { return s.sendTalkBytes; });
}

QVector<SdkEntryOperation> entryOperations()
{
    return underWorld([](SdkWorld::State &s) {
        QVector<SdkEntryOperation> out;
        for (const auto &op : s.entryOperations)
            out.push_back({op.request, op.result});
        return out;
    });
}

std::vector<tagSIP_NUMADNDEV_INFO> entries()
{
    std::lock_guard<std::mutex> locker(core()->lock);
    return core()->entries;
}

std::vector<tagOPERATE_Qelt_RULE_INFO> rules()
{
    return underWorld([](SdkWorld::State &s) { return s.rules; });
}

bool serverRunning()
{
    std::lock_guard<std::mutex> locker(core()->lock);
    return core()->running;
}

int serverCallbackCount()
{
    std::lock_guard<std::mutex> locker(core()->lock);
    return int(core()->callListeners.size() + core()->numListeners.size());
}

SdkUserAgentSettings userAgent()
{
    SdkUserAgentSettings out;
    const auto agents = SdkWorld::agents();
    if (agents.empty())
        return out;
    const auto settings = agents.back()->settings();
    out.localIp = QString::fromStdString(settings.localIp);
    out.localPort = settings.localPort;
    out.userName = QString::fromStdString(settings.userName);
    out.password = QString::fromStdString(settings.password);
    out.running = settings.running;
    return out;
}

int userAgentCount()
{
    return int(SdkWorld::agents().size());
}

int clientCount()
{
    int count = 0;
    for (const auto &agent : SdkWorld::agents())
        count += agent->clientCount();
    return count;
}

QStringList standingTalks()
{
    QStringList out;
    for (const auto &agent : SdkWorld::agents())
        out += toList(agent->standingTalks());
    return out;
}

QStringList talksInSetUp()
{
    QStringList out;
    for (const auto &agent : SdkWorld::agents())
        out += toList(agent->talksInSetUp());
    return out;
}

QStringList pendingInvitations()
{
    QStringList out;
    for (const auto &agent : SdkWorld::agents())
        out += toList(agent->pendingInvitations());
    return out;
}

int mediaFrameCount()
{
    return underWorld([](SdkWorld::State &s) { return s.media.frames; });
}

Qt::HANDLE mediaThread()
{
    return underWorld([](SdkWorld::State &s) { return s.media.lastThread; });
}

int mediaThreadsRunning()
{
    return SdkWorld::mediaThreadsRunning().load();
}

bool waitForMediaFrames(int count, int timeoutMs)
{
    return waitFor([count] { return mediaFrameCount() >= count; }, timeoutMs);
}

} // namespace SdkControl
} // namespace KestravaControl
