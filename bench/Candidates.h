#pragma once
// The candidate lists and the menu the screen's benchmarks call ProdCombinado with: product names
// of 20 to 40 characters as a catalogue has them, codes unique per candidate, nine groups in turn
// and nine menu buttons without a limit. Header-only: each benchmark program includes it.

#include <cstdint>
#include <iterator>
#include <random>
#include <string>

#include "platform/data/TClientDataSet.h"
#include "records/Records.h"

namespace bench {

inline const char* const kWords[] = {"Pizza",      "Calabresa", "Mussarela",  "Portuguesa", "Frango",
                                     "Catupiry",   "Atum",      "Marguerita", "Quatro",     "Queijos",
                                     "Napolitana", "Bacon",     "Milho",      "Palmito",    "Meia",
                                     "Grande",     "Broto",     "Borda",      "Recheada",   "Especial"};

// A product name of 20 to 40 characters: words, then a number.
inline std::string ProductName(std::mt19937& random, std::int64_t number) {
    const std::size_t length = 20 + random() % 21;
    std::string name;
    while (name.size() < length) name += std::string(kWords[random() % std::size(kWords)]) + " ";
    const std::string suffix = std::to_string(number);
    name.resize(length - suffix.size());
    return name + suffix;
}

// The products of group 1 that the reference catalogue prices (host/ReferenceDatabase.cpp).
inline const char* const kPricedFirstGroupProducts[] = {"1001", "1002", "1003", "1004", "1008"};

// The bar code of the candidate numbered i (from 0) of FillCandidates.
inline std::string BarCode(int i) { return "789" + std::to_string(100000 + i); }

// Candidates appended to the list (created when inactive): candidate i has the codes
// "A" 100000+i (CDARVPROD), 100000+i (CDPRODUTO), BarCode(i), "I" 100000+i (CDPRODINTE) and the
// group 1 + i % 9. With pricedFirstGroup, the candidates of group 1 take the CDPRODUTO of a
// priced product of the reference catalogue instead, so that the price function accepts them.
inline void FillCandidates(TClientDataSet& list, int count, int first = 0, bool pricedFirstGroup = false) {
    if (!list.Active()) {
        list.SetFieldDefs(CombinationItemFields());
        list.CreateDataSet();
    }
    std::mt19937 random(20261218u);
    for (int i = first; i < first + count; ++i) {
        const std::string code = std::to_string(100000 + i);
        const int group = 1 + i % 9;
        list.Append();
        list.FieldByName("CDARVPROD").SetAsString("A" + code);
        list.FieldByName("NMPRODUTO").SetAsString(ProductName(random, (std::int64_t{i} * 7919) % (first + count)));
        list.FieldByName("CDPRODUTO")
            .SetAsString(pricedFirstGroup && group == 1 ? kPricedFirstGroupProducts[(i / 9) % 5] : code);
        list.FieldByName("CDBARPRODUTO").SetAsString(BarCode(i));
        list.FieldByName("CDPRODINTE").SetAsString("I" + code);
        list.FieldByName("IDTIPOPROD").SetAsString(std::to_string(group));
        list.FieldByName("CDFAMILISALD").SetAsString("F01");
        list.FieldByName("SGUNIDADE").SetAsString("UN");
        list.Post();
    }
}

inline void FillMenu(TClientDataSet& list) {
    list.SetFieldDefs(MenuButtonFields());
    list.CreateDataSet();
    for (int n = 1; n <= 9; ++n) {
        list.Append();
        list.FieldByName("NRBUTTON").SetAsString("0" + std::to_string(n));
        list.FieldByName("DSBUTTON").SetAsString("Grupo " + std::to_string(n));
        list.FieldByName("NRCOLORBACK").SetAsFloat(2907084);
        list.FieldByName("NRLIMPRODCOM").SetAsFloat(0);
        list.Post();
    }
}

}  // namespace bench
