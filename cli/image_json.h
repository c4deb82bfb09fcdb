// Preset files and their fields as JSON. A field is {"value": <stored>, "text": "<as show
// prints it>"} and, where it has one, its physical value: "hz", "db", "octaves" with "q", or
// "ms". Keys keep the image's order.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "cli/preset_io.h"
#include "core/parameter_catalog.h"

namespace kdsp::cli {

nlohmann::ordered_json FieldJson(const ParameterImage& image, const catalog::Field& field);

// {"header": {...}, "image": {...}}: image keys are the field names, records nested as
// objects, arrays of records as arrays (a record not selected is null), byte runs as arrays.
nlohmann::ordered_json PresetJson(const PresetFile& preset,
                                  const std::vector<const catalog::Field*>& fields);

}  // namespace kdsp::cli
