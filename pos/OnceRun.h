#pragma once
// pos --once: one call of ProdCombinado on the whole catalogue, its result printed.

#include "pos/PosOptions.h"

// Prints the result packet in the XML form when the operator confirmed, "null" when the screen
// was left, "empty" when an error ended the call; returns the exit status.
int runOnce(const PosOptions& options);
