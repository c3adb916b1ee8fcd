#pragma once
// The start that both modes calling the module share (--once and the order window): the point
// of sale's database becomes the host's connection setting, the module is loaded from beside the
// program, and the catalogue is read from that database.

#include <string>

#include "pos/CombinationModule.h"
#include "pos/DemoDatabase.h"

struct PosSession {
    // Raises what loading the module or reading an opened database raises; a database that does
    // not open leaves the catalogue empty and says why in opening.
    PosSession();

    const std::string connection;
    CombinationModule module;
    Catalogue catalogue;
    CatalogueOpening opening;
};
