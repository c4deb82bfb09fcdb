/*
 * Builds the JSON form of a preset. PresetJson takes the selected fields one by one, Holder finds
 * or creates the object each belongs in, and FieldJson supplies the value, text and physical
 * quantity. Since ordered_json keeps keys as they were first inserted, the order of the field list
 * decides the order of the output.
 */
#include "cli/image_json.h"

#include <charconv>
#include <string>

#include "cli/value_text.h"

namespace kdsp::cli {
namespace {

using Json = nlohmann::ordered_json;

// The object that holds a field's key: the image itself, a record, or one record of an array.
Json& Holder(Json& image, const catalog::Field& field) {
    if (field.entry->shape == catalog::Shape::Plain) return image;
    Json& entry = image[std::string(field.entry->field.name)];
    // Indexing past the end pads the array with null, so selecting only record 2 gives [null,
    // null, {...}]. Adding a key to the image later can move its entries, so the reference must be
    // used before that.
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

// The scales work in single precision: a physical value is given with the digits of the
// float it is, 1019.4406 rather than 1019.4406127929688.
double SinglePrecision(double value) {
    // Without a precision, to_chars writes the shortest digits that read back as the same float;
    // reading them as a double gives a number that prints just as short.
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<float>(value)).ptr;
    double shortest = value;
    std::from_chars(digits, end, shortest);
    return shortest;
}

const char* PhysicalKey(catalog::Unit unit) {
    switch (unit) {
        case catalog::Unit::Hz:
            return "hz";
        case catalog::Unit::Decibel:
            return "db";
        case catalog::Unit::Octave:
            return "octaves";
        case catalog::Unit::Millisecond:
            return "ms";
        case catalog::Unit::None:
            break;
    }
    return nullptr;
}

}  // namespace

Json FieldJson(const ParameterImage& image, const catalog::Field& field) {
    Json json{{"value", catalog::Read(image, field)}, {"text", ShownText(image, field)}};
    const auto physical = catalog::Physical(image, field);
    if (!physical) return json;
    json[PhysicalKey(physical->unit)] = SinglePrecision(physical->value);
    if (physical->unit == catalog::Unit::Octave) {
        // The q value comes from the stored step, not from the octave value already rounded for
        // output.
        const auto step = static_cast<int>(catalog::Read(image, field));
        json["q"] = SinglePrecision(BandwidthToQ(BandwidthHundredths(step)));
    }
    return json;
}

Json PresetJson(const PresetFile& preset, const std::vector<const catalog::Field*>& fields) {
    Json image = Json::object();
    for (const catalog::Field* field : fields) {
        Json& holder = Holder(image, *field);
        const std::string key(field->member->name);
        if (field->byte >= 0) {
            holder[key][static_cast<std::size_t>(field->byte)] = FieldJson(preset.image, *field);
        } else {
            holder[key] = FieldJson(preset.image, *field);
        }
    }
    return Json{{"header", HeaderJson(preset)}, {"image", std::move(image)}};
}

}  // namespace kdsp::cli
