#pragma once
// CheckResultServ: the price function's result as success or an error.

#include "platform/rtl/Variant.h"

#pragma GCC visibility push(default)

// Returns when result reports success (the truth value true); otherwise raises an Exception whose
// message is the error code the result holds (a text), or a message saying the result was empty.
void CheckResultServ(const Variant& result, bool raiseOnError, int context);

#pragma GCC visibility pop
