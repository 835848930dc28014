#pragma once

namespace Kestrava {

// Registers the name "int64_t" that the module's signals carry device ids
// under, as the toolkit's 64-bit integer. Every class that queues such a
// signal calls it; registering the name once for one type keeps Qt from
// warning where int64_t and qlonglong are distinct types (64-bit Linux).
void RegisterInt64MetaType();

} // namespace Kestrava
