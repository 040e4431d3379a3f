#pragma once
// The demo store: a few monitoring tasks of 2, 4 and 8 MIB variables with some thousand
// polls each, five minutes apart up to now, of counters (which wrap at 2^32 as SNMP counters
// do) and gauges that follow a daily rhythm.
#include "wmi/HarbormonStore.h"

#include <string>

// Adds the demo tasks and their polls to the store; an empty text on success, else why it
// failed (nothing is added when one of the demo tasks already exists).
[[nodiscard]] std::string FillDemoStore(CHarbormonStore& store);
