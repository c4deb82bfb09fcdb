// TForm1: the main window and the main page. Its controls edit, per output channel, the mix
// of the four sources, the delays and the output mutes, and for the whole processor the
// master levels, the music input, the FB-EX setting and the two maximum volumes. Its page
// buttons open the module pages, its menu button the preset menu.
//
// Every control writes the live image (or the maximum volumes) at once and raises its
// changed flag; the transmit scheduler, into which the page plugs every flag, sends them.
#pragma once

#include <array>
#include <memory>

#include "ui/controls/img_but.h"
#include "ui/controls/img_edit.h"
#include "ui/controls/img_konb.h"
#include "ui/controls/img_roll.h"
#include "ui/controls/page_frame.h"
#include "ui/pages/editor_page_shared.h"
#include "ui/pages/main_page_bindings.h"

namespace kdsp {

class EditorContext;

namespace detail {
// Built before the page frame, which borrows the pictures and fonts at its construction.
struct OwnedPageShared {
    explicit OwnedPageShared(EditorContext& context) { ShareEditor(ownedEnv, context, ownedFonts); }
    OwnedPageShared(const OwnedPageShared&) = delete;
    OwnedPageShared& operator=(const OwnedPageShared&) = delete;
    SharedFonts ownedFonts;
    PageShared ownedEnv;
};
}  // namespace detail

// Not a meta-object class: the environment base has to come before the frame.
class TForm1 : private detail::OwnedPageShared, public PageFrame {
  public:
    // Builds the controls and loads them from the live image. The pictures and fonts of the
    // context must be loaded already.
    explicit TForm1(EditorContext& context, QWidget* parent = nullptr);
    ~TForm1() override;

    // Lent to the module pages.
    const PageShared& environment() const { return ownedEnv; }

    // The maximum volumes changed elsewhere (the System panel): show them in the Max Volume
    // fields and stop the Music and Mic masters at them.
    void ShowMaxVolumes();
    // Follows the device link: repaints the link indicator on a connection change and shows
    // the maximum volumes the device reports. Called again by start-up when the link is
    // attached after the page was built.
    void FollowLink();

    // Controls, in the page's order.
    std::array<CImgBut, main_page::kMuteCount> outputMutes;
    std::array<CImgBut, main_page::kPageButtonCount> pageButtons;
    std::array<CImgBut, main_page::kMixFaderCount> sourceButtons;
    std::array<CImgEdit, main_page::kMaxVolumeFieldCount> maxVolumeFields;
    CImgBut closeButton;
    CImgBut minimiseButton;
    CImgBut menuButton;
    CImgBut linkStateButton;  // the Link State frame: tells why no processor is in use
    std::array<CImgRoll, main_page::kFaderCount> faders;
    std::array<CImgKonb, main_page::kKnobCount> knobs;

    CImgRoll& masterFader(std::size_t i) { return faders[main_page::kMixFaderCount + i]; }
    CImgKonb& selectorKnob(std::size_t i) { return knobs[main_page::kDelayKnobCount + i]; }

  protected:
    void ReloadControls() override;
    void showEvent(QShowEvent* event) override;
    // Closing the window quits; unsaved changes to a preset are offered for saving first.
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildFrameButtons();
    void BuildOutputMutes();
    void BuildPageButtons();
    void BuildFaders();
    void BuildSourceButtons();
    void BuildKnobs();
    void BuildMaxVolumeFields();
    void BuildOrders();
    void PlugFlags();
    void SetValueField(CImgEdit& field, const layout::Rect& rect, int maxChars);
    void ApplyMasterLimits();
    void ShowMaxVolumeTexts();
    void OpenPresetMenu();
    void ExplainLinkState();

    EditorContext& context_;
    ParameterImage& image_;
    MaxVolumes& maxVolumes_;
    std::array<QMetaObject::Connection, 2> linkConnections_;
};

}  // namespace kdsp
