// Remote edits checked against the field catalog: all or nothing, and the names and values
// the catalog accepts only.
#include <gtest/gtest.h>

#include <QJsonArray>

#include "core/parameter_catalog.h"
#include "remote/scan_flags.h"
#include "remote/state_json.h"

namespace kdsp::remote {
namespace {

ParameterImage Defaults() {
    ParameterImage image;
    ResetToDefaults(image);
    return image;
}

TEST(RemoteEdits, RefusesTheWholeRequestNamingTheField) {
    struct Case {
        const char* body;
        const char* field;  // named in the error; "" for the request as a whole
    };
    const Case cases[] = {
        {"{", ""},
        {"[1, 2]", ""},
        {"{\"MaxVolumeMusic\": 30, \"NoSuchField\": 1}", "NoSuchField"},
        {"{\"maxvolumemusic\": 30}", "maxvolumemusic"},
        {"{\"MaxVolumeMusic\": 61}", "MaxVolumeMusic"},
        {"{\"MaxVolumeMusic\": -1}", "MaxVolumeMusic"},
        {"{\"MaxVolumeMusic\": 1.5}", "MaxVolumeMusic"},
        {"{\"MaxVolumeMusic\": 1e300}", "MaxVolumeMusic"},
        {"{\"MaxVolumeMusic\": true}", "MaxVolumeMusic"},
        {"{\"MaxVolumeMusic\": null}", "MaxVolumeMusic"},
        {"{\"MusicInput\": \"DVD\"}", "MusicInput"},   // no typed entry for a selector
        {"{\"MusicInput\": 5}", "MusicInput"},
        {"{\"OutputSwitches\": 64}", "OutputSwitches"},
        {"{\"MicEq[0].Gain\": \"loud\"}", "MicEq[0].Gain"},
        {"{\"Checksum\": 0}", "Checksum"},  // only slot transfers carry it
    };
    const ParameterImage image = Defaults();
    for (const Case& c : cases) {
        const EditOutcome out = ParseEdits(QByteArray(c.body), image);
        const auto* error = std::get_if<EditError>(&out);
        ASSERT_NE(error, nullptr) << c.body;
        EXPECT_EQ(error->field, c.field) << c.body;
        EXPECT_FALSE(error->message.empty());
    }
}

TEST(RemoteEdits, TakesNumbersOfTheEditedBitsAndTypedTexts) {
    ParameterImage image = Defaults();
    const catalog::Field& music = *catalog::Find("MaxVolumeMusic");
    const catalog::Field& gain = *catalog::Find("MicEq[2].Gain");
    WriteU8(image, music.offset, 0x80 | 30);  // bit 7 is kept by a level edit
    const EditOutcome out =
        ParseEdits(QByteArray(R"({"MaxVolumeMusic": 45, "MicEq[2].Gain": "-3.5"})"), image);
    const auto* edits = std::get_if<std::vector<Edit>>(&out);
    ASSERT_NE(edits, nullptr);
    for (const Edit& edit : *edits) ApplyEdit(image, edit);
    EXPECT_EQ(ReadU8(image, music.offset), 0x80 | 45);
    EXPECT_EQ(EditedValue(image, music), 45);
    EXPECT_EQ(catalog::Read(image, gain), -35);
    EXPECT_EQ(FieldJson(image, gain, false)["text"].toString().toStdString(),
              *catalog::Text(image, gain));
}

TEST(RemoteEdits, EveryFieldAPageEditsIsWritable) {
    // What the editor's pages can change, a remote client can change too.
    for (const catalog::Field& field : catalog::Fields()) {
        if (field.page() == Page::None || !field.hasText()) continue;
        if (field.member->text == catalog::TextKind::DelayLR ||
            field.member->text == catalog::TextKind::PreDelayLR)
            continue;  // worked out from a pair the L-R controls send on their own
        EXPECT_TRUE(ScanFlags::Writable(field)) << field.name;
    }
}

TEST(RemoteEdits, SelectorsListTheTextOfEachValue) {
    const QJsonObject input = FieldJson(Defaults(), *catalog::Find("MusicInput"), true);
    const QJsonArray choices = input["choices"].toArray();
    ASSERT_EQ(choices.size(), 5);
    EXPECT_EQ(choices[0].toString(), "BGM");
    EXPECT_EQ(choices[4].toString(), "OPT");
    EXPECT_FALSE(FieldJson(Defaults(), *catalog::Find("MaxVolumeMusic"), true).contains("choices"));
}

}  // namespace
}  // namespace kdsp::remote
