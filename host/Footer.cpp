// The footer of the host's screens: the screen code, optionally followed by the host's version
// and date ("TAV52817 - v1.0.0 - 2026-12-18").

#include <utility>

#include "host/Footer.h"

#ifndef TAV_HOST_VERSION
#define TAV_HOST_VERSION ""
#endif

namespace {

struct HostVersion {
    std::string version = TAV_HOST_VERSION;
    std::string date;
};

HostVersion& hostVersion() {
    static HostVersion instance;
    return instance;
}

}  // namespace

void SetHostVersion(const std::string& version, const std::string& date) { hostVersion() = HostVersion{version, date}; }

// The flag is the caller's own ("S" from the combination screen); the footer does not depend on it.
std::string MontaRodapeGeral(bool withVersion, const std::string& screenCode, const std::string&) {
    std::string footer = screenCode;
    if (!withVersion) return footer;
    const HostVersion& host = hostVersion();
    if (!host.version.empty()) footer += " - v" + host.version;
    if (!host.date.empty()) footer += " - " + host.date;
    return footer;
}
