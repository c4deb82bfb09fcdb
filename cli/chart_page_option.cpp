/*
 * Accepts a chart's short name first, then any page name PageNamed knows, and rewrites the
 * argument to the short name so that commands see one spelling.
 */
#include "cli/chart_page_option.h"

#include <string>

#include "cli/cli_error.h"
#include "cli/field_selection.h"
#include "eq/eq_pages.h"

namespace kdsp::cli {
namespace {

std::string ChartNames() {
    std::string names;
    for (const std::string& name : eq::EqPageNames()) names += (names.empty() ? "" : ",") + name;
    return "{" + names + "}";
}

}  // namespace

CLI::Validator ChartPageOption() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (const eq::EqPage* page = eq::FindEqPage(text)) {
                text = std::string(page->name);
                // An empty string tells CLI11 that the value is accepted; any other text is the
                // error.
                return {};
            }
            try {
                if (const eq::EqPage* page = eq::EqPageOf(PageNamed(text))) {
                    text = std::string(page->name);
                    return {};
                }
                return text + " has no response chart; pages: " + ChartNames();
            } catch (const CliError&) {
                // PageNamed throws for an unknown name, which becomes an ordinary validation error
                // here.
                return text + " not in " + ChartNames();
            }
        },
        ChartNames());
}

}  // namespace kdsp::cli
