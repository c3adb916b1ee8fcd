#pragma once
// The system's font configuration read ahead of the first window: otherwise the first text a
// process lays out waits for it (the configuration's files parsed, the font caches read, each
// family matched to a font file), a third of a first screen's time.

#include <string>
#include <vector>

#pragma GCC visibility push(default)

// Reads the configuration and finds the font of each family; safe on any thread, also before the
// Qt application exists, and does nothing where the fonts are not configured this way. Loads no
// library: fontconfig and FreeType load none.
void PrepareFonts(const std::vector<std::string>& families);

#pragma GCC visibility pop
