// The reference Pesquisa: the search dialog over the list, run modally.

#include <QApplication>

#include "host/DialogPlacement_p.h"
#include "host/HostStrings.h"
#include "host/Pesquisa.h"
#include "host/SearchDialog.h"
#include "host/ServiceSlot_p.h"
#include "platform/ui/Application.h"

// multiSelect and the five numbers are the host's own options; this dialog always picks one
// record.
bool referencePesquisa(TClientDataSet* list, const std::string& title, const std::string&, int, int, int, int, int) {
    if (list == nullptr || !list->Active() || list->IsEmpty()) return false;
    Application().qt();
    return SearchDialog::Run(*list, QString::fromStdString(title.empty() ? LoadResourceString(SSearchTitle) : title),
                             DialogAnchor());
}

namespace {

ServiceSlot<TPesquisaFunction>& search() {
    static ServiceSlot<TPesquisaFunction> instance(referencePesquisa);
    return instance;
}

}  // namespace

void SetPesquisaHandler(TPesquisaFunction handler) { search().Install(std::move(handler)); }

bool Pesquisa(TClientDataSet* list, const std::string& title, const std::string& multiSelect, int a, int b, int c,
              int d, int e) {
    return search().Current()(list, title, multiSelect, a, b, c, d, e);
}
