#pragma once
// The runtime's resource strings (see ResourceStrings.h).

#include "platform/rtl/ResourceStrings.h"

#define TAV_RTL_STRINGS(X)                                                            \
    X(SOperationAborted, "Operation aborted")                                         \
    X(SInvalidFormat, "Format '%s' invalid or incompatible with argument")            \
    X(SInvalidFloat, "%s is not a valid floating point value")                        \
    X(SInvalidInteger, "%s is not a valid integer value")                             \
    X(SInvalidBoolean, "%s is not a valid boolean value")                             \
    X(SVariantTypeCast, "Could not convert variant of type (%s) into type (%s)")      \
    X(SInvalidDate, "Invalid argument to date encode: %s-%s-%s")                      \
    X(SInvalidTime, "Invalid argument to time encode: %s:%s:%s.%s")                   \
    X(SMalformedUtf8, "Malformed UTF-8 text at byte %s")                              \
    X(SCharacterNotInCodePage, "The character %s cannot be stored in code page 1252") \
    X(SLanguageResourceUnreadable, "Cannot read the language resource \"%s\"")        \
    X(SUnknownError, "An unknown error occurred.")                                    \
    X(SDecimalSeparator, ".")

TAV_RESOURCE_STRINGS(kRtlStrings, TAV_RTL_STRINGS)
