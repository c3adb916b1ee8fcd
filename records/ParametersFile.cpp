/*
 * Builds a dataset of one record in memory and saves it as the parameters file. The fields are
 * defined before the dataset is created, and the record is appended before its values are set.
 */
#include "records/ParametersFile.h"

void FillParametersList(TClientDataSet& list, const ParametersRecord& values, const std::vector<TFieldDef>& fields) {
    list.SetFieldDefs(fields);
    list.CreateDataSet();
    list.Append();
    // Values are set by name, so a given field list may be longer or in another order as long as
    // it holds these six names.
    list.FieldByName(ParamCDFILIAL).SetAsString(values.branch);
    list.FieldByName(ParamCDLOJA).SetAsString(values.store);
    list.FieldByName(ParamIDESQUEMA).SetAsString(values.scheme);
    list.FieldByName(ParamIDTIPCOBRA).SetAsString(values.chargeType);
    list.FieldByName(ParamSISTEMAKOSTAVENDE).SetAsBoolean(values.kostavende);
    list.FieldByName(ParamSISTEMAZELNFCE).SetAsBoolean(values.zelNfce);
    // Post stores the appended record in the list; until then it is a pending edit.
    list.Post();
}

void WriteParametersFile(const std::string& fileName, const ParametersRecord& values, TDataPacketFormat form) {
    TClientDataSet list;
    FillParametersList(list, values);
    list.SaveToFile(fileName, form);
}
