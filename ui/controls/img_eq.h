// CImgEQ: one parametric equalizer band. A gain fader with its gain field (the CImgRoll
// part), a frequency field, a bandwidth field (peak bands only), three type buttons and a
// PASS button. Every edit writes the band's 8-byte record in the live image at once and
// raises the one changed flag of the band (`changed`, from CImgBut), after which the
// scheduler sends the whole record.
//
// The record is the single source of truth: the buttons' states are recomputed from it on
// every paint, so a value changed elsewhere (file load, device read) shows at once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/parameter_image.h"
#include "ui/controls/img_but.h"
#include "ui/controls/img_edit.h"
#include "ui/controls/img_roll.h"

namespace kdsp {

struct PageShared;
namespace layout {
struct BandRects;
}

// Index of each type button; equal to the BandType code it selects.
inline constexpr std::size_t kTypeButtonCount = 3;

inline constexpr int kGainFieldChars = 5;
inline constexpr int kFreqFieldChars = 5;
inline constexpr int kBandwidthFieldChars = 4;

// Uses of the CImgRoll fields: value = Gain, boundField = the record's Gain, valueField =
// the gain field. All three fields commit through slot B with user B = this control.
class CImgEQ : public CImgRoll {
  public:
    std::array<CImgBut, kTypeButtonCount> typeButtons;  // peak, low shelf, high shelf
    CImgBut passButton;  // state 1 = band active (grey), 0 = bypassed (lit)
    CImgEdit freqField;
    CImgEdit bandwidthField;
    uint8_t* record = nullptr;  // the band's EqBand record in the live image; null: unbound
    char decimalSeparator = '.';

    // Gain range -24.0..+12.0 dB in tenths.
    CImgEQ();
    // Binds the record and sets the formatters, store handler and entry rules of the three
    // fields. Bind once the control sits at its final address: the fields point back to it.
    void Bind(uint8_t* bandRecord, char separator);
    // Caps, field backgrounds, button pictures and the value font.
    void SetSkin(const PageShared& shared);
    // Track, fields and buttons at the rectangles of the page's band column.
    void Place(const layout::BandRects& rects);

    void Paint(QPainter& surface);
    bool MouseDown(int px, int py);
    void MouseMove(int px, int py);
    void MouseUp();
    void MouseWheel(int delta, int px, int py);
    void KeyDown(int key);
    void KeyPress(char ch);
    // Fader and the three texts from the record.
    void UpdateText();

    // After the chart moved the band's marker: shelf limit on the index, texts from the
    // record, changed raised.
    void AfterChartDrag();
    // Gain := 0 (EQPass); returns false and raises nothing when it already was 0.
    bool Flatten();

    // The record's fields (zero for an unbound control).
    EqBand Band() const;
    bool IsPeak() const { return Band().BandType == kBandPeak; }

  private:
    void WriteBand(const EqBand& band);
    bool ApplyShelfLimit();
    bool PressTypeButtons(int px, int py);
    void StepFreqIndex(int steps);
    void StepBandwidth(int steps);
};

// The frequency index a band of the given type may hold: low shelves at most 4 kHz, high
// shelves at least 1 kHz, peaks anywhere on the scale.
uint16_t ShelfLimitedIndex(uint8_t bandType, int index);

}  // namespace kdsp
