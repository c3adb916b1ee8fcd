#include "pos/PosSession.h"

#include "host/Session.h"
#include "pos/PosFiles.h"

namespace {

// The module opens the host's connection setting: the point of sale's own database.
std::string hostConnection() {
    std::string connection = posConnection();
    SetStringConexZel(connection);
    return connection;
}

}  // namespace

PosSession::PosSession() : connection(hostConnection()), module(programFolder()) {
    opening = readCatalogue(connection, catalogue);
}
