/*
 * Simulates the server core: a table of SIP numbers and devices that callers add to, delete from,
 * modify and query. OperateOneSipDev() works on the table under lock and posts a report; the
 * core's thread then copies the listeners under lock and calls them with only dispatchLock held.
 * Where both are taken, dispatchLock comes first. The entries sit in a vector with two hash
 * indexes holding positions in it, so the three must change together. Table operations need
 * Start() first, and Stop() empties the table.
 */
#include "SdkWorld.h"
#include "ServerCorePrivate.h"

#include <algorithm>

namespace Corvex {

namespace {

template <typename List> void removeUser(List &list, void *user)
{
    // The user pointer is the listener's identity, so this drops whatever that user has in the
    // list.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [user](const auto &listener) { return listener.user == user; }),
               list.end());
}

template <typename List, typename Fn> void setListener(List &list, Fn callBack, void *user)
{
    // Removing first keeps one callback per user in each list. A null callback therefore just
    // unregisters the user.
    removeUser(list, user);
    if (callBack)
        list.push_back({callBack, user});
}

void recordServerCall(const char *operation, int result, const std::string &ip = std::string(),
                      int port = 0)
{
    SdkWorld::Call call;
    call.operation = QString::fromLatin1(operation);
    call.ip = QString::fromStdString(ip);
    call.port = port;
    call.result = result;
    SdkWorld::record(call);
}

} // namespace

// The caller holds lock. The pointer leads into the entries vector, so it must not be kept past
// the next add, remove or stop.
const tagSIP_NUMADNDEV_INFO *ServerCorePrivate::entryForNumber(const std::string &number) const
{
    const auto found = entryIndexByNumber.find(number);
    return found == entryIndexByNumber.end() ? nullptr : &entries[found->second];
}

tagSIP_NUMADNDEV_INFO *ServerCorePrivate::entryForId(int64_t id)
{
    const auto found = entryIndexById.find(id);
    return found == entryIndexById.end() ? nullptr : &entries[found->second];
}

void ServerCorePrivate::reindex()
{
    // Erasing an entry shifts all later ones: without entry 1 of 0, 1 and 2, the old 2 sits at 1.
    // Both indexes are therefore rebuilt in full.
    entryIndexById.clear();
    entryIndexByNumber.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        // emplace keeps the first entry of a key.
        entryIndexById.emplace(entries[i].iDevUniqueID, i);
        entryIndexByNumber.emplace(entries[i].strSipNum, i);
    }
}

// Runs with lock held and takes the world's lock inside, so no code may take these two the other
// way round. A number that is empty, refused by the script or already in the table leaves the
// table unchanged.
int ServerCorePrivate::add(tagSIP_NUMADNDEV_INFO &request, tagSIP_NUMADNDEV_INFO &reported)
{
    if (request.strSipNum.empty())
        return EM_SIPRETURN_INVALID_PARAM;
    {
        std::lock_guard<std::mutex> world(SdkWorld::lock());
        if (SdkWorld::state().script.refusedNumbers.count(request.strSipNum))
            return EM_SIPRETURN_REFUSED;
    }
    if (entryForNumber(request.strSipNum))
        return EM_SIPRETURN_REFUSED;
    // The PC's own entry carries id 0; every device has an id of its own.
    if (request.iDevUniqueID != 0 && entryForId(request.iDevUniqueID))
        return EM_SIPRETURN_REFUSED;
    tagSIP_NUMADNDEV_INFO entry = request;
    // A new entry starts as not registered, whatever the caller passed. Registration is answered
    // from SdkWorld by queryRegistration(), not from this field.
    entry.bRegistered = false;
    entry.byReserved = 0;
    entries.push_back(entry);
    entryIndexById.emplace(entry.iDevUniqueID, entries.size() - 1);
    entryIndexByNumber.emplace(entry.strSipNum, entries.size() - 1);
    reported = entry;
    return EM_SIPRETURN_SUCCESS;
}

