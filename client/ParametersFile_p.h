#pragma once
// Where the screen reads the point of sale's parameters file: PARAMETROSZEL.CDS beside the host
// program, unless the host names another file (tav52817_set_parameters_file).

#include <string>

std::string ParametersFilePath();
void SetParametersFilePath(std::string path);  // "" restores the default
