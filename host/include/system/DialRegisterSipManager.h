#pragma once

// The host's SIP dial-registration service. Plug-ins that offer intercom
// pages take it for as long as a page descriptor lives. GetInstance makes the
// one object when there is none; UnInstance destroys it, and a release with
// no object does nothing.
class DialRegisterSipManager
{
public:
    static DialRegisterSipManager *GetInstance();
    static void UnInstance();

    DialRegisterSipManager(const DialRegisterSipManager &) = delete;
    DialRegisterSipManager &operator=(const DialRegisterSipManager &) = delete;

private:
    DialRegisterSipManager() = default;
    ~DialRegisterSipManager() = default;
    friend struct DialRegisterSipManagerDeleter;
};
