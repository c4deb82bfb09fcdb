// Readable names of fields and changes: the undo menu's step names, the tooltips.
#include "core/field_labels.h"

#include <gtest/gtest.h>

#include <string>

namespace kdsp {
namespace {

// Throws on an unknown name, so a misspelt field in a table fails its test with that name instead
// of following a null pointer.
const catalog::Field& F(const char* name) {
    const catalog::Field* field = catalog::Find(name);
    if (!field) throw std::invalid_argument(name);
    return *field;
}

// Record numbers count from 0 in the catalog and from 1 in labels, so MicEq[2] reads as band 3.
TEST(FieldLabels, NameFieldsAsAPersonReadsThem) {
    const struct {
        const char* field;
        const char* label;
    } cases[] = {
        {"MicEq[2].Gain", "Mic EQ band 3 gain"},
        {"MusicEq[0].FreqIndex", "Music EQ band 1 frequency"},
        {"MainEq[4].QIndex", "Main EQ band 5 bandwidth"},
        {"SubEq[1].BandType", "Sub EQ band 2 type"},
        {"SubLpf.Slope", "Sub LPF slope"},
        {"MicHpf.FilterKind", "Mic HPF kind"},
        {"MainComp.AttackIndex", "Main compressor attack"},
        {"MixMainMusic", "Mix main music"},
        {"FbExLevel", "FB EX level"},
        {"DelaySurroundL", "Delay surround L"},
        {"EchoDelay", "Echo delay"},
    };
    for (const auto& c : cases) EXPECT_EQ(FieldLabel(F(c.field)), c.label) << c.field;
}

TEST(FieldLabels, ChangeIsNamedByWhatItTouched) {
    const ParameterImage base = DefaultImage();
    // Builds a copy of the defaults in which the named fields differ and returns the label of that
    // change. A field at its minimum moves to min + 1 and any other to its minimum, so the written
    // value is sure to differ.
    auto changed = [&](std::initializer_list<const char*> names) {
        ParameterImage after = base;
        for (const char* n : names) {
            const catalog::Field& f = F(n);
            catalog::Write(after, f, catalog::Read(base, f) == f.min ? f.min + 1 : f.min);
        }
        return ChangeLabel(base, after);
    };
    // The label widens with the change: one field, then one band, then one equalizer, then a bare
    // count for unrelated fields. Equal images give an empty label.
    EXPECT_EQ(changed({"MicEq[2].Gain"}), "Mic EQ band 3 gain");
    EXPECT_EQ(changed({"MicEq[2].Gain", "MicEq[2].QIndex"}), "Mic EQ band 3");
    EXPECT_EQ(changed({"MicEq[2].Gain", "MicEq[5].Gain"}), "Mic EQ");
    EXPECT_EQ(changed({"EchoLevel", "ReverbTime", "SubDecay"}), "3 settings");
    EXPECT_EQ(changed({}), "");
}

TEST(FieldLabels, ToolTipListsTheRecordsShownValuesWithUnits) {
    ParameterImage image = DefaultImage();
    catalog::Write(image, F("MicEq[2].Gain"), 78);
    const std::string tip = RecordToolTip(image, F("MicEq[2].Gain"));
    // rfind with position 0 can match only at the start, so this is a prefix check; 78 tenths show
    // as +7.8 dB. The rest of the tip is checked only for its octave unit.
    EXPECT_EQ(tip.rfind("Mic EQ band 3 · Gain +7.8 dB · ", 0), 0u) << tip;
    EXPECT_NE(tip.find(" oct"), std::string::npos) << tip;
    // A plain field: its label and its text.
    catalog::Write(image, F("EchoLevel"), 12);
    EXPECT_EQ(RecordToolTip(image, F("EchoLevel")), "Echo level · 12");
}

}  // namespace
}  // namespace kdsp
