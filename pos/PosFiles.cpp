#include "pos/PosFiles.h"

#include <cstdlib>

#include "platform/data/PacketXml.h"
#include "platform/rtl/SysUtils.h"

std::string programFolder() { return ExtractFileDir(ProgramFileName()); }

std::string defaultConnection() { return "Provider=SQLite;Data Source=" + programFolder() + "/pos.db"; }

std::string posConnection() {
    const char* fromEnvironment = std::getenv("POS_CONNECTION");
    if (fromEnvironment != nullptr && *fromEnvironment != '\0') return fromEnvironment;
    return defaultConnection();
}

std::string parametersFileName() { return programFolder() + "/PARAMETROSZEL.CDS"; }

namespace {

TPacketField textField(const char* name, int width) {
    TPacketField field;
    field.name = name;
    field.type = TFieldType::ftString;
    field.xmlType = "string";
    field.width = width;
    return field;
}

TPacketField truthField(const char* name) {
    TPacketField field;
    field.name = name;
    field.type = TFieldType::ftBoolean;
    field.xmlType = "boolean";
    return field;
}

}  // namespace

void writeParametersFile(const std::string& fileName) {
    TDataPacket packet;
    packet.fields = {textField("CDFILIAL", 4),    textField("CDLOJA", 2),       textField("IDESQUEMA", 3),
                     textField("IDTIPCOBRA", 1), truthField("SISTEMAKOSTAVENDE"), truthField("SISTEMAZELNFCE")};
    packet.rows.push_back({std::string("0001"), std::string("01"), std::string("001"), std::string(), false, false});
    SavePacketFile(packet, fileName);
}
