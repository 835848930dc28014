#pragma once

#include <Corvex/CorvexTypes.h>

#include <memory>
#include <string>

namespace Corvex {

class ServerCorePrivate;

// The PC's SIP server: it keeps the SIP device entries of the site (number,
// kind, password, address, device id), maps numbers to devices and back, keeps
// the call rules, and reports device SIP states, handled calls and entry
// operations through callbacks on its own thread.
//
// There is one core in the process, whatever the instance mode.
// Thread-safe: the look-ups may come from any thread, callbacks included.
class CVideoIntercomServerCore
{
public:
    // The process-wide core; every mode (0, 1 or 2) reaches the same one.
    static CVideoIntercomServerCore *Instance(int iMode = 0);

    int Init(std::string strLocalIp, int iLocalPort);
    // Starts the core's thread. 0 when running (also when it already ran).
    int Start();
    // Stops and joins the core's thread; the entries, rules and callbacks go
    // with it. Safe to call when stopped.
    int Stop();

    // Call notifications (device SIP state, call information) for pUser; a
    // second registration with the same pUser replaces the first.
    void setVICallCallBack(ServerCallNotifyCallBack pCallBack, void *pUser);
    // Removes pUser's call callback; none of its calls runs after this returns.
    void delVICallCallBack(void *pUser);
    // Entry operations 0 to 2, reported with the entry after the operation.
    // Every registered callback is called; a null callback removes pUser's.
    void setOperateNumCallBack(OperateNumCallBack pCallBack, void *pUser);

    // One request on a SIP device entry, by its iOperateType: add (refused
    // for an empty, duplicate or not admitted number, or a device id that
    // already has an entry), delete (by device id, or by number when the id
    // is 0), change IP (by device id) or query the registration (by number;
    // bRegistered holds the answer when the call returns). 0 when done.
    int OperateOneSipDev(tagSIP_NUMADNDEV_INFO &struInfo);
    // Stores a call rule (the latest rule of a name replaces an earlier one).
    int OperateQeltRule(tagOPERATE_Qelt_RULE_INFO &struRule);

    bool GetNumForDevId(int64_t iDevUniqueID, std::string &strSipNum);
    bool GetDevIdForNum(const std::string &strSipNum, int64_t &iDevUniqueID);
    // Client 1 is the PC: its number is that of the kind-7 entry.
    bool GetClientNumForId(int iClientId, std::string &strSipNum);

    CVideoIntercomServerCore(const CVideoIntercomServerCore &) = delete;
    CVideoIntercomServerCore &operator=(const CVideoIntercomServerCore &) = delete;

private:
    CVideoIntercomServerCore();
    ~CVideoIntercomServerCore();
    friend class ServerCorePrivate;
    std::unique_ptr<ServerCorePrivate> d;
};

} // namespace Corvex
