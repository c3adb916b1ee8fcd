#pragma once
// RelFiscais: the host's fiscal reports, and the setter that replaces them.

#include <functional>

#pragma GCC visibility push(default)

// Opens the host's fiscal reports.
void RelFiscais();

using TRelFiscaisFunction = std::function<void()>;
// RelFiscais runs whatever was installed here at the time of its call; empty restores the
// reference, a notice that this host keeps none.
void SetRelFiscaisHandler(TRelFiscaisFunction reports);

#pragma GCC visibility pop
