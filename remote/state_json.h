// The live image as the remote API shows it, and remote edits checked against the field
// catalog. A field's value is the value of its edited bits (a level without its source
// switch, the mute bits of OutputSwitches), the number an edit gives back; its text and
// physical value are the ones the editor's pages show.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <string>
#include <variant>
#include <vector>

#include "core/parameter_catalog.h"

namespace kdsp::remote {

// The value of the field's edited bits.
int64_t EditedValue(const ParameterImage& image, const catalog::Field& field);

// {"value", "text", "physical", "unit"} and, with `full`, the range and whether an edit may
// change it ("writable").
QJsonObject FieldJson(const ParameterImage& image, const catalog::Field& field, bool full);
// {"fields": {name: FieldJson(full)}} for every field of the catalog.
QJsonObject StateJson(const ParameterImage& image);

struct Edit {
    const catalog::Field* field;
    int64_t value;  // of the edited bits
};
struct EditError {
    std::string message;
    std::string field;  // empty when the request as a whole is wrong
};
using EditOutcome = std::variant<std::vector<Edit>, EditError>;

// {"Field": value, ...}: each name must be a catalog field an edit may change, each value a
// whole number within its range, or a text that the field's value entry accepts ("-3.5",
// "1000"), read against the image with the edits before it applied. Any refusal refuses
// the whole object.
EditOutcome ParseEdits(const QJsonObject& object, const ParameterImage& image);
// The same from a request body, which must be one JSON object.
EditOutcome ParseEdits(const QByteArray& body, const ParameterImage& image);

void ApplyEdit(ParameterImage& image, const Edit& edit);

}  // namespace kdsp::remote
