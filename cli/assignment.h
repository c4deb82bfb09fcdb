// NAME=VALUE edits of the set command, checked against the field catalog.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/parameter_catalog.h"

namespace kdsp::cli {

struct Assignment {
    enum class Kind {
        Value,      // the field takes the value (its edited bits, for Low7 and Masked)
        SourceOn,   // a mix byte's source switch (bit 7) := on
        SourceOff,  // ... := off
    };
    const catalog::Field* field = nullptr;
    Kind kind = Kind::Value;
    int64_t value = 0;
};

// Values are whole numbers, decimal or 0x-hexadecimal, within the field's range; a mix byte
// also takes "on" and "off" for its source switch. A refusal throws CliError naming the file.
Assignment ParseAssignment(std::string_view text, const std::filesystem::path& file);

void Apply(ParameterImage& image, const Assignment& assignment);

}  // namespace kdsp::cli
