#pragma once
// Pesquisa: the host's product search, and the setter that replaces it.

#include <functional>
#include <string>

#include "platform/data/TClientDataSet.h"

#pragma GCC visibility push(default)

// The product search: the list's visible fields as columns under their display labels, narrowed
// as the operator types; true with the list's cursor on the chosen record. The arguments after
// the title are the host's own options (multiple selection and five numbers).
bool Pesquisa(TClientDataSet* list, const std::string& title, const std::string& multiSelect, int, int, int, int, int);

using TPesquisaFunction = std::function<bool(TClientDataSet* list, const std::string& title,
                                             const std::string& multiSelect, int, int, int, int, int)>;
// Pesquisa runs whatever was installed here at the time of its call; empty restores the
// reference search dialog.
void SetPesquisaHandler(TPesquisaFunction search);
// The reference search dialog, run modally over the list: what Pesquisa runs until a host
// installs another, and what a replacement calls to wrap it. A list that is not open, or is
// empty, offers nothing to choose (false, no dialog).
bool referencePesquisa(TClientDataSet* list, const std::string& title, const std::string& multiSelect, int, int, int,
                       int, int);

#pragma GCC visibility pop
