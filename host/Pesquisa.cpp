// The reference Pesquisa: the search dialog over the list, run modally.

#include <QApplication>

#include "host/DialogPlacement_p.h"
#include "host/HostServices.h"
#include "host/HostStrings.h"
#include "host/SearchDialog.h"
#include "platform/ui/Application.h"

namespace {

// multiSelect and the five numbers are the host's own options; this dialog always picks one
// record. A list that is not open, or is empty, offers nothing to choose.
bool referencePesquisa(TClientDataSet* list, const std::string& title, const std::string&, int, int, int, int, int) {
    if (list == nullptr || !list->Active() || list->IsEmpty()) return false;
    Application().qt();
    return SearchDialog::Run(*list, QString::fromStdString(title.empty() ? LoadResourceString(SSearchTitle) : title),
                             DialogAnchor());
}

}  // namespace

TPesquisaFunction Pesquisa = referencePesquisa;
