// The name a user most likely meant: for "unknown command 'shw' (did you mean 'show'?)" and
// unknown field names. Letter case is ignored.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kdsp::cli {

// The closest of names by edit distance, when it is close enough to be a slip of the fingers
// (at most a third of the longer name's letters, and at least one, differ); nothing otherwise.
std::optional<std::string> NearestName(std::string_view wanted, std::span<const std::string> names);

// " (did you mean 'show'?)", or nothing when no name is close.
std::string DidYouMean(std::string_view wanted, std::span<const std::string> names);

}  // namespace kdsp::cli
