#pragma once
// The conversions and text helpers of the component library's SysUtils unit, one header each;
// this header includes them all, for code written against the unit's name.

#include "platform/rtl/Conversions.h"
#include "platform/rtl/CurrencyText.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/MessageText.h"
#include "platform/rtl/ProgramFile.h"
#include "platform/rtl/TextCase.h"
#include "platform/rtl/Trim.h"
