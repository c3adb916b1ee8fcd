#pragma once
// The running program's own file, and the few file-system facts the screen asks for.

#include <string>
#include <string_view>

#pragma GCC visibility push(default)

// The running program's own file (as the process reports it) and folder without trailing
// separator. Tests may replace the program file name.
std::string ProgramFileName();
void SetProgramFileNameForTesting(std::string path);  // empty restores the real one
std::string ExtractFileDir(std::string_view path);
bool FileExists(const std::string& path);

#pragma GCC visibility pop
