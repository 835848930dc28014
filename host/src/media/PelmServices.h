#pragma once

// The host's media components, one of each, announced at their service
// directory slots (22 render, 24 real stream, 26 talk stream, 33 drawing,
// 35 playback, 37 query).
namespace PelmServices {
void registerAll();
}
