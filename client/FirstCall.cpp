// The first call's set-up, done ahead (Cli_tav52817.h): the fonts of the screen's layout.

#include <set>
#include <string>

#include "client/Cli_tav52817.h"
#include "client/Layout_p.h"
#include "platform/ui/FontConfiguration.h"

void PrepareFirstCall() {
    std::set<std::string> families;
    for (const layout::ControlRow& row : layout::Rows()) families.insert(row.font.name);
    PrepareFonts({families.begin(), families.end()});
}
