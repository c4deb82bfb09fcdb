/*
 * Finds the candidate with the smallest edit distance to a mistyped word and phrases it as a hint,
 * or gives an empty string when none is near enough.
 */
#include "cli/nearest_name.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace kdsp::cli {
namespace {

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Levenshtein distance with a swap of two neighbouring letters counted as one edit.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    // d[i][j] is the distance between the first i letters of a and the first j of b; row and
    // column 0 stand for an empty prefix.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Swapped neighbours extend the result from two letters back, so "hsow" is 1 away from
            // "show" instead of 2.
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) &&
                Lower(a[i - 2]) == Lower(b[j - 1])) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

std::optional<std::string> NearestName(std::string_view wanted,
                                       std::span<const std::string> names) {
    std::optional<std::string> best;
    std::size_t bestDistance = 0;
    for (const std::string& name : names) {
        const std::size_t distance = EditDistance(wanted, name);
        // "shw" against "show" allows max(1, 4 / 3) = 1 edit, and the missing letter uses it.
        const std::size_t allowed =
            std::max<std::size_t>(1, std::max(wanted.size(), name.size()) / 3);
        if (distance > allowed) continue;
        // The strict comparison keeps the earlier name when two are equally near.
        if (!best || distance < bestDistance) {
            best = name;
            bestDistance = distance;
        }
    }
    return best;
}

std::string DidYouMean(std::string_view wanted, std::span<const std::string> names) {
    const auto nearest = NearestName(wanted, names);
    return nearest ? " (did you mean '" + *nearest + "'?)" : std::string();
}

}  // namespace kdsp::cli
