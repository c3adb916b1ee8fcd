#pragma once
// MontaRodapeGeral: the footer of the host's screens.

#include <string>

#pragma GCC visibility push(default)

// The footer: the screen code, and the host's version and date when withVersion is true.
std::string MontaRodapeGeral(bool withVersion, const std::string& screenCode, const std::string& flag);
// The host's version text and build date shown in footers.
void SetHostVersion(const std::string& version, const std::string& date);

#pragma GCC visibility pop
