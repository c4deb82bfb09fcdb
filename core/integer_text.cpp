#include "core/integer_text.h"

#include <charconv>
#include <limits>

namespace kdsp {
namespace {

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsDigitOf(char c, int base) {
    if (c >= '0' && c <= '9') return true;
    return base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

// Takes a hexadecimal prefix the forms allow off the front; the base of what follows.
int TakeBase(std::string_view& text, IntegerForms forms) {
    if (forms.hexDollar && text.starts_with('$')) {
        text.remove_prefix(1);
        return 16;
    }
    if (forms.hex0x && (text.starts_with("0x") || text.starts_with("0X"))) {
        text.remove_prefix(2);
        return 16;
    }
    return 10;
}

}  // namespace

std::optional<int64_t> ParseInteger64(std::string_view text, IntegerForms forms) {
    if (forms.blanksAround) text = TrimBlanks(text);
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    const int base = TakeBase(text, forms);
    // from_chars would take a sign of its own; only digits may follow here.
    if (text.empty() || !IsDigitOf(text.front(), base)) return std::nullopt;
    uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // The magnitude of the most negative value is one more than the largest positive one.
    constexpr uint64_t kMaxPositive = std::numeric_limits<int64_t>::max();
    if (!negative) {
        if (magnitude > kMaxPositive) return std::nullopt;
        return static_cast<int64_t>(magnitude);
    }
    if (magnitude > kMaxPositive + 1) return std::nullopt;
    if (magnitude == kMaxPositive + 1) return std::numeric_limits<int64_t>::min();
    return -static_cast<int64_t>(magnitude);
}

std::optional<int> ParseInteger(std::string_view text, IntegerForms forms) {
    const std::optional<int64_t> n = ParseInteger64(text, forms);
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*n);
}

}  // namespace kdsp
