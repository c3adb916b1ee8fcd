#pragma once
// Where the demo point of sale keeps its things: the database (pos.db) and the parameters file
// the module reads (PARAMETROSZEL.CDS) lie beside the program, as the module expects of a host.

#include <string>

std::string programFolder();
// "Provider=SQLite;Data Source=<program folder>/pos.db".
std::string defaultConnection();
// POS_CONNECTION when set and not empty, else the default.
std::string posConnection();
std::string parametersFileName();

// Writes the parameters file: branch "0001", store "01", scheme "001", charge type "" (the
// highest-price rule), both host-system flags false; in the binary packet form, as hosts write it.
void writeParametersFile(const std::string& fileName);
