#pragma once
// The operating system's error numbers (errno) as text for messages.

#include "platform/rtl/ResourceStrings.h"

#pragma GCC visibility push(default)

// The reason an operating system call gave, in the user's language ("No such file or directory"
// for ENOENT), with the C library's English text as its original. A number without a resource
// string of its own reads "system error N".
TResourceText SystemErrorText(int error);

#pragma GCC visibility pop
