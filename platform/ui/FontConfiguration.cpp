/*
 * Runs a full fontconfig match for each family and throws the result away: only the configuration
 * and caches it loads are wanted.
 */
#include "platform/ui/FontConfiguration.h"

#ifdef TAV_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

void PrepareFonts(const std::vector<std::string>& families) {
#ifdef TAV_HAVE_FONTCONFIG
    if (!FcInit()) return;
    for (const std::string& family : families) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
        if (pattern == nullptr) continue;
        // FcFontMatch expects a pattern that has been through both substitutions, the
        // configuration's before the defaults.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }
#else
    (void)families;
#endif
}
