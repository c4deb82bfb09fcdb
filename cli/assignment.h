// NAME=VALUE edits of the set command, checked against the field catalog.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/parameter_catalog.h"

namespace kdsp::cli {

struct Assignment {
    enum class Kind {
        Value,      // the field takes the value (its edited bits, for Low7 and Masked)
        Stored,     // the field takes the whole stored value, switch bits included
        SourceOn,   // a mix byte's source switch (bit 7) := on
        SourceOff,  // ... := off
    };
    const catalog::Field* field = nullptr;
    Kind kind = Kind::Value;
    int64_t value = 0;
    // Set when a frequency went to the nearest step of the scale: what was chosen.
    std::string note;
};

// A whole number (decimal or 0x-hexadecimal) is the stored value, within the field's range;
// a mix byte also takes "on" and "off" for its source switch. Any other value is read as show
// prints it, or as a number in the field's unit, against the image as it stands. A refusal
// throws CliError naming the file.
Assignment ParseAssignment(std::string_view text, const ParameterImage& image,
                           const std::filesystem::path& file);

void Apply(ParameterImage& image, const Assignment& assignment);

}  // namespace kdsp::cli
