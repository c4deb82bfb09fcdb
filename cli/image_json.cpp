#include "cli/image_json.h"

#include "core/parameter_catalog.h"

namespace kdsp::cli {
namespace {

using Json = nlohmann::ordered_json;

// The object that holds a field's key: the image itself, a record, or one record of an array.
Json& Holder(Json& image, const catalog::Field& field) {
    if (field.entry->shape == catalog::Shape::Plain) return image;
    Json& entry = image[std::string(field.entry->field.name)];
    return field.record < 0 ? entry : entry[static_cast<std::size_t>(field.record)];
}

Json HeaderJson(const PresetFile& preset) {
    return Json{
        {"signature", SignatureText(preset)},
        {"kind", preset.header[kPresetKindOffset]},
        {"reserved",
         {preset.header[kPresetReservedOffset], preset.header[kPresetReservedOffset + 1]}},
        {"magic", HeaderMagic(preset)},
    };
}

}  // namespace

Json PresetJson(const PresetFile& preset) {
    Json image = Json::object();
    for (const catalog::Field& field : catalog::Fields()) {
        Json& holder = Holder(image, field);
        const std::string key(field.member->name);
        const int64_t value = catalog::Read(preset.image, field);
        if (field.byte >= 0) {
            holder[key].push_back(value);
            continue;
        }
        holder[key] = value;
        if (auto text = catalog::Text(preset.image, field)) holder[key + "_text"] = *text;
    }
    return Json{{"header", HeaderJson(preset)}, {"image", std::move(image)}};
}

}  // namespace kdsp::cli
