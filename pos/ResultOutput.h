#pragma once
// What a call of the combination screen handed back, on standard output: the result packet's XML,
// `null` (left without confirming) or `empty` (an error ended the call), then a line break.

#include "platform/rtl/Variant.h"

void printResult(const Variant& result);
