// Which fields show lists: every one, one page's, or the ones named on the command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/parameter_catalog.h"

namespace kdsp::cli {

// The pages in the order show prints them, the values no page shows last.
std::vector<Page> ShowOrder();

// "main-page", "mic-eq", ..., "unused-and-reserved": the page's title as one word.
std::string PageWord(Page page);
// By its word or title in any case, or the start of one when only one page starts so ("mic",
// "sub"). CliError (bad input) naming the choices otherwise.
Page PageNamed(std::string_view name);

// "unknown field 'X' (did you mean 'Y'?)".
std::string UnknownField(std::string_view name);

// The fields a name selects, in any letter case: one field ("MicEq[2].Gain"), a record or
// one record of an array ("SubLpf", "MicEq[2]"), every record of an array ("MicEq"), or a
// run of bytes ("Reserved661"). CliError (bad input) for a name that selects nothing.
std::vector<const catalog::Field*> FieldsNamed(std::string_view name);

// The fields of the page, or the ones the names select (in image order, each once), or all.
std::vector<const catalog::Field*> SelectFields(std::optional<Page> page,
                                                const std::vector<std::string>& names);

}  // namespace kdsp::cli
