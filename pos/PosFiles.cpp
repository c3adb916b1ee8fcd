#include "pos/PosFiles.h"

#include <cstdlib>

#include "platform/data/TClientDataSet.h"
#include "platform/rtl/SysUtils.h"
#include "records/Records.h"

std::string programFolder() { return ExtractFileDir(ProgramFileName()); }

std::string defaultConnection() { return "Provider=SQLite;Data Source=" + programFolder() + "/pos.db"; }

std::string posConnection() {
    const char* fromEnvironment = std::getenv("POS_CONNECTION");
    if (fromEnvironment != nullptr && *fromEnvironment != '\0') return fromEnvironment;
    return defaultConnection();
}

std::string parametersFileName() { return programFolder() + "/PARAMETROSZEL.CDS"; }

void writeParametersFile(const std::string& fileName) {
    TClientDataSet file;
    file.SetFieldDefs(ParametersFields());
    file.CreateDataSet();
    file.Append();
    file.FieldByName(ParamCDFILIAL).SetAsString("0001");
    file.FieldByName(ParamCDLOJA).SetAsString("01");
    file.FieldByName(ParamIDESQUEMA).SetAsString("001");
    file.FieldByName(ParamIDTIPCOBRA).SetAsString("");  // the highest-price rule
    file.FieldByName(ParamSISTEMAKOSTAVENDE).SetAsBoolean(false);
    file.FieldByName(ParamSISTEMAZELNFCE).SetAsBoolean(false);
    file.Post();
    file.SaveToFile(fileName, TDataPacketFormat::dfBinary);  // the form hosts write it in
}
