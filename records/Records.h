#pragma once
// The record layouts the module exchanges with its caller and keeps in its lists, as field
// definition tables in field order. Names are matched by name, never by position.

#include <vector>

#include "platform/data/TClientDataSet.h"

#pragma GCC visibility push(default)

// The combination item record as the caller's candidate list carries it: the display labels
// "Código" (CDARVPROD, CDPRODUTO), "Nome", "Quantidade"; display widths 15 and 20.
std::vector<TFieldDef> CombinationItemFields();
// cdsItens: the candidates; NMPRODUTO shown 50 wide; only CDARVPROD and NMPRODUTO visible
// (visibility decides which fields get an index).
std::vector<TFieldDef> ItensFields();
// cdsListaDest and cdsDestRetorno: every field but CDPRODUTO visible.
std::vector<TFieldDef> ListaDestFields();
// cdsMenu: one row per group button.
std::vector<TFieldDef> MenuButtonFields();
// cdsRetornaPreco: the one row the host's price function fills.
std::vector<TFieldDef> PriceReplyFields();

// The parameters record: the fields of the parameters file read by name, and no others.
inline constexpr const char* ParamCDFILIAL = "CDFILIAL";
inline constexpr const char* ParamCDLOJA = "CDLOJA";
inline constexpr const char* ParamIDESQUEMA = "IDESQUEMA";
inline constexpr const char* ParamIDTIPCOBRA = "IDTIPCOBRA";
inline constexpr const char* ParamSISTEMAKOSTAVENDE = "SISTEMAKOSTAVENDE";  // truth value
inline constexpr const char* ParamSISTEMAZELNFCE = "SISTEMAZELNFCE";        // truth value
// The parameters file as the reference host writes it: the six fields above, codes as text and
// the two system flags as truth values.
std::vector<TFieldDef> ParametersFields();

#pragma GCC visibility pop
