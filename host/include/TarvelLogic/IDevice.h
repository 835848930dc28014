#pragma once

#include <vector>

namespace TarvelLogic {

// A host device as IDeviceManager::GetDevice hands it out. Each object comes
// from one GetDevice call and must be given back with Release; it shows the
// device's name, address and port as they were when it was handed out, and its
// current online state. The operations are declared in the host's slot order.
class IDevice
{
public:
    virtual void reserved0() {}
    virtual const char *GetName() = 0; // UTF-8, valid until Release // 1
    virtual void reserved2() {}
    virtual const char *GetIP() = 0; // 3
    virtual void reserved4() {}
    virtual int GetPort() = 0; // 5
    virtual void reserved6() {}
    virtual void reserved7() {}
    virtual void reserved8() {}
    virtual void reserved9() {}
    virtual void reserved10() {}
    virtual void reserved11() {}
    virtual void reserved12() {}
    virtual void reserved13() {}
    virtual void reserved14() {}
    virtual bool IsOnline() = 0; // 15
    virtual void reserved16() {}
    virtual void reserved17() {}
    virtual void reserved18() {}
    virtual void reserved19() {}
    virtual void reserved20() {}
    virtual void reserved21() {}
    virtual void reserved22() {}
    virtual void reserved23() {}
    virtual void reserved24() {}
    virtual void reserved25() {}
    virtual int GetChannelKind(int kind) = 0; // number of channels of the kind // 26
    virtual void reserved27() {}
    virtual void reserved28() {}
    virtual void reserved29() {}
    virtual int GetChannels(int kind, std::vector<int> &channelNos) = 0; // 0, -1 none // 30
    virtual void reserved31() {}
    virtual void reserved32() {}
    virtual void reserved33() {}
    virtual void reserved34() {}
    virtual void reserved35() {}
    virtual void reserved36() {}
    virtual void reserved37() {}
    virtual void reserved38() {}
    virtual void reserved39() {}
    virtual void reserved40() {}
    virtual void reserved41() {}
    virtual void reserved42() {}
    virtual void reserved43() {}
    virtual void reserved44() {}
    virtual void reserved45() {}
    virtual void reserved46() {}
    virtual void reserved47() {}
    virtual void reserved48() {}
    virtual void reserved49() {}
    virtual void reserved50() {}
    virtual void reserved51() {}
    virtual void reserved52() {}
    virtual void reserved53() {}
    virtual void reserved54() {}
    virtual void reserved55() {}
    virtual void reserved56() {}
    virtual void reserved57() {}
    virtual void reserved58() {}
    virtual void reserved59() {}
    virtual void reserved60() {}
    virtual void reserved61() {}
    virtual void reserved62() {}
    virtual void reserved63() {}
    virtual int Release() = 0; // ends this object; returns 0 // 64

protected:
    ~IDevice() = default;
};

} // namespace TarvelLogic
