// A preset file as one JSON object: {"header": {...}, "image": {...}}. Image keys are the
// field names; every value a page shows gets a sibling "<Field>_text" with the page's text.
#pragma once

#include <nlohmann/json.hpp>

#include "cli/preset_io.h"

namespace kdsp::cli {

nlohmann::ordered_json PresetJson(const PresetFile& preset);

}  // namespace kdsp::cli
