#pragma once

#include <Corvex/CorvexTypes.h>

#include <QString>
#include <QVector>
#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Corvex {

class SipTalkCorePrivate;

// The SIP side of the simulated site, shared by the server core, the user
// agents and the control API: which device numbers are registered, the
// scripted answers of the SDK, the log of the calls made on it and the live
// user agents.
namespace SdkWorld {

enum class RegisterAnswer { Online, Offline, None };

struct Call
{
    QString operation;
    const void *client = nullptr;
    QString number;
    QString ip;
    int port = 0;
    int reason = 0;
    int length = 0;
    int result = 0;
    Qt::HANDLE thread = nullptr;
};

struct EntryOperation
{
    tagSIP_NUMADNDEV_INFO request;
    int result = 0;
};

struct Script
{
    std::deque<int> startResults;
    bool registerFails = false;
    RegisterAnswer registerAnswer = RegisterAnswer::Online;
    int registerAnswerDelayMs = 20;
    // Registration results wait in State::heldRegisterAnswers while set.
    bool holdRegisterAnswers = false;
    int startTalkResult = EM_SIPRETURN_SUCCESS;
    int startTalkDelayMs = 0;
    // StartTalk waits on entry, before the call is the SDK's, while set.
    bool holdStartTalk = false;
    // The server core's number look-up of this device waits while set (0: none).
    int64_t heldLookUpDevice = 0;
    int acceptTalkResult = EM_SIPRETURN_SUCCESS;
    bool reportHandledCalls = false;
    std::set<std::string> refusedNumbers;
};

struct Media
{
    int frames = 0;
    Qt::HANDLE lastThread = nullptr;
};

// Everything under one lock; never held while a callback runs.
struct State
{
    Script script;
    std::set<std::string> registered;
    std::vector<Call> calls;
    std::vector<EntryOperation> entryOperations;
    std::vector<tagOPERATE_Qelt_RULE_INFO> rules; // every rule handed over
    int sendTalkCount = 0;
    qint64 sendTalkBytes = 0;
    Media media;
    // Registration results held back, each posting itself to its agent.
    std::vector<std::function<void()>> heldRegisterAnswers;
};

std::mutex &lock();
State &state(); // under lock()

void record(Call call);
int nextStartResult();
bool isRegistered(const std::string &number);
void setRegistered(const std::string &number, bool registered);

// The live user agents, for the control API's simulated devices.
void addAgent(const std::shared_ptr<SipTalkCorePrivate> &agent);
void removeAgent(const SipTalkCorePrivate *agent);
std::vector<std::shared_ptr<SipTalkCorePrivate>> agents();

// Called by StartTalk on entry, under lock(): waits while the script holds
// the call there (at most ten seconds), counted as held meanwhile.
void waitWhileStartTalkHeld(std::unique_lock<std::mutex> &locked);
void setStartTalkHeld(bool hold);
int startTalksHeld();
// The same for the server core's number look-up of one device.
void waitWhileLookUpHeld(int64_t devUniqueID);
void setLookUpHeld(int64_t devUniqueID);
int lookUpsHeld();

// Register's result: posted by the caller unless the script holds it, in
// which case it waits until setRegisterAnswersHeld(false) posts it (at once).
// True when held.
bool holdRegisterAnswer(std::function<void()> post);
void setRegisterAnswersHeld(bool hold);
int registerAnswersHeld();

// Media threads of talks whose thread function has not returned yet. Kept
// apart from the state: a reset ends the talks, it does not forget them.
std::atomic<int> &mediaThreadsRunning();

void reset();

} // namespace SdkWorld
} // namespace Corvex
