#pragma once
// The measurements of bench_tills for a chain of stores: tills at a store's standby against the
// same tills over a slow link to head office (Enter on the 1st and 16th line), failover while
// servers are killed, and the delay until a price written at head office is seen at the store.

#include <string>

#include "bench/TillFleet.h"

namespace tills {

void PrintEnterHeader();
bool MeasureEnter(const Run& run, int count, const std::string& label);
// events: "NAME@SECONDS,..." (see Event). Returns the program's exit status.
int MeasureFailover(const Run& run, int count, const std::string& events, const std::string& label);
int MeasureReplication(const Run& run, int changes, const std::string& label);

}  // namespace tills
