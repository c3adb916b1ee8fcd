// The catalogues shipped beside the libraries: every resource string of every layer has a
// translation in each, and each translation keeps the format arguments of its original. English
// has none: its texts are the originals of the tables, their one source.

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <vector>

#include "client/ClientStrings.h"
#include "host/HostStrings.h"
#include "platform/ado/AdoStrings.h"
#include "platform/data/DataStrings.h"
#include "platform/rtl/RtlStrings.h"
#include "platform/ui/UiStrings.h"
#include "pos/PosStrings.h"

namespace {

const std::span<const TResourceString> kLayers[] = {kRtlStrings,  kDataStrings, kAdoStrings,   kUiStrings,
                                                    kHostStrings, kPosStrings,  kClientStrings};

class LanguageCatalogue : public testing::TestWithParam<const char*> {};

TEST_P(LanguageCatalogue, translatesEveryIdentifierKeepingItsFormatArguments) {
    const std::string fileName = ResourceCatalogueFileName({GetParam()});
    ASSERT_FALSE(fileName.empty()) << "no catalogue for " << GetParam() << " beside the runtime library";
    const auto catalogue = TLanguageResource::LoadFromFile(fileName);
    for (const auto& layer : kLayers) {
        for (const TResourceString& string : layer) {
            const std::string* translation = catalogue->Find(string.Id);
            if (!translation) {
                ADD_FAILURE() << fileName << " has no translation of " << string.Id;
                continue;
            }
            EXPECT_EQ(FormatSpecifiers(*translation), FormatSpecifiers(string.Text)) << string.Id << " in " << fileName;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageCatalogue, testing::Values("pt_BR", "es"));

TEST(ResourceStringTables, areTheEnglishTextsWithNoCatalogueBesideThem) {
    EXPECT_EQ(ResourceCatalogueFileName({"en"}), "") << "a second source of the English texts";
    EXPECT_EQ(ResourceCatalogueFileName({"en_US"}), "");
}

TEST(ResourceStringTables, nameEachIdentifierOnceAcrossTheLayers) {
    std::set<std::string> seen;
    for (const auto& layer : kLayers)
        for (const TResourceString& string : layer) EXPECT_TRUE(seen.insert(string.Id).second) << string.Id;
}

}  // namespace
