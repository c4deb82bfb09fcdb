/*
 * Turns the live image into JSON for clients, and a client's JSON into a checked list of edits.
 * Both directions ask ScanFlags whether a field can reach the device, so what StateJson reports as
 * writable is what ParseEdits accepts. ParseEdits tries the edits on a copy and leaves the
 * caller's image untouched; the caller passes each returned edit to ApplyEdit.
 */
#include "remote/state_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QString>
#include <cmath>

#include "remote/scan_flags.h"

namespace kdsp::remote {
namespace {

using catalog::Encoding;

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string Range(const catalog::Field& field) {
    return std::to_string(field.min) + ".." + std::to_string(field.max);
}

// The largest whole number a double carries exactly; beyond it a JSON number is no longer
// the integer the client wrote.
constexpr double kExactIntegerLimit = 9007199254740992.0;

EditOutcome Refuse(std::string message, const std::string& field = {}) {
    return EditError{std::move(message), field};
}

// The texts of every value of a selector (the music input, FB-EX): a field with a few
// values, each with a text of its own.
constexpr int64_t kMaxChoices = 8;
QJsonArray Choices(const catalog::Field& field) {
    QJsonArray out;
    // A range of 0..7 still gets its eight texts, 0..8 gets none. The empty array tells FieldJson
    // to leave "choices" out.
    if (!field.hasText() || field.encoding != Encoding::U8 || field.max - field.min >= kMaxChoices)
        return out;
    ParameterImage scratch{};
    // Texts are appended in value order, so entry i belongs to the value min + i.
    for (int64_t value = field.min; value <= field.max; ++value) {
        catalog::Write(scratch, field, value);
        out.append(Q(catalog::Text(scratch, field).value_or(std::to_string(value))));
    }
    return out;
}

}  // namespace

int64_t EditedValue(const ParameterImage& image, const catalog::Field& field) {
    const int64_t stored = catalog::Read(image, field);
    // These encodings share their storage with bits an edit does not own, which must not show up
    // in the number. With a mask of 127, a stored 161 reads as 33.
    if (field.encoding == Encoding::Low7 || field.encoding == Encoding::Masked)
        return stored & field.mask();
    return stored;
}

QJsonObject FieldJson(const ParameterImage& image, const catalog::Field& field, bool full) {
    QJsonObject out{{"value", qint64(EditedValue(image, field))}};
    // "text", "physical" and "unit" are left out, not set to null, when the catalog has none for
    // the field.
    if (const auto text = catalog::Text(image, field)) out["text"] = Q(*text);
    if (const auto physical = catalog::Physical(image, field)) {
        out["physical"] = physical->value;
        out["unit"] = Q(catalog::UnitSymbol(physical->unit));
    }
    if (full) {
        if (const QJsonArray choices = Choices(field); !choices.isEmpty()) out["choices"] = choices;
        out["min"] = qint64(field.min);
        out["max"] = qint64(field.max);
        out["writable"] = ScanFlags::Writable(field);
    }
    return out;
}

QJsonObject StateJson(const ParameterImage& image) {
    QJsonObject fields;
    for (const catalog::Field& field : catalog::Fields())
        fields[Q(field.name)] = FieldJson(image, field, true);
    return QJsonObject{{"fields", fields}};
}

EditOutcome ParseEdits(const QJsonObject& object, const ParameterImage& image) {
    ParameterImage scratch = image;
    std::vector<Edit> edits;
    // QJsonObject iterates in sorted key order, not in the order the client wrote, and that is the
    // order in which edits build on each other. An empty object gives an empty list, which is a
    // success.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string name = it.key().toStdString();
        const catalog::Field* field = catalog::Find(name);
        if (field == nullptr) return Refuse("unknown field", name);
        if (!ScanFlags::Writable(*field)) return Refuse("field is not sent to the device", name);
        int64_t value = 0;
        if (it->isDouble()) {
            const double number = it->toDouble();
            // 3.0 passes and 3.5 does not. The limit also keeps the cast below within the range of
            // int64_t.
            if (std::trunc(number) != number || std::fabs(number) > kExactIntegerLimit)
                return Refuse("value is not a whole number", name);
            value = static_cast<int64_t>(number);
        } else if (it->isString() && catalog::EntryRuleOf(*field) != catalog::EntryRule::None) {
            const std::string text = it->toString().toStdString();
            // Text is read against the scratch copy, so an entry that depends on another field
            // sees that field's new value if it was edited earlier in this loop.
            const EntryResult entry = catalog::TypedEntry(scratch, *field, text, '.');
            if (!entry.value) return Refuse("value \"" + text + "\" is not accepted", name);
            value = *entry.value;
        } else {
            return Refuse("value is not a number", name);
        }
        // Numbers and converted texts both pass this check before they are stored.
        if (!catalog::Valid(*field, value))
            return Refuse("value " + std::to_string(value) + " is outside " + Range(*field), name);
        edits.push_back({field, value});
        ApplyEdit(scratch, edits.back());
    }
    return edits;
}

EditOutcome ParseEdits(const QByteArray& body, const ParameterImage& image) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // An array is valid JSON and gets past this test, so the object check below is needed as well.
    if (error.error != QJsonParseError::NoError)
        return Refuse("request body is not JSON: " + error.errorString().toStdString());
    if (!document.isObject()) return Refuse("request body is not a JSON object");
    return ParseEdits(document.object(), image);
}

// Does no range check of its own: the edit should come from ParseEdits, and its field must not be
// null.
void ApplyEdit(ParameterImage& image, const Edit& edit) {
    catalog::Write(image, *edit.field, edit.value);
}

}  // namespace kdsp::remote
