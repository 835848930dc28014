#pragma once

// The host's media components. The module only hands their pointers from the
// service directory to the media widgets; their working is the host's.
namespace Pelm {

class IRenderComponent
{
public:
    virtual ~IRenderComponent() = default;
};

class IRealStreamComponent
{
public:
    virtual ~IRealStreamComponent() = default;
};

class ITalkStreamComponent
{
public:
    virtual ~ITalkStreamComponent() = default;
};

class IVizoDrawComponent
{
public:
    virtual ~IVizoDrawComponent() = default;
};

class IPlaybackComponent
{
public:
    virtual ~IPlaybackComponent() = default;
};

class CQueryComponent
{
public:
    virtual ~CQueryComponent() = default;
};

} // namespace Pelm
