/*
 * Keeps one process-wide override of the path and works out the default afresh on each request
 * while that override is empty.
 */
#include "client/ParametersFile_p.h"

#include "platform/rtl/ProgramFile.h"

namespace {

std::string& HostsPath() {
    static std::string path;
    return path;
}

}  // namespace

std::string ParametersFilePath() {
    if (!HostsPath().empty()) return HostsPath();
    return ExtractFileDir(ProgramFileName()) + "/PARAMETROSZEL.CDS";
}

void SetParametersFilePath(std::string path) { HostsPath() = std::move(path); }
