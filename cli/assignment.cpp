#include "cli/assignment.h"

#include <optional>
#include <string>
#include <vector>

#include "cli/cli_error.h"
#include "cli/nearest_name.h"
#include "core/integer_text.h"

namespace kdsp::cli {
namespace {

std::string UnknownField(std::string_view name) {
    std::vector<std::string> names;
    for (const catalog::Field& field : catalog::Fields()) names.push_back(field.name);
    return "unknown field '" + std::string(name) + "'" + DidYouMean(name, names);
}

std::string Range(const catalog::Field& field) {
    return std::to_string(field.min) + ".." + std::to_string(field.max);
}

}  // namespace

Assignment ParseAssignment(std::string_view text, const std::filesystem::path& file) {
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) {
        throw FileError(file, "'" + std::string(text) + "' is not NAME=VALUE");
    }
    const std::string_view name = text.substr(0, equals);
    const std::string_view value = text.substr(equals + 1);
    Assignment assignment;
    assignment.field = catalog::Find(name);
    if (assignment.field == nullptr) {
        throw FileError(file, UnknownField(name));
    }
    const catalog::Field& field = *assignment.field;
    if (field.member->text == catalog::TextKind::MixLevel && (value == "on" || value == "off")) {
        assignment.kind = value == "on" ? Assignment::Kind::SourceOn : Assignment::Kind::SourceOff;
        return assignment;
    }
    const auto number = ParseInteger64(value, kCommandLineIntegers);
    if (!number) {
        throw FileError(file, field.name + "=" + std::string(value) +
                                  " is not a whole number (range " + Range(field) + ")");
    }
    if (!catalog::Valid(field, *number)) {
        throw FileError(
            file, field.name + "=" + std::string(value) + " is outside the range " + Range(field));
    }
    assignment.value = *number;
    return assignment;
}

void Apply(ParameterImage& image, const Assignment& assignment) {
    const catalog::Field& field = *assignment.field;
    const uint8_t byte = ReadU8(image, field.offset);
    switch (assignment.kind) {
        case Assignment::Kind::Value:
            catalog::Write(image, field, assignment.value);
            break;
        case Assignment::Kind::SourceOn:
            WriteU8(image, field.offset, byte & static_cast<uint8_t>(~kMixSourceOffBit));
            break;
        case Assignment::Kind::SourceOff:
            WriteU8(image, field.offset, byte | kMixSourceOffBit);
            break;
    }
}

}  // namespace kdsp::cli
