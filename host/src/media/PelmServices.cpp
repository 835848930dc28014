#include "media/PelmServices.h"

#include <Pelm/PelmComponent.h>

#include "KvPluginAPI/ServiceRegistry.h"

namespace PelmServices {

namespace {

struct Components
{
    Pelm::IRenderComponent render;
    Pelm::IRealStreamComponent realStream;
    Pelm::ITalkStreamComponent talkStream;
    Pelm::IVizoDrawComponent vizoDraw;
    Pelm::IPlaybackComponent playback;
    Pelm::CQueryComponent query;
};

Components &components()
{
    static Components c;
    return c;
}

const bool g_registered = (registerAll(), true);

} // namespace

void registerAll()
{
    Components &c = components();
    ServiceRegistry::set(22, &c.render);
    ServiceRegistry::set(24, &c.realStream);
    ServiceRegistry::set(26, &c.talkStream);
    ServiceRegistry::set(33, &c.vizoDraw);
    ServiceRegistry::set(35, &c.playback);
    ServiceRegistry::set(37, &c.query);
}

} // namespace PelmServices
