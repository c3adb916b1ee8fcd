#pragma once
// The parameters file as a host writes it: one parameters record (Records.h) in a list file.

#include <string>
#include <vector>

#include "platform/data/TClientDataSet.h"
#include "records/Records.h"

#pragma GCC visibility push(default)

// The values of the parameters record.
struct ParametersRecord {
    std::string branch;       // CDFILIAL
    std::string store;        // CDLOJA
    std::string scheme;       // IDESQUEMA
    std::string chargeType;   // IDTIPCOBRA: "M" the share-only rule, anything else the highest price
    bool kostavende = false;  // SISTEMAKOSTAVENDE
    bool zelNfce = false;     // SISTEMAZELNFCE
};

// Makes list the parameters file's list: fields (the host's layout unless given) and one record
// holding values, set by name; a further field stays empty, and the record is left posted so
// that a caller may still change it before saving.
void FillParametersList(TClientDataSet& list, const ParametersRecord& values,
                        const std::vector<TFieldDef>& fields = ParametersFields());
// Writes the parameters file of values in the host's layout, in the binary form hosts write it in
// unless told otherwise.
void WriteParametersFile(const std::string& fileName, const ParametersRecord& values,
                         TDataPacketFormat form = TDataPacketFormat::dfBinary);

#pragma GCC visibility pop