int ServerCorePrivate::remove(const tagSIP_NUMADNDEV_INFO &request, tagSIP_NUMADNDEV_INFO &reported)
{
    // A nonzero id decides alone: a request with id 12 and number 305 removes device 12 even if
    // its number is 306. Only with id 0 does the number count, and an empty number then matches
    // nothing.
    const auto found = std::find_if(entries.begin(), entries.end(), [&request](const auto &e) {
        return request.iDevUniqueID != 0
                   ? e.iDevUniqueID == request.iDevUniqueID
                   : !request.strSipNum.empty() && e.strSipNum == request.strSipNum;
    });
    if (found == entries.end())
        return EM_SIPRETURN_NOT_FOUND;
    // Copied before the erase, so that listeners get the stored entry and not the possibly sparse
    // request.
    reported = *found;
    entries.erase(found);
    reindex();
    return EM_SIPRETURN_SUCCESS;
}

int ServerCorePrivate::modifyIp(const tagSIP_NUMADNDEV_INFO &request,
                                tagSIP_NUMADNDEV_INFO &reported)
{
    tagSIP_NUMADNDEV_INFO *entry = entryForId(request.iDevUniqueID);
    if (!entry)
        return EM_SIPRETURN_NOT_FOUND;
    // Neither index is keyed by the IP, so no reindexing is needed here.
    entry->strIP = request.strIP;
    reported = *entry;
    return EM_SIPRETURN_SUCCESS;
}

int ServerCorePrivate::queryRegistration(tagSIP_NUMADNDEV_INFO &request)
{
    if (!entryForNumber(request.strSipNum))
        return EM_SIPRETURN_NOT_FOUND;
    // The answer goes into the caller's own structure. A number missing from the table is not
    // found, even if SdkWorld has it registered.
    request.bRegistered = SdkWorld::isRegistered(request.strSipNum);
    return EM_SIPRETURN_SUCCESS;
}

void ServerCorePrivate::reportOperation(const tagSIP_NUMADNDEV_INFO &entry)
{
    // Posted and not called directly, because the caller holds lock and a listener may call back
    // into the core. The entry is captured by value, since the caller's copy is a local.
    thread.post([this, entry] {
        std::lock_guard<std::recursive_mutex> dispatching(dispatchLock);
        std::vector<Listener<OperateNumCallBack>> listeners;
        {
            std::lock_guard<std::mutex> locker(lock);
            listeners = numListeners;
        }
        for (const auto &listener : listeners)
            listener.callBack(entry, listener.user);
    });
}

void ServerCorePrivate::dispatchCall(const tagServerCallBackNotifyParam &param)
{
    std::lock_guard<std::recursive_mutex> dispatching(dispatchLock);
    std::vector<Listener<ServerCallNotifyCallBack>> listeners;
    {
        std::lock_guard<std::mutex> locker(lock);
        // The calls go over a copy, so a callback that adds or removes listeners doesn't disturb
        // the loop, and lock is free for it.
        listeners = callListeners;
    }
    for (const auto &listener : listeners)
        listener.callBack(param, listener.user);
}

void ServerCorePrivate::reportHandledCall(const std::string &caller, int status, int start,
                                          int duration, int timeoutMs)
{
    tagCALL_INFO call;
    {
        std::lock_guard<std::mutex> locker(lock);
        const tagSIP_NUMADNDEV_INFO *device = entryForNumber(caller);
        // Nothing is reported while the core is stopped, for an unknown number, or when the caller
        // is itself an EM_SIPDEV_FENN entry.
        if (!running || !device || device->emDevType == EM_SIPDEV_FENN)
            return;
        call.strCallerNum = caller;
        call.iDevUniqueID = device->iDevUniqueID;
        // With several EM_SIPDEV_FENN entries the last one gives the peer number.
        for (const auto &entry : entries) {
            if (entry.emDevType == EM_SIPDEV_FENN)
                call.strPeerNum = entry.strSipNum;
        }
        call.iTalkTime = duration;
        call.iStartTime = start;
        call.iCallStatus = status;
    }
    // The call is captured by value, as a posted delivery outlives this function. The notification
    // points into that copy, so its data is good only during the callback.
    auto deliver = [this, call] {
        tagServerCallBackNotifyParam param;
        param.iNotifyType = ServerCallNotify_CallInfo;
        param.iDataLen = sizeof(call);
        param.pNotifyData = &call;
        dispatchCall(param);
    };
    // A negative timeout posts the report and returns at once; 0 or more waits up to that many
    // milliseconds.
    if (timeoutMs < 0)
        thread.post(deliver);
    else
        thread.postAndWait(deliver, timeoutMs);
}

