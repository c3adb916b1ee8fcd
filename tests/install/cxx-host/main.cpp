// Links the installed module and uses a little of each layer a C++ host meets: the module's
// exports, the records of the host library, a list of the runtime and its XML packet form; and
// prints the runtime's catalogue for the user's language, which an installed runtime finds in
// the installed catalogues' folder.
#include <iostream>

#include "client/Cli_tav52817.h"
#include "platform/data/PacketXml.h"
#include "platform/rtl/Modules.h"
#include "platform/rtl/ResourceStrings.h"
#include "records/Records.h"

int main() {
    TClientDataSet candidates("candidates");
    candidates.SetFieldDefs(ItensFields());
    candidates.CreateDataSet();
    candidates.Append();
    candidates.FieldByName("CDPRODUTO").SetAsString("101");
    candidates.Post();
    std::cout << Condicao(inQtdeItens == 0, "module linked", "unexpected counter") << '\n'
              << WritePacketXml(*candidates.Data()).find("CDPRODUTO=\"101\"") << '\n'
              << ResourceCatalogueFileName(UserLanguageNames()) << '\n';
    return frmProdCombinado == nullptr ? 0 : 1;
}
