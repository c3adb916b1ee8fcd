#pragma once

#pragma GCC visibility push(default)
// Pkg_tav52817: the load and unload housekeeping of the module library libtav52817.so.
//
// At load the library registers itself with the runtime's module registry (platform/rtl/
// Modules.h) under kModuleName, with the language resource found beside it: the catalogue
// "tav52817.<language>.lng" for the user's language (LC_ALL, LC_MESSAGES or LANG: "pt_BR" is
// tried before "pt"), lines "original=translation" in UTF-8. The screen's captions and message
// lines come from it when present, else the library's own texts are used. At unload it
// unregisters and releases the resource. Nothing else runs at load or unload: the screen and
// the data module exist only inside a call of ProdCombinado (client/Cli_tav52817.h).
//
// The loader's exports: Initialize and Finalize run the start and end sections of the units
// listed in the package information table (each once, ends in reverse order); GetPackageInfoTable
// describes the library: its units and the libraries it needs.

extern "C" {

struct TPackageUnit {
    const char* name;
    void (*initialization)();  // null: the unit has no start section
    void (*finalization)();    // null: the unit has no end section
};

struct TPackageInfoTable {
    const char* name;     // the module's name, "tav52817"
    const char* version;  // the library's version
    int unitCount;
    const TPackageUnit* units;  // in start order
    int requiredCount;
    const char* const* requiredLibraries;  // file names of the libraries it needs
};

void Initialize();
void Finalize();
const TPackageInfoTable* GetPackageInfoTable();

}  // extern "C"

#pragma GCC visibility pop