void ServerCorePrivate::stop()
{
    // The thread is stopped before either lock is taken: the join waits for a running callback,
    // which holds dispatchLock and may need lock.
    thread.stop();
    std::lock_guard<std::recursive_mutex> dispatching(dispatchLock);
    std::lock_guard<std::mutex> locker(lock);
    running = false;
    entries.clear();
    reindex();
    rules.clear();
}

void ServerCorePrivate::reset()
{
    // Must come before the locks below, because stop() takes lock itself and that mutex is not
    // recursive.
    stop();
    std::lock_guard<std::recursive_mutex> dispatching(dispatchLock);
    std::lock_guard<std::mutex> locker(lock);
    callListeners.clear();
    numListeners.clear();
}

CVideoIntercomServerCore::CVideoIntercomServerCore() : d(new ServerCorePrivate) {}

CVideoIntercomServerCore::~CVideoIntercomServerCore()
{
    d->reset();
}

CVideoIntercomServerCore *CVideoIntercomServerCore::Instance(int)
{
    static CVideoIntercomServerCore core;
    return &core;
}

int CVideoIntercomServerCore::Init(std::string strLocalIp, int iLocalPort)
{
    {
        std::lock_guard<std::mutex> locker(d->lock);
        d->localIp = strLocalIp;
        d->localPort = iLocalPort;
    }
    recordServerCall("ServerInit", EM_SIPRETURN_SUCCESS, strLocalIp, iLocalPort);
    return EM_SIPRETURN_SUCCESS;
}

int CVideoIntercomServerCore::Start()
{
    // The thread starts before the flag is set, as an operation that sees the core running may
    // post a report at once, and post() refuses tasks without a thread.
    d->thread.start();
    {
        std::lock_guard<std::mutex> locker(d->lock);
        d->running = true;
    }
    recordServerCall("ServerStart", EM_SIPRETURN_SUCCESS);
    return EM_SIPRETURN_SUCCESS;
}

int CVideoIntercomServerCore::Stop()
{
    d->stop();
    recordServerCall("ServerStop", EM_SIPRETURN_SUCCESS);
    return EM_SIPRETURN_SUCCESS;
}

void CVideoIntercomServerCore::setVICallCallBack(ServerCallNotifyCallBack pCallBack, void *pUser)
{
    std::lock_guard<std::recursive_mutex> dispatching(d->dispatchLock);
    std::lock_guard<std::mutex> locker(d->lock);
    setListener(d->callListeners, pCallBack, pUser);
}

void CVideoIntercomServerCore::delVICallCallBack(void *pUser)
{
    std::lock_guard<std::recursive_mutex> dispatching(d->dispatchLock);
    std::lock_guard<std::mutex> locker(d->lock);
    removeUser(d->callListeners, pUser);
}

void CVideoIntercomServerCore::setOperateNumCallBack(OperateNumCallBack pCallBack, void *pUser)
{
    std::lock_guard<std::recursive_mutex> dispatching(d->dispatchLock);
    std::lock_guard<std::mutex> locker(d->lock);
    setListener(d->numListeners, pCallBack, pUser);
}

