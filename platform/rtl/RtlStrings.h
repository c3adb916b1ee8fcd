/*
 * Lists the runtime's own messages once and expands that list into a constant for each message and
 * a table of them all. Code hands a constant to LoadResourceString or FormatResourceString, which
 * use its Id as the catalogue key and its Text as the fallback. The constants are inline, so each
 * is one object across all sources that include this header, and their addresses can be stored, as
 * SystemError.cpp does.
 */
#pragma once
// The runtime's resource strings (see ResourceStrings.h).

#include "platform/rtl/ResourceStrings.h"

// An identifier is both the C++ name and, through #id, the catalogue key, so renaming one cuts it
// off from its existing translations. Callers must pass as many arguments as the text has
// specifiers: three for SInvalidDate, four for SInvalidTime. The specifiers are all %s, so numbers
// arrive as text, as SystemErrorText does with std::to_string.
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
    X(SErrorNoEntry, "No such file or directory")                                     \
    X(SErrorAccess, "Permission denied")                                              \
    X(SErrorNotPermitted, "Operation not permitted")                                  \
    X(SErrorIsFolder, "Is a directory")                                               \
    X(SErrorNotFolder, "Not a directory")                                             \
    X(SErrorLinkLoop, "Too many levels of symbolic links")                            \
    X(SErrorNameLong, "File name too long")                                           \
    X(SErrorNoSpace, "No space left on device")                                       \
    X(SErrorQuota, "Disk quota exceeded")                                             \
    X(SErrorReadOnly, "Read-only file system")                                        \
    X(SErrorInputOutput, "Input/output error")                                        \
    X(SErrorBusy, "Device or resource busy")                                          \
    X(SErrorTooManyOpen, "Too many open files")                                       \
    X(SErrorExists, "File exists")                                                    \
    X(SErrorNoMemory, "Cannot allocate memory")                                       \
    X(SErrorOtherDevice, "Invalid cross-device link")                                 \
    X(SErrorNumber, "system error %s")                                                \
    X(SDecimalSeparator, ".")

// The entry for SErrorAccess becomes a constant holding "SErrorAccess" and "Permission denied",
// then an element of kRtlStrings. Elements are copies in list order, so their addresses differ
// from those of the constants.
TAV_RESOURCE_STRINGS(kRtlStrings, TAV_RTL_STRINGS)
