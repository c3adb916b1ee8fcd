#pragma once
// Where the demo point of sale keeps its things: the database (pos.db) and the parameters file
// the module reads (PARAMETROSZEL.CDS) lie beside the program, as the module expects of a host.

#include <string>

std::string programFolder();
// "Provider=SQLite;Data Source=<program folder>/pos.db".
std::string defaultConnection();
// POS_CONNECTION when set and not empty, else the default.
std::string posConnection();
// The connection string kept in a file ("-": standard input), without its line end. Raises
// std::runtime_error when the file cannot be read, or when users other than its owner may read
// it (a string in it may hold a password).
std::string readConnectionFile(const std::string& fileName);
std::string parametersFileName();

// Writes the parameters file: branch "0001", store "01", scheme "001", charge type "" (the
// highest-price rule), both host-system flags false; in the binary packet form, as hosts write it.
void writeParametersFile(const std::string& fileName);

// What the till reads back from the parameters file to bill a combination as the screen priced
// it: branch and store for its own price requests, and the charge type.
struct PosParameters {
    std::string branch, store, chargeType;
};
// A missing file gives empty values (the highest-price rule), as the screen reads it; a file that
// cannot be read raises the list's own error.
PosParameters readParametersFile(const std::string& fileName);