int CVideoIntercomServerCore::OperateOneSipDev(tagSIP_NUMADNDEV_INFO &struInfo)
{
    // A registration query writes into struInfo, so the log needs a copy of what was asked.
    const tagSIP_NUMADNDEV_INFO request = struInfo;
    tagSIP_NUMADNDEV_INFO reported;
    int result = EM_SIPRETURN_NOT_STARTED;
    {
        std::lock_guard<std::mutex> locker(d->lock);
        if (d->running) {
            switch (struInfo.iOperateType) {
            case EM_SIPOPERATE_ADD:
                result = d->add(struInfo, reported);
                break;
            case EM_SIPOPERATE_DELETE:
                result = d->remove(struInfo, reported);
                break;
            case EM_SIPOPERATE_MODIFY_IP:
                result = d->modifyIp(struInfo, reported);
                break;
            case EM_SIPOPERATE_QUERY_REGISTER:
                result = d->queryRegistration(struInfo);
                break;
            default:
                result = EM_SIPRETURN_INVALID_PARAM;
                break;
            }
            if (result == EM_SIPRETURN_SUCCESS &&
                struInfo.iOperateType != EM_SIPOPERATE_QUERY_REGISTER) {
                // The stored entry still carries the type it was added with; without this a
                // deletion would be reported as an addition. Queries and failed operations change
                // nothing and are not reported.
                reported.iOperateType = struInfo.iOperateType;
                d->reportOperation(reported);
            }
        }
    }
    {
        std::lock_guard<std::mutex> world(SdkWorld::lock());
        // Refused requests and those made while the core is stopped are logged as well, with their
        // result.
        SdkWorld::state().entryOperations.push_back({request, result});
    }
    return result;
}

int CVideoIntercomServerCore::OperateQeltRule(tagOPERATE_Qelt_RULE_INFO &struRule)
{
    {
        std::lock_guard<std::mutex> world(SdkWorld::lock());
        // The log takes each rule handed over, while the core's own list takes it only when
        // running.
        SdkWorld::state().rules.push_back(struRule);
    }
    std::lock_guard<std::mutex> locker(d->lock);
    if (!d->running)
        return EM_SIPRETURN_NOT_STARTED;
    d->rules.push_back(struRule);
    return EM_SIPRETURN_SUCCESS;
}

bool CVideoIntercomServerCore::GetNumForDevId(int64_t iDevUniqueID, std::string &strSipNum)
{
    // Waits before taking lock, so a held look-up doesn't block the core's other calls.
    SdkWorld::waitWhileLookUpHeld(iDevUniqueID);
    std::lock_guard<std::mutex> locker(d->lock);
    const tagSIP_NUMADNDEV_INFO *entry = d->entryForId(iDevUniqueID);
    // The PC's own entry has id 0, which names no device.
    if (!entry || iDevUniqueID == 0)
        return false;
    strSipNum = entry->strSipNum;
    return true;
}

bool CVideoIntercomServerCore::GetDevIdForNum(const std::string &strSipNum, int64_t &iDevUniqueID)
{
    std::lock_guard<std::mutex> locker(d->lock);
    const tagSIP_NUMADNDEV_INFO *entry = d->entryForNumber(strSipNum);
    if (!entry || entry->emDevType == EM_SIPDEV_FENN)
        return false;
    iDevUniqueID = entry->iDevUniqueID;
    return true;
}

bool CVideoIntercomServerCore::GetClientNumForId(int iClientId, std::string &strSipNum)
{
    // Client id 1 is the only one known here; its number is that of the first EM_SIPDEV_FENN
    // entry.
    if (iClientId != 1)
        return false;
    std::lock_guard<std::mutex> locker(d->lock);
    for (const auto &entry : d->entries) {
        if (entry.emDevType == EM_SIPDEV_FENN) {
            strSipNum = entry.strSipNum;
            return true;
        }
    }
    return false;
}

} // namespace Corvex
