#pragma once

namespace Corvex {

// The SDK's device-access entity that the host hands to its live-video
// widgets. The module only passes the pointer on.
class ICORVEXEntity
{
public:
    virtual ~ICORVEXEntity() = default;
};

} // namespace Corvex
