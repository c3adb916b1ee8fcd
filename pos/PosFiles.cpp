/*
 * Paths are built from the folder of the running program, so the database and the parameters file
 * are found whatever the working directory is. The connection string is taken from the environment
 * first and from the default path second, while a string kept in a named file is read after checks
 * on the file itself. The parameters file is written through the records layer and read back by
 * field name, so both directions depend on the same Param constants.
 */
#include "pos/PosFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>

#include "platform/data/TClientDataSet.h"
#include "platform/rtl/ProgramFile.h"
#include "records/ParametersFile.h"
#include "records/Records.h"

std::string programFolder() { return ExtractFileDir(ProgramFileName()); }

std::string defaultConnection() { return "Provider=SQLite;Data Source=" + programFolder() + "/pos.db"; }

std::string posConnection() {
    const char* fromEnvironment = std::getenv("POS_CONNECTION");
    // The pointer is tested before it is dereferenced, and a variable set to nothing counts as
    // unset.
    if (fromEnvironment != nullptr && *fromEnvironment != '\0') return fromEnvironment;
    return defaultConnection();
}

std::string readConnectionFile(const std::string& fileName) {
    std::string text;
    if (fileName == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else {
        struct stat info {};
        // The message is built straight after the failed call, while errno still holds its reason.
        if (::stat(fileName.c_str(), &info) != 0)
            throw std::runtime_error("cannot read the connection file " + fileName + ": " + std::strerror(errno));
        if (!S_ISREG(info.st_mode))
            throw std::runtime_error("the connection file " + fileName + " is not a regular file");
        // The mask 077 keeps the group and other permission bits: mode 0640 leaves 040 and is
        // refused, mode 0600 leaves 0 and passes.
        if ((info.st_mode & 077) != 0)
            throw std::runtime_error("the connection file " + fileName +
                                     " may be read by other users; make it its owner's alone (chmod 600)");
        std::ifstream file(fileName, std::ios::binary);
        if (!file) throw std::runtime_error("cannot read the connection file " + fileName);
        text.assign(std::istreambuf_iterator<char>(file), {});
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // A file holding nothing but line ends arrives here too, because they have been stripped by
    // now.
    if (text.empty()) throw std::runtime_error("the connection file " + fileName + " is empty");
    return text;
}

std::string parametersFileName() { return programFolder() + "/PARAMETROSZEL.CDS"; }

void writeParametersFile(const std::string& fileName) {
    WriteParametersFile(fileName, {.branch = "0001", .store = "01", .scheme = "001", .chargeType = ""});
}

PosParameters readParametersFile(const std::string& fileName) {
    if (!FileExists(fileName)) return {};
    TClientDataSet file;
    file.LoadFromFile(fileName);
    file.First();
    // A file without a record gives the same empty values as a missing one.
    if (file.Eof()) return {};
    return {file.FieldByName(ParamCDFILIAL).AsString(), file.FieldByName(ParamCDLOJA).AsString(),
            file.FieldByName(ParamIDTIPCOBRA).AsString()};
}
