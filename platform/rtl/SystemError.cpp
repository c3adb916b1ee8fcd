#include "platform/rtl/SystemError.h"

#include <cerrno>
#include <cstring>

#include "platform/rtl/RtlStrings.h"

namespace {

// The reasons a list file or a catalogue meets in practice.
const struct {
    int error;
    const TResourceString* text;
} kKnown[] = {
    {ENOENT, &SErrorNoEntry},        {EACCES, &SErrorAccess},      {EPERM, &SErrorNotPermitted},
    {EISDIR, &SErrorIsFolder},       {ENOTDIR, &SErrorNotFolder},  {ELOOP, &SErrorLinkLoop},
    {ENAMETOOLONG, &SErrorNameLong}, {ENOSPC, &SErrorNoSpace},     {EDQUOT, &SErrorQuota},
    {EROFS, &SErrorReadOnly},        {EIO, &SErrorInputOutput},    {EBUSY, &SErrorBusy},
    {EMFILE, &SErrorTooManyOpen},    {ENFILE, &SErrorTooManyOpen}, {ETXTBSY, &SErrorBusy},
    {EEXIST, &SErrorExists},         {ENOMEM, &SErrorNoMemory},    {EXDEV, &SErrorOtherDevice},
};

}  // namespace

TResourceText SystemErrorText(int error) {
    // The C library's text as the original: the programs of this project never switch the C
    // locale's messages, so it is English.
    const std::string original = std::strerror(error);
    for (const auto& known : kKnown)
        if (known.error == error) return TResourceText(LoadResourceString(*known.text), original);
    return TResourceText(FormatResourceString(SErrorNumber, {std::to_string(error)}), original);
}
