/*
 * Turns the page and field names a user types into catalog pages and field pointers. Comparison
 * ignores letter case, and for pages also spaces and punctuation; a name that fits nothing ends in
 * a CliError that suggests a near one. SelectFields applies the page and the names as two filters
 * over catalog::Fields(). The pointers handed out lead into that table, so nobody owns or frees
 * them.
 */
#include "cli/field_selection.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "cli/cli_error.h"
#include "cli/nearest_name.h"

namespace kdsp::cli {
namespace {

// PageNamed walks this table as well as ShowOrder, so a page left out here could be neither listed
// nor named.
constexpr Page kShowOrder[] = {
    Page::Main,         Page::MicEq,      Page::MusicEq,      Page::EchoEffect,
    Page::ReverbEffect, Page::MainOutput, Page::CenterOutput, Page::SurroundOutput,
    Page::SubOutput,    Page::None,
};

std::string Lowered(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Letters and digits only: "Mic EQ", "mic-eq" and "miceq" are one name.
std::string Squeezed(std::string_view text) {
    std::string squeezed;
    for (const char c : Lowered(text)) {
        if (std::isalnum(static_cast<unsigned char>(c))) squeezed += c;
    }
    return squeezed;
}

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

}  // namespace

std::vector<Page> ShowOrder() {
    return {std::begin(kShowOrder), std::end(kShowOrder)};
}

std::string PageWord(Page page) {
    std::string word;
    for (const char c : Lowered(PageTitle(page))) word += c == ' ' ? '-' : c;
    return word;
}

Page PageNamed(std::string_view name) {
    const std::string wanted = Squeezed(name);
    // Titles that begin with the wanted text, collected in case no title equals it. "mic" fits
    // mic-eq, while "m" fits both main-page and mic-eq and is reported as ambiguous.
    std::vector<Page> starting;
    std::vector<std::string> words;
    for (const Page page : kShowOrder) {
        const std::string title = Squeezed(PageTitle(page));
        if (title == wanted) return page;
        // A name without letters or digits, such as "--", squeezes to nothing and would be the
        // start of every title, so it must go on to the unknown-page error.
        if (!wanted.empty() && StartsWith(title, wanted)) starting.push_back(page);
        words.push_back(PageWord(page));
    }
    if (starting.size() == 1) return starting.front();
    if (starting.size() > 1) {
        std::string either;
        for (const Page page : starting) either += (either.empty() ? "" : " or ") + PageWord(page);
        throw CliError(kExitBadInput, "page '" + std::string(name) + "' is " + either);
    }
    std::string choices;
    for (const std::string& word : words) choices += (choices.empty() ? "" : ", ") + word;
    throw CliError(kExitBadInput, "unknown page '" + std::string(name) + "'" +
                                      DidYouMean(name, words) + "; pages: " + choices);
}

std::string UnknownField(std::string_view name) {
    std::vector<std::string> names;
    for (const catalog::Field& field : catalog::Fields()) names.push_back(field.name);
    return "unknown field '" + std::string(name) + "'" + DidYouMean(name, names);
}

std::vector<const catalog::Field*> FieldsNamed(std::string_view name) {
    const std::string wanted = Lowered(name);
    std::vector<const catalog::Field*> selected;
    for (const catalog::Field& field : catalog::Fields()) {
        // For "miceq" the field "miceq[2].gain" is inside, as '[' stands at index 5. For "mic"
        // index 3 holds 'e', so the field is not selected.
        const std::string own = Lowered(field.name);
        // What follows the name must start a member, an index or a byte of it.
        const bool inside = StartsWith(own, wanted) && own.size() > wanted.size() &&
                            (own[wanted.size()] == '.' || own[wanted.size()] == '[');
        if (own == wanted || inside) selected.push_back(&field);
    }
    if (selected.empty()) throw CliError(kExitBadInput, UnknownField(name));
    return selected;
}

std::vector<const catalog::Field*> SelectFields(std::optional<Page> page,
                                                const std::vector<std::string>& names) {
    // Overlapping names such as "MicEq" and "MicEq[2].Gain" meet here as one pointer. The set is
    // only asked for membership; the walk below gives the order.
    std::set<const catalog::Field*> named;
    for (const std::string& name : names) {
        for (const catalog::Field* field : FieldsNamed(name)) named.insert(field);
    }
    std::vector<const catalog::Field*> selected;
    for (const catalog::Field& field : catalog::Fields()) {
        if (page && field.page() != *page) continue;
        // Page and names must both fit, so a named field of another page drops out without an
        // error and the result may be empty.
        if (!names.empty() && !named.contains(&field)) continue;
        selected.push_back(&field);
    }
    return selected;
}

}  // namespace kdsp::cli
