/*
 * Builds the field tables afresh on each call and returns them by value, so changing one result
 * leaves the others as they were. The item tables share one base: ItensFields and ListaDestFields
 * start from CombinationItemFields and adjust visibility or width, so a field added to the base
 * reaches all three.
 */
#include "records/Records.h"

namespace {

TFieldDef Text(const char* name, int size, const char* label = "", int displayWidth = 0) {
    return TFieldDef{name, TFieldType::ftString, size, label, displayWidth, true};
}

// The size is 0 because a float's length is fixed by its type.
TFieldDef Number(const char* name, const char* label = "", int displayWidth = 0) {
    return TFieldDef{name, TFieldType::ftFloat, 0, label, displayWidth, true};
}

// Clears each flag before setting the named ones, so earlier visibility does not matter. A name
// that matches no field is passed over without an error.
void ShowOnly(std::vector<TFieldDef>& fields, std::initializer_list<const char*> visible) {
    for (TFieldDef& field : fields) {
        field.visible = false;
        for (const char* name : visible) {
            if (field.name == name) field.visible = true;
        }
    }
}

}  // namespace

std::vector<TFieldDef> CombinationItemFields() {
    return {
        Text("CDARVPROD", 20, "Código", 15),
        Text("NMPRODUTO", 50, "Nome", 20),
        Number("VRQUANT", "Quantidade"),
        Text("CDPRODUTO", 10, "Código"),
        Text("CDBARPRODUTO", 30),
        Text("CDPRODINTE", 20),
        Text("IDTIPOPROD", 1),
        Number("VRCOMISVENDE"),
        Text("NRSEQPRODCOM", 3),
        Text("IDPESAPROD", 1),
        Text("CDFAMILISALD", 3),
        Text("SGUNIDADE", 10),
        Number("VRPRECO"),
    };
}

std::vector<TFieldDef> ItensFields() {
    std::vector<TFieldDef> fields = CombinationItemFields();
    ShowOnly(fields, {"CDARVPROD", "NMPRODUTO"});
    for (TFieldDef& field : fields) {
        // Overrides the width of 20 that the base table gives this field.
        if (field.name == "NMPRODUTO") field.displayWidth = 50;
    }
    return fields;
}

std::vector<TFieldDef> ListaDestFields() {
    std::vector<TFieldDef> fields = CombinationItemFields();
    // Visibility is set by exclusion, so a field added to the base shows up here by itself,
    // whereas in ItensFields it stays hidden until it is named.
    for (TFieldDef& field : fields) field.visible = field.name != "CDPRODUTO";
    return fields;
}

std::vector<TFieldDef> MenuButtonFields() {
    return {
        Text("CDFILIAL", 4), Text("NRCONFTELA", 5), Text("IDTPBUTTON", 1), Text("DSBUTTON", 50),
        Text("NRBUTTON", 5), Number("NRCOLORTEXT"), Number("NRCOLORBACK"), Number("NRLIMPRODCOM"),
    };
}

// VRPRECO is the field the till takes its unit price from.
std::vector<TFieldDef> PriceReplyFields() {
    return {
        Number("VRPRECO"),      Number("VRDESCONTO"),   Number("VRACRESCIMO"), Number("VRPRECOCLIE"),
        Text("IDPRECVARIA", 1), Text("IDPERCVALOR", 1), Text("IDACREDESC", 1), Number("VRPRECODIA"),
    };
}

// The sizes fit the codes the till writes: branch "0001" fills its 4 characters and scheme "001"
// its 3. The two flags are spelled out because the helpers cover text and float fields only.
std::vector<TFieldDef> ParametersFields() {
    return {
        Text(ParamCDFILIAL, 4),
        Text(ParamCDLOJA, 4),
        Text(ParamIDESQUEMA, 3),
        Text(ParamIDTIPCOBRA, 2),
        TFieldDef{ParamSISTEMAKOSTAVENDE, TFieldType::ftBoolean, 0, "", 0, true},
        TFieldDef{ParamSISTEMAZELNFCE, TFieldType::ftBoolean, 0, "", 0, true},
    };
}
