/*
 * Turns presses, wheel turns, keys and typed entries into edits of one band record, and shows that
 * record as a fader, texts and lit buttons. Input goes to the CImgRoll part first, then to the
 * fields and buttons around it. Frequency, bandwidth, type and PASS edits decode the record with
 * Band, alter the copy, write it back with WriteBand and raise changed; a gain step instead stores
 * its word through the fader's change callback. UpdateText carries the record back into the fader
 * and the texts, so it has to follow a change made to the record from elsewhere. Before Bind,
 * reads give a zero band and WriteBand does nothing.
 */
#include "ui/controls/img_eq.h"

#include <QPainter>
#include <cstring>
#include <string_view>

#include "core/value_scales.h"
#include "ui/controls/control_input.h"
#include "ui/controls/entry_bindings.h"
#include "ui/controls/page_shared.h"
#include "ui/controls/shared_fonts.h"
#include "ui/layout/page_layout.h"
#include "ui/skin/picture_ids.h"

namespace kdsp {

namespace {

struct ButtonPictures {
    int on;
    int off;
};
// In type order: peak, low shelf, high shelf.
constexpr std::array<ButtonPictures, kTypeButtonCount> kTypePictures{{
    {kPicPeakOn, kPicPeakOff},
    {kPicLowShelfOn, kPicLowShelfOff},
    {kPicHighShelfOn, kPicHighShelfOff},
}};

// The length is capped at the buffer size, so a buffer filled to its last byte is still read
// within bounds.
std::string_view TextOf(const EditText& text) {
    return {text.data(), ::strnlen(text.data(), text.size())};
}

// Takes the size from the layout rectangle, unlike CImgBut::PlaceAt, which needs the on picture to
// be set first.
void PlaceIn(CImgBut& control, const layout::Rect& r) {
    control.x = r.x;
    control.y = r.y;
    control.w = r.w;
    control.h = r.h;
}

void SetFieldSkin(CImgEdit& field, const PageShared& shared) {
    field.pictureOn = shared.Picture(kPicModuleFieldSelected);
    field.pictureOff = shared.Picture(kPicModuleFieldNormal);
    // Without shared fonts the field keeps a null font and paints with the painter's current one.
    field.font = shared.fonts ? &shared.fonts->value : nullptr;
}

// A wheel or arrow step replaces whatever was being typed into the field, so a later
// commit cannot bring the typed text back over the stepped value.
void DropTyping(CImgEdit& field) {
    // SetText leaves both of these alone, so they are reset here: a clear dirty makes Commit skip
    // the field, and cursor -1 makes the next typed character start a new text.
    field.dirty = false;
    field.cursor = -1;
}

}  // namespace

// The index comes in as an int and is clamped to the scale before it is narrowed, so a negative
// input ends at 0 instead of wrapping. A peak meets only that last clamp.
uint16_t ShelfLimitedIndex(uint8_t bandType, int index) {
    if (bandType == kBandLowShelf && index > kLowShelfMaxIndex) index = kLowShelfMaxIndex;
    if (bandType == kBandHighShelf && index < kHighShelfMinIndex) index = kHighShelfMinIndex;
    return static_cast<uint16_t>(ClampStep(index, 0, kFreqIndexMax));
}

CImgEQ::CImgEQ() {
    min = kGainMin;
    max = kGainMax;
    limit = kGainMax;
    valueField.maxLength = kGainFieldChars;
    freqField.maxLength = kFreqFieldChars;
    bandwidthField.maxLength = kBandwidthFieldChars;
    passButton.state = true;
}

void CImgEQ::Bind(uint8_t* bandRecord, char separator) {
    record = bandRecord;
    decimalSeparator = separator;
    boundField = record ? record + eq_band::Gain : nullptr;
    formatCallback = [this](int gain) { return FormatGain(gain, decimalSeparator); };
    // Stores the gain word alone, so a fader step leaves the rest of the record as it is.
    changeCallback = [](CImgRoll& fader) {
        StoreWord(static_cast<uint8_t*>(fader.boundField), fader.value);
    };
    // An accepted gain entry reaches the record through changeCallback above. The other two fields
    // have no fader behind them, so their handlers decode and encode the record themselves.
    BindEntry(static_cast<CImgRoll&>(*this), [this](std::string_view text, int current) {
        return GainEntry(text, current, decimalSeparator);
    });

    freqField.owner = this;
    freqField.ownerCommit = [](void* owner, EditText& text) {
        auto& eq = *static_cast<CImgEQ*>(owner);
        EqBand band = eq.Band();
        const EntryResult r =
            BandFreqEntry(TextOf(text), band.FreqIndex, band.BandType, eq.decimalSeparator);
        // The text is replaced even when the entry is rejected, while the record stays as it was.
        // SetText clears the buffer that was just parsed before it copies, so r.text must not
        // point into that buffer.
        eq.freqField.SetText(r.text);
        if (!r.value) return;
        band.FreqIndex = static_cast<uint16_t>(ClampStep(*r.value, 0, kFreqIndexMax));
        eq.WriteBand(band);
        eq.changed = true;
    };
    bandwidthField.owner = this;
    bandwidthField.ownerCommit = [](void* owner, EditText& text) {
        auto& eq = *static_cast<CImgEQ*>(owner);
        EqBand band = eq.Band();
        const EntryResult r = BandwidthEntry(TextOf(text), band.QIndex, eq.decimalSeparator);
        eq.bandwidthField.SetText(r.text);
        if (!r.value) return;
        band.QIndex = static_cast<uint8_t>(ClampStep(*r.value, 0, kBandwidthStepMax));
        eq.WriteBand(band);
        eq.changed = true;
    };
}

void CImgEQ::SetSkin(const PageShared& shared) {
    pictureOn = shared.Picture(kPicLargeCapActive);
    pictureOff = shared.Picture(kPicLargeCapNormal);
    SetFieldSkin(valueField, shared);
    SetFieldSkin(freqField, shared);
    SetFieldSkin(bandwidthField, shared);
    for (std::size_t i = 0; i < kTypeButtonCount; ++i) {
        typeButtons[i].pictureOn = shared.Picture(kTypePictures[i].on);
        typeButtons[i].pictureOff = shared.Picture(kTypePictures[i].off);
    }
    passButton.pictureOn = shared.Picture(kPicPassActive);
    passButton.pictureOff = shared.Picture(kPicPassBypassed);
}

void CImgEQ::Place(const layout::BandRects& rects) {
    PlaceIn(*this, rects.gainTrack);
    PlaceIn(valueField, rects.gainField);
    PlaceIn(freqField, rects.freqField);
    PlaceIn(bandwidthField, rects.bandwidthField);
    PlaceIn(passButton, rects.pass);
    PlaceIn(typeButtons[kBandPeak], rects.peak);
    PlaceIn(typeButtons[kBandLowShelf], rects.lowShelf);
    PlaceIn(typeButtons[kBandHighShelf], rects.highShelf);
}

void CImgEQ::Paint(QPainter& surface) {
    const EqBand band = Band();
    CImgRoll::Paint(surface);
    freqField.Paint(surface);
    if (band.BandType == kBandPeak) bandwidthField.Paint(surface);
    // A type code outside the table (a damaged file) lights no button.
    for (std::size_t i = 0; i < kTypeButtonCount; ++i) {
        typeButtons[i].state = band.BandType == i;
        typeButtons[i].Paint(surface);
    }
    passButton.state = band.BandOn == kBandActive;
    passButton.Paint(surface);
}

bool CImgEQ::MouseDown(int px, int py) {
    // Each part gets the press even after another took it, because a press outside a field is what
    // deselects it and commits its typing. Committed gain is in the record before Band is read
    // below; a copy taken earlier would write the old gain back.
    bool took = CImgRoll::MouseDown(px, py);
    // The PASS state follows the record; flip from what the record says now, not from the
    // last paint, in case the record was replaced since. The device and the chart take only
    // 1 as active, so any other stored value shows bypassed and one press turns it on.
    passButton.state = Band().BandOn == kBandActive;
    // Example: a stored BandOn of 2 gives state false, the press flips it to true, and 1 is
    // written.
    if (passButton.MouseDown(px, py)) {
        took = true;
        EqBand band = Band();
        if ((band.BandOn == kBandActive) != passButton.state) {
            band.BandOn = passButton.state ? kBandActive : 0;
            WriteBand(band);
            changed = true;
        }
    }
    // The call stands left of the || so that a press already taken cannot short-circuit it and
    // skip the field's commit.
    took = freqField.MouseDown(px, py) || took;
    if (IsPeak()) {
        took = bandwidthField.MouseDown(px, py) || took;
    } else {
        // Hidden: it takes no press, but a press elsewhere still ends its selection so the
        // arrow keys cannot keep changing a bandwidth nobody sees.
        bandwidthField.state = false;
    }
    return PressTypeButtons(px, py) || took;
}

// Runs after the fields had the press, so Band already holds a frequency committed by it. Pressing
// the type already in use counts as taken but writes nothing.
bool CImgEQ::PressTypeButtons(int px, int py) {
    for (std::size_t i = 0; i < kTypeButtonCount; ++i) {
        if (!typeButtons[i].Contains(px, py)) continue;
        EqBand band = Band();
        if (band.BandType != i) {
            changed = true;
            band.BandType = static_cast<uint8_t>(i);
            // A peak at 8 kHz turned into a low shelf drops to 4 kHz. The old index is not kept,
            // so going back to peak leaves it at 4 kHz.
            const uint16_t limited = ShelfLimitedIndex(band.BandType, band.FreqIndex);
            const bool corrected = limited != band.FreqIndex;
            band.FreqIndex = limited;
            WriteBand(band);
            if (corrected) UpdateText();
        }
        return true;
    }
    return false;
}

void CImgEQ::MouseMove(int px, int py) {
    CImgRoll::MouseMove(px, py);
}

void CImgEQ::MouseUp() {
    CImgRoll::MouseUp();
    // The type buttons need no release: PressTypeButtons only tests their rectangles and never
    // sets their pressed flag.
    passButton.MouseUp();
}

void CImgEQ::MouseWheel(int delta, int px, int py) {
    CImgRoll::MouseWheel(delta, px, py);
    const int steps = WheelSteps(delta);
    // Selection follows the pointer, so turning the wheel elsewhere deselects the field without
    // committing it.
    freqField.state = freqField.Contains(px, py);
    if (freqField.state) StepFreqIndex(steps);
    // The hidden bandwidth of a shelf band still answers the wheel: the step is kept in the
    // record and shows again when the band becomes a peak.
    bandwidthField.state = bandwidthField.Contains(px, py);
    if (bandwidthField.state) StepBandwidth(steps);
}

void CImgEQ::KeyDown(int key) {
    CImgRoll::KeyDown(key);
    if (key != kKeyUp && key != kKeyDown) return;
    const int step = key == kKeyUp ? 1 : -1;
    if (freqField.state) StepFreqIndex(step);
    if (bandwidthField.state) StepBandwidth(step);
}

// Characters are offered to each field, but an unselected one ignores them.
void CImgEQ::KeyPress(char ch) {
    CImgRoll::KeyPress(ch);
    freqField.KeyPress(ch);
    if (IsPeak()) bandwidthField.KeyPress(ch);
}

void CImgEQ::StepFreqIndex(int steps) {
    EqBand band = Band();
    // The sum is clamped as an int before the cast: index 0 with step -1 stays 0, where a bare
    // cast would give 65535.
    band.FreqIndex = static_cast<uint16_t>(ClampStep(band.FreqIndex + steps, 0, kFreqIndexMax));
    WriteBand(band);
    changed = true;
    DropTyping(freqField);
    UpdateText();
}

void CImgEQ::StepBandwidth(int steps) {
    EqBand band = Band();
    band.QIndex = static_cast<uint8_t>(ClampStep(band.QIndex + steps, 0, kBandwidthStepMax));
    WriteBand(band);
    changed = true;
    // Must come with the new text, or a later press elsewhere would commit the old typing over
    // this step.
    DropTyping(bandwidthField);
    UpdateText();
}

void CImgEQ::UpdateText() {
    const EqBand band = Band();
    // Sets the fader's value directly, without NotifyChange, so refreshing from the record does
    // not write to it.
    value = band.Gain;
    CImgRoll::UpdateText();
    freqField.SetText(FormatFreqLabel(band.FreqIndex));
    bandwidthField.SetText(FormatBandwidth(band.QIndex, decimalSeparator));
}

void CImgEQ::AfterChartDrag() {
    // The limit goes first so that the texts show the corrected index.
    ApplyShelfLimit();
    UpdateText();
    changed = true;
}

bool CImgEQ::Flatten() {
    EqBand band = Band();
    if (!record || band.Gain == 0) return false;
    band.Gain = 0;
    WriteBand(band);
    UpdateText();
    changed = true;
    return true;
}

// Reports whether the index moved, but neither refreshes the texts nor raises changed; the caller
// does both.
bool CImgEQ::ApplyShelfLimit() {
    EqBand band = Band();
    const uint16_t limited = ShelfLimitedIndex(band.BandType, band.FreqIndex);
    if (limited == band.FreqIndex) return false;
    band.FreqIndex = limited;
    WriteBand(band);
    return true;
}

EqBand CImgEQ::Band() const {
    return record ? DecodeEqBand(record) : EqBand{};
}

// Replaces the whole record, so start from a fresh Band copy, or newer values in the other fields
// are lost. Raising changed is left to the caller.
void CImgEQ::WriteBand(const EqBand& band) {
    if (record) EncodeEqBand(record, band);
}

}  // namespace kdsp
