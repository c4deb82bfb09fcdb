// The eight module pages, TForm2 to TForm9: borderless pages shown modally from the main
// page's page buttons, each with its background, its return button (which closes it) and
// its EQPass button, a row of EQ band controls over a response chart, and the faders and
// knobs of its compressor, filters and effects.
//
// ModulePageFrame holds what the pages share: it binds, places and plugs the band row, the
// compressor faders, the filter groups and any other column fader, sets the chart's show
// mask before each paint, follows chart drags, flattens the bands for EQPass and reloads
// everything from the live image. A page owns its controls and hands them over once in its
// constructor.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/editor_context.h"
#include "app/transmit_scheduler.h"
#include "core/parameter_catalog.h"
#include "core/parameter_image.h"
#include "ui/controls/page_frame.h"
#include "ui/layout/page_layout.h"

namespace kdsp {

class CChart;
class CImgEQ;
class CImgKonb;
class CImgRoll;
struct PageShared;

// How a column fader reads and writes its field.
enum class FaderStore {
    SignedWord,  // int16 (a threshold)
    Word,        // uint16 (a frequency index)
    Low7Bits,    // bits 0 to 6 of a byte; bit 7 stays as stored
};
enum class FaderEntry {
    None,        // read-only field: typing changes nothing
    Integer,     // whole numbers within the range
    FilterFreq,  // a frequency in Hz, shown back as its label
};

// One column fader: range, text, typed entry and the field it edits, at an offset from the
// start of its record (or of the image, for a field of its own).
// The fader's range is its field's range in the parameter catalog; only a fader whose value
// is no image field (the Echo page's L-R offsets) brings its own.
struct ColumnFaderSpec {
    std::string (*format)(int value);
    FaderEntry entry;
    int maxChars;
    std::size_t field;
    FaderStore store;
    std::optional<catalog::ControlRange> ownRange{};
};

// The four compressor faders in fader-array order: Threshold, Attack Time, Release Time,
// Ratio, over a Compressor record.
inline constexpr std::size_t kCompressorFaderCount = 4;
extern const std::array<ColumnFaderSpec, kCompressorFaderCount> kCompressorFaders;
// The frequency fader of a high-pass ("OFF" at index 0) and of a low-pass filter ("OFF" at
// 359), over a Filter record.
extern const ColumnFaderSpec kHpfFreqFader;
extern const ColumnFaderSpec kLpfFreqFader;

// The filter-type and slope knobs of a filter group, where the page has them.
struct FilterKnobs {
    CImgKonb* type = nullptr;
    const layout::KnobPlace* typePlace = nullptr;
    CImgKonb* slope = nullptr;
    const layout::KnobPlace* slopePlace = nullptr;
};

class ModulePageFrame : public PageFrame {
    Q_OBJECT

  public:
    ModulePageFrame(const PageShared& env, Page form, QWidget* parent = nullptr);
    ~ModulePageFrame() override;

    Page form() const { return form_; }
    const layout::ModulePage& layout() const { return layout::modulePage(form_); }

    // EQPass: every band of the page whose gain is not 0 goes to 0 dB, shows it and raises
    // its changed flag; bands already flat raise nothing.
    void FlattenBands();

  protected:
    // --- building blocks, called once from the page's constructor ---
    // The band row: band i edits record i of the equalizer and is sent as its band number.
    void AddBands(std::span<CImgEQ> bands, Page eq);
    // Any column fader, placed by `place` and bound to record + spec.field. Reloaded with
    // the page; the caller plugs its flag (Plug).
    void AddColumnFader(CImgRoll& fader, const layout::FaderPlace& place,
                        const ColumnFaderSpec& spec, std::size_t recordOffset);
    // The compressor group at the first four fader places of the page.
    void AddCompressor(std::span<CImgRoll, kCompressorFaderCount> faders,
                       std::size_t compressorIndex);
    // A filter group: its frequency fader (at `place`) and, where the page has them, its
    // filter-type and slope knobs; all of them plugged as one group. The first group added
    // with onChart is the chart's first filter (its bit 30 curve and H marker), the second
    // its second filter (bit 31, L).
    void AddFilterGroup(std::size_t filterIndex, CImgRoll& fader, const layout::FaderPlace& place,
                        FilterKnobs knobs = {}, bool onChart = true);
    // The chart over the band row and the filter groups on it; add it last.
    void AddChart(CChart& chart);
    // Painting and routing of the page's faders, knobs, bands and chart, in the frame's
    // orders (knobs painted before faders, faders pressed before knobs).
    void BuildOrders(std::span<CImgRoll> faders, std::span<CImgKonb> knobs = {});
    // Plugs a flag into the scan order; unplugged with the page.
    void Plug(ScanItem item, std::size_t index, bool* flag);

    // --- reloading ---
    // Filter groups, then the compressor and the other column faders, then the bands.
    void ReloadControls() override;
    // One filter group (0 first, 1 second) from its Filter record; raises nothing.
    void ReloadFilter(std::size_t group);

    void BeforePaintControls() override;
    void AfterMouseMove() override;
    void AfterClose() override;

    ParameterImage& image() const;
    const PageShared& env_;

  private:
    struct BoundFader {
        CImgRoll* fader;
        const ColumnFaderSpec* spec;
    };
    struct FilterGroup {
        std::size_t filterIndex;
        CImgRoll* fader;
        FilterKnobs knobs;
        bool onChart;
    };
    void ReloadFader(const BoundFader& bound);
    void SetUpKnob(CImgKonb& knob, const layout::KnobPlace& place, std::size_t field);
    uint32_t FilterMask() const;

    Page form_;
    std::span<CImgEQ> bands_;
    const EqualizerRange* equalizer_ = nullptr;
    void ShowDragReadout(const void* record);
    static constexpr int kReadoutOffset = 18;  // pixels right of and below the pointer
    bool readoutShown_ = false;
    CChart* chart_ = nullptr;
    std::vector<BoundFader> faders_;  // column faders outside the filter groups
    std::vector<FilterGroup> filters_;
    std::vector<std::size_t> chartFilters_;  // group of chart filter 0 and 1
    std::vector<bool*> plugged_;
};

// One window class per module page, named by its form; each lives with its kind of page:
// equalizer_pages.h, output_pages.h, effect_pages.h.
class TForm2;  // Mic Equalizer
class TForm3;  // Main Output
class TForm4;  // Center Output
class TForm5;  // Surround Output
class TForm6;  // Subwoofer Output
class TForm7;  // Music Equalizer
class TForm8;  // Echo Effect
class TForm9;  // Reverb Effect

// The module page of a form (Page::MicEq .. Page::ReverbEffect).
std::unique_ptr<ModulePageFrame> MakeModulePage(const PageShared& env, Page form,
                                                QWidget* parent = nullptr);

}  // namespace kdsp
