#include "ui/pages/main_page.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <algorithm>
#include <cstring>

#include "app/editor_context.h"
#include "app/preset_actions.h"
#include "core/parameter_catalog.h"
#include "core/value_scales.h"
#include "ui/controls/entry_bindings.h"
#include "ui/skin/picture_ids.h"

namespace kdsp {

namespace mp = main_page;
namespace lmp = layout::main_page;

namespace {

uint8_t* FieldAt(ParameterImage& image, std::size_t at) {
    return &image.bytes.at(at);
}

std::string_view TextOf(const EditText& text) {
    return {text.data(), ::strnlen(text.data(), text.size())};
}

void SetPictures(CImgBut& c, const PageShared& shared, int on, int off) {
    c.pictureOn = shared.Picture(on);
    c.pictureOff = shared.Picture(off);
}

// Places a control at a layout rectangle (faders: their track; knobs: 33 x 33).
template <class C>
void PlaceAt(C& c, const layout::Rect& r) {
    c.x = r.x;
    c.y = r.y;
    c.w = r.w;
    c.h = r.h;
}

}  // namespace

TForm1::TForm1(EditorContext& context, QWidget* parent)
    : OwnedPageShared(context),
      PageFrame(ownedEnv, kPicMainBackground, parent),
      context_(context),
      image_(context.image()),
      maxVolumes_(context.maxVolumes()) {
    // The program's display name alone: the window system adds it to any other title, and the
    // task bar should read "KDSP Editor", not the executable's name twice over.
    setWindowTitle(QGuiApplication::applicationDisplayName());
    SetMainPageExtras();
    BuildFrameButtons();
    BuildOutputMutes();
    BuildPageButtons();
    BuildFaders();
    BuildSourceButtons();
    BuildKnobs();
    BuildMaxVolumeFields();
    BuildOrders();
    PlugFlags();
    FollowLink();
    ReloadFromImage();
}

TForm1::~TForm1() {
    TransmitScheduler& scheduler = context_.scheduler();
    for (CImgRoll& f : faders) scheduler.unplug(&f.changed);
    for (CImgKonb& k : knobs) scheduler.unplug(&k.changed);
    for (CImgBut& b : sourceButtons) scheduler.unplug(&b.changed);
    for (CImgBut& b : outputMutes) scheduler.unplug(&b.changed);
    for (CImgEdit& e : maxVolumeFields) scheduler.unplug(&e.changed);
}

// --- Creation --------------------------------------------------------------------------

void TForm1::BuildFrameButtons() {
    const PageShared& s = shared();
    SetPictures(closeButton, s, kPicClose, kPicClose);
    closeButton.PlaceAt(lmp::kCloseButton.x, lmp::kCloseButton.y);
    // Changes the timer has not sent yet are dropped: the loop ends without another tick.
    // Unsaved changes to a preset are offered for saving first; Cancel keeps the editor.
    closeButton.action = [this](CImgBut&, void*) {
        if (context_.presets().ConfirmQuit()) QCoreApplication::quit();
    };

    SetPictures(minimiseButton, s, kPicMinimise, kPicMinimise);
    minimiseButton.PlaceAt(lmp::kMinimiseButton.x, lmp::kMinimiseButton.y);
    minimiseButton.action = [this](CImgBut&, void*) { showMinimized(); };

    SetPictures(menuButton, s, kPicMenuReleased, kPicMenuPressed);
    menuButton.PlaceAt(lmp::kMenuButton.x, lmp::kMenuButton.y);
    menuButton.state = true;
    menuButton.action = [this](CImgBut&, void*) { OpenPresetMenu(); };

    // No picture: the frame is printed on the background. While no processor is in use, a
    // press on it tells why and what to do.
    const layout::Rect& frame = lmp::kLinkStateFrame;
    linkStateButton.x = frame.x;
    linkStateButton.y = frame.y;
    linkStateButton.w = frame.w;
    linkStateButton.h = frame.h;
    linkStateButton.action = [this](CImgBut&, void*) { ExplainLinkState(); };
}

void TForm1::ExplainLinkState() {
    const DevicePort& device = context_.device();
    const msg::LinkState state = device.linkState();
    if (state == msg::LinkState::Connected) return;
    context_.prompter().showMessage(msg::LinkStateDetails(state, device.accessProblem()));
}

// Button i mutes the output of bit i of OutputSwitches; a set bit means muted. The bit
// follows the state the press left (1 = sounding), so picture and bit always agree.
void TForm1::BuildOutputMutes() {
    for (std::size_t i = 0; i < mp::kMuteCount; ++i) {
        CImgBut& b = outputMutes[i];
        SetPictures(b, shared(), kPicMuteSounding, kPicMuteMuted);
        b.mode = ButtonMode::Toggle;
        b.state = true;
        b.userValue = FieldAt(image_, offset::OutputSwitches);
        b.PlaceAt(lmp::kMuteButtons[i].origin.x, lmp::kMuteButtons[i].origin.y);
        const uint8_t bit = static_cast<uint8_t>(1u << i);
        b.action = [bit](CImgBut& button, void* field) {
            uint8_t& switches = *static_cast<uint8_t*>(field);
            switches = button.state ? (switches & ~bit) : (switches | bit);
            button.changed = true;
        };
    }
}

void TForm1::BuildPageButtons() {
    for (std::size_t i = 0; i < mp::kPageButtonCount; ++i) {
        CImgBut& b = pageButtons[i];
        SetPictures(b, shared(), kPicPageButtonReleased, kPicPageButtonPressed);
        b.state = true;
        b.PlaceAt(lmp::kPageButtons[i].origin.x, lmp::kPageButtons[i].origin.y);
        const Page form = lmp::kPageButtons[i].target;
        b.action = [this, form](CImgBut&, void*) { context_.showPage(form); };
    }
}

void TForm1::SetValueField(CImgEdit& field, const layout::Rect& rect, int maxChars) {
    SetPictures(field, shared(), kPicMainFieldSelected, kPicMainFieldNormal);
    field.font = environment().valueFont();
    field.maxLength = maxChars;
    PlaceAt(field, rect);
}

void TForm1::BuildFaders() {
    auto build = [this](CImgRoll& f, int x, std::size_t field) {
        const int max = catalog::ControlRangeAt(field).max;
        SetPictures(f, shared(), kPicLargeCapActive, kPicLargeCapNormal);
        const layout::FaderRects rects = lmp::fader(x);
        PlaceAt(f, rects.track);
        SetValueField(f.valueField, rects.field, mp::kFaderFieldChars);
        f.min = 0;
        f.max = max;
        f.limit = max;
        f.formatCallback = IntegerFormat();
        f.boundField = FieldAt(image_, field);
        AddToolTipArea(rects.track, f.boundField);
        AddToolTipArea(rects.field, f.boundField);
        f.changeCallback = [](CImgRoll& r) {
            StoreLow7Bits(static_cast<uint8_t*>(r.boundField), r.value);
        };
        BindIntegerEntry(f, 0, max);
    };
    for (std::size_t i = 0; i < mp::kMixFaderCount; ++i)
        build(faders[i], lmp::kMixColumns[i].faderX, mp::kMixFields[i]);
    for (std::size_t i = 0; i < mp::kMasters.size(); ++i)
        build(masterFader(i), lmp::kMasterFaders[i].faderX, mp::kMasters[i].field);
    ApplyMasterLimits();
}

// Bit 7 of the mix byte switches the source off; the level in bits 0 to 6 is kept.
void TForm1::BuildSourceButtons() {
    for (std::size_t i = 0; i < mp::kMixFaderCount; ++i) {
        CImgBut& b = sourceButtons[i];
        SetPictures(b, shared(), kPicSourceOn, kPicSourceOff);
        b.mode = ButtonMode::Toggle;
        b.state = true;
        b.userValue = FieldAt(image_, mp::kMixFields[i]);
        b.PlaceAt(lmp::kMixColumns[i].sourceButtonX, lmp::kSourceButtonTop);
        b.action = [](CImgBut& button, void* field) {
            uint8_t& level = *static_cast<uint8_t*>(field);
            level = button.state ? (level & kLow7BitsMask) : (level | kMixSourceOffBit);
            button.changed = true;
        };
    }
}

void TForm1::BuildKnobs() {
    auto common = [this](CImgKonb& k, const layout::Rect& rect, std::size_t field) {
        const int max = catalog::ControlRangeAt(field).max;
        k.pictureNormal = shared().Picture(kPicKnobNormal);
        k.pictureSelected = shared().Picture(kPicKnobSelected);
        PlaceAt(k, rect);
        k.min = 0;
        k.max = max;
    };
    for (std::size_t i = 0; i < mp::kDelayKnobCount; ++i) {
        CImgKonb& k = knobs[i];
        const layout::main_page::KnobRects rects = lmp::delayKnob(lmp::kDelayKnobs[i].origin);
        const std::size_t field = DelayOffset(mp::kDelayOutputs[i]);
        common(k, rects.knob, field);
        k.showValue = true;
        k.formatCallback = IntegerFormat();
        SetValueField(k.valueField, rects.field, mp::kDelayFieldChars);
        k.boundField = FieldAt(image_, DelayOffset(mp::kDelayOutputs[i]));
        AddToolTipArea(rects.knob, k.boundField);
        AddToolTipArea(rects.field, k.boundField);
        const DelayOutput out = mp::kDelayOutputs[i];
        // The device keeps delays in microseconds.
        k.changeCallback = [this, out](CImgKonb& knob) {
            SetDelay(image_, out, static_cast<uint32_t>(knob.value) * kDelayScale);
        };
        BindIntegerEntry(k, 0, catalog::ControlRangeAt(field).max);
    }
    for (std::size_t i = 0; i < mp::kSelectors.size(); ++i) {
        CImgKonb& k = selectorKnob(i);
        common(k, layout::rectAt(mp::kSelectors[i].origin, layout::kKnobSize),
               mp::kSelectors[i].field);
        k.boundField = FieldAt(image_, mp::kSelectors[i].field);
        AddToolTipArea(layout::rectAt(mp::kSelectors[i].origin, layout::kKnobSize), k.boundField);
        k.changeCallback = [](CImgKonb& knob) {
            StoreByte(static_cast<uint8_t*>(knob.boundField), knob.value);
        };
    }
}

// A Max Volume entry from 0 to 60 becomes the maximum volume and the new stop of its master
// fader; anything else puts the current value back and changes nothing.
void TForm1::BuildMaxVolumeFields() {
    for (std::size_t i = 0; i < mp::kMaxVolumeFieldCount; ++i) {
        CImgEdit& e = maxVolumeFields[i];
        SetValueField(e, lmp::kMaxVolumeFields[i], mp::kMaxVolumeFieldChars);
        e.fieldUser = &(maxVolumes_.*mp::kMaxVolumeFields[i].value);
        e.fieldCommit = [this](CImgEdit& field, void* user, EditText& text) {
            uint8_t& value = *static_cast<uint8_t*>(user);
            const EntryResult r = IntegerEntry(TextOf(text), value, 0, kMaxVolumeLimit);
            field.SetText(r.text);
            if (!r.value) return;
            value = static_cast<uint8_t>(*r.value);
            field.changed = true;
            ApplyMasterLimits();
        };
    }
}

void TForm1::BuildOrders() {
    PageOrder& o = order();
    o.paint.Add(closeButton).Add(minimiseButton).Add(menuButton).Add(outputMutes);
    o.paint.Add(maxVolumeFields).Add(pageButtons).Add(faders).Add(knobs).Add(sourceButtons);

    o.press.AddReleasedAfterPress(closeButton).AddReleasedAfterPress(minimiseButton);
    o.press.Add(menuButton).Add(outputMutes).Add(pageButtons).Add(sourceButtons);
    o.press.Add(faders).Add(knobs).Add(maxVolumeFields).AddReleasedAfterPress(linkStateButton);

    o.release.Add(closeButton).Add(minimiseButton).Add(menuButton).Add(outputMutes);
    o.release.Add(pageButtons).Add(sourceButtons).Add(faders).Add(knobs).Add(linkStateButton);

    o.move.Add(faders).Add(knobs);
    o.wheel.Add(faders).Add(knobs);
    o.keyPress.Add(faders);
    for (std::size_t i = 0; i < mp::kDelayKnobCount; ++i) o.keyPress.Add(knobs[i].valueField);
    o.keyPress.Add(maxVolumeFields);
    o.keyDown.Add(faders).Add(knobs);
}

// The main page's part of the scan order: steps 1 to 11.
void TForm1::PlugFlags() {
    TransmitScheduler& s = context_.scheduler();
    for (std::size_t i = 0; i < mp::kMixFaderCount; ++i)
        s.plug(ScanItem::MixFader, i, &faders[i].changed);
    for (std::size_t i = 0; i < mp::kMasters.size(); ++i)
        s.plug(mp::kMasters[i].item, &masterFader(i).changed);
    for (std::size_t i = 0; i < mp::kDelayKnobCount; ++i)
        s.plug(ScanItem::DelayKnob, i, &knobs[i].changed);
    for (std::size_t i = 0; i < mp::kSelectors.size(); ++i)
        s.plug(mp::kSelectors[i].item, &selectorKnob(i).changed);
    for (std::size_t i = 0; i < mp::kMaxVolumeFieldCount; ++i)
        s.plug(mp::kMaxVolumeFields[i].item, &maxVolumeFields[i].changed);
    for (std::size_t i = 0; i < mp::kMixFaderCount; ++i)
        s.plug(ScanItem::SourceButton, i, &sourceButtons[i].changed);
    for (std::size_t i = 0; i < mp::kMuteCount; ++i)
        s.plug(ScanItem::OutputMute, i, &outputMutes[i].changed);
}

void TForm1::FollowLink() {
    DevicePort* device = &context_.device();
    for (const QMetaObject::Connection& c : linkConnections_) disconnect(c);
    linkConnections_ = {
        connect(device, &DevicePort::connectionChanged, this, [this](bool) { FormPaint(); }),
        // The device's own maximum volumes (its answer to the greeting) are shown at once,
        // so the fields never offer a value the device no longer has.
        connect(device, &DevicePort::maxVolumesChanged, this, [this] { ShowMaxVolumes(); }),
    };
}

// --- Loading ---------------------------------------------------------------------------

// The device may report a maximum volume above the fader's scale; the stop stays on the
// scale, or the wheel would carry the level past 127 and wrap in its seven bits.
void TForm1::ApplyMasterLimits() {
    for (std::size_t i = 0; i < mp::kMasters.size(); ++i) {
        if (!mp::kMasters[i].limit) continue;
        const int top = maxVolumes_.*mp::kMasters[i].limit;
        masterFader(i).limit = std::min(top, masterFader(i).max);
    }
}

// Values are shown as loaded, also when they lie outside a control's range; nothing is
// stored and no flag is raised.
void TForm1::ReloadControls() {
    ShowMaxVolumeTexts();
    ApplyMasterLimits();
    for (std::size_t i = 0; i < mp::kDelayKnobCount; ++i) {
        const auto stored = static_cast<int32_t>(Delay(image_, mp::kDelayOutputs[i]));
        knobs[i].value = stored / static_cast<int32_t>(kDelayScale);
        knobs[i].UpdateText();
    }
    for (std::size_t i = 0; i < mp::kSelectors.size(); ++i)
        selectorKnob(i).value = ReadU8(image_, mp::kSelectors[i].field);
    for (CImgRoll& f : faders) {
        f.value = *static_cast<const uint8_t*>(f.boundField) & kLow7BitsMask;
        f.UpdateText();
    }
    for (CImgBut& b : sourceButtons)
        b.state = (*static_cast<const uint8_t*>(b.userValue) & kMixSourceOffBit) == 0;
    const uint8_t switches = ReadU8(image_, offset::OutputSwitches);
    for (std::size_t i = 0; i < mp::kMuteCount; ++i)
        outputMutes[i].state = (switches & (1u << i)) == 0;
}

// A field the user is typing in keeps the typing: a value the device reports meanwhile would
// be merged into it character by character, and Enter would store neither.
void TForm1::ShowMaxVolumeTexts() {
    for (std::size_t i = 0; i < mp::kMaxVolumeFieldCount; ++i) {
        CImgEdit& field = maxVolumeFields[i];
        if (field.selected() && field.dirty) continue;
        field.SetText(FormatInteger(maxVolumes_.*mp::kMaxVolumeFields[i].value));
    }
}

void TForm1::ShowMaxVolumes() {
    ShowMaxVolumeTexts();
    ApplyMasterLimits();
    FormPaint();
}

// --- Window ----------------------------------------------------------------------------

void TForm1::closeEvent(QCloseEvent* event) {
    if (context_.presets().ConfirmQuit())
        event->accept();
    else
        event->ignore();
}

void TForm1::showEvent(QShowEvent* event) {
    PageFrame::showEvent(event);
    // Slot transfers wait for the main window to be on screen.
    context_.device().openTransferGate();
}

void TForm1::OpenPresetMenu() {
    const QPoint at(menuButton.x + lmp::kMenuPopupOffset.x, menuButton.y + lmp::kMenuPopupOffset.y);
    context_.presetMenu().popup(mapToGlobal(at));
}

}  // namespace kdsp
