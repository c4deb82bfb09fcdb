/*
 * Prints the fixed artwork of the main page and the module pages: titles, fader slots, scales,
 * knob ticks and captions at the positions of the layout tables. Each page gets one PageCanvas,
 * and the print functions draw on its ink() painter while handing the box of whatever belongs in a
 * frame to include() under the group's title. Frames are therefore sized by their contents, except
 * for edges that defineGroup() forces. A group that needs forced edges or a special header must be
 * defined before anything is included in it. finish() then assembles the picture.
 */
#include "tools/skin/page_art.h"

#include <QLinearGradient>
#include <QString>
#include <algorithm>
#include <vector>

#include "core/parameter_catalog.h"
#include "tools/skin/page_canvas.h"
#include "tools/skin/print_marks.h"
#include "tools/skin/scales.h"
#include "tools/skin/skin_style.h"

namespace kdsp::skin {

namespace {

using namespace layout;

QString str(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

// ---------------------------------------------------------------------------------------
// Main page
// ---------------------------------------------------------------------------------------

const QString kLinkGroup = QStringLiteral("Link State");
// The group names double as the keys by which PageCanvas finds a frame. A differing spelling would
// not fail but open a second frame, because include() defines unknown titles itself.
const QString kPresetsGroup = QStringLiteral("Presets");
const QString kMicSettingGroup = QStringLiteral("Mic Setting");
const QString kControlGroup = QStringLiteral("Control");

// Distance from a knob's centre to the near edge of its position labels, clear of the ticks.
constexpr double kKnobLabelRadius = 24;

// Channel groups and the Control group share one top and bottom edge.
constexpr int kMainGroupTop = 60;
// Frame edges are inclusive, as in QRect, so a frame from row 60 to row 556 is 497 rows tall.
constexpr int kMainGroupBottom = 556;
// The right-hand column of small groups.
constexpr int kRightColumnLeft = main_page::kLinkStateFrame.x;
// One less than the layout's right edge, because the frames take the last column they cover and
// not the one after it.
constexpr int kRightColumnRight = main_page::kLinkStateFrame.right() - 1;

// The title is what joins the parts of a channel: mix columns, delay knobs, mute buttons and page
// button reach the same frame by asking for the same channel here. A value without a case gives an
// empty title.
QString channelTitle(main_page::Channel c) {
    switch (c) {
        case main_page::Channel::Main:
            return QStringLiteral("Main");
        case main_page::Channel::Center:
            return QStringLiteral("Cen");
        case main_page::Channel::Surround:
            return QStringLiteral("Surround");
        case main_page::Channel::Sub:
            return QStringLiteral("Sub");
    }
    return {};
}

// The tagline starts 12 pixels after the box returned for the brand text, so it follows along if
// the brand font or wording changes.
void printHeader(QPainter& p) {
    const QRect brand =
        drawTextIn(p, QRect(16, 8, 120, 28), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("KDSP"), sansFont(22, true), QColor(0xf4, 0xf6, 0xf8));
    drawTextIn(p, QRect(brand.right() + 12, 8, 400, 28), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Karaoke & Home Theatre Audio Processor"), sansFont(13),
               colour::kScale);
}

// How each fader of a row prints its scale: numbers once per run of neighbouring faders on
// the same scale (same key), centred between the first two with the ticks facing them left
// out, or beside a fader that stands alone.
std::vector<SlotMarks> rowMarks(const std::vector<int>& faderX, const std::vector<int>& key) {
    // Both vectors need the same length, since key is read with faderX's indices. For keys 7, 7,
    // 7, 9 the first fader gets centred numbers and loses its right ticks, the second loses its
    // left ticks, the third keeps the SlotMarks defaults, and the fourth stands alone with numbers
    // on its right.
    std::vector<SlotMarks> marks(faderX.size());
    for (std::size_t i = 0; i < faderX.size(); ++i) {
        const bool runStart = i == 0 || key[i - 1] != key[i];
        const bool hasNext = i + 1 < faderX.size() && key[i + 1] == key[i];
        // Later members of a run are left alone here; what the second one needs was already set
        // while handling the first.
        if (!runStart) continue;
        if (!hasNext) {
            marks[i].side = NumberSide::Right;
            continue;
        }
        marks[i].side = NumberSide::Centre;
        // Middle of the gap between the first cap's right edge and the second cap's left edge.
        // With caps 20 wide at x 100 and 140 the gap runs from 120 to 140, and the numbers centre
        // on (100 + 20 + 140) / 2 = 130.
        marks[i].centreX = (faderX[i] + kLargeCapSize.w + faderX[i + 1]) / 2;
        marks[i].ticksRight = false;
        marks[i + 1].ticksLeft = false;
    }
    return marks;
}

// The channel serves as the scale key for rowMarks(), so numbers are printed once per run of
// neighbouring columns of one channel. This function also defines the channel groups, which the
// delay, mute and page button functions then add to.
void printMixColumns(PageCanvas& art) {
    using namespace main_page;
    QPainter& p = art.ink();
    std::vector<int> xs, channels;
    for (const MixColumn& c : kMixColumns) {
        xs.push_back(c.faderX);
        channels.push_back(static_cast<int>(c.channel));
    }
    const std::vector<SlotMarks> marks = rowMarks(xs, channels);
    for (std::size_t i = 0; i < kMixColumns.size(); ++i) {
        const MixColumn& c = kMixColumns[i];
        const QString group = channelTitle(c.channel);
        // Called for each column, but only the first call for a title takes effect. Left and right
        // stay open and follow the included boxes, while top and bottom are forced so that the
        // channel frames line up.
        art.defineGroup(group, FrameKind::TopHeader, {{}, kMainGroupTop, {}, kMainGroupBottom});
        const FaderRects f = fader(c.faderX);
        art.include(
            group,
            printFaderSlot(p, f.track, kLargeCapSize.h,
                           levelScale(catalog::ControlRangeAt(offset::MixLevels).max), marks[i]));
        art.include(group, toQRect(f.track));
        art.include(group, toQRect(f.field));
        art.include(group, toQRect(sourceButton(c.sourceButtonX)));
        art.include(group, printCaptionBelow(p, toQRect(f.track), str(c.source), 40));
    }
}

// Adds to the channel groups without defining them, so it has to run after printMixColumns().
// Otherwise include() would create the frames itself, without the shared top and bottom edges.
void printDelayKnobs(PageCanvas& art) {
    using namespace main_page;
    QPainter& p = art.ink();
    for (const OutputPlace& k : kDelayKnobs) {
        const QString group = channelTitle(k.channel);
        const KnobRects r = delayKnob(k.origin);
        art.include(group, toQRect(r.knob));
        art.include(group, toQRect(r.field));
        art.include(group, printKnobTicks(p, r.knob, 11));
        // Raising the top of the box by 5 pixels lifts the caption away from the ticks around the
        // knob.
        art.include(group, printCaptionAbove(p, toQRect(r.knob).adjusted(0, -5, 0, 0),
                                             QStringLiteral("Delay")));
        const QRect field = toQRect(r.field);
        art.include(group, drawTextIn(p, QRect(field.right() + 3, field.top(), 20, field.height()),
                                      Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ms"),
                                      narrowFont(10), colour::kScale));
    }
}

void printMuteButtons(PageCanvas& art) {
    using namespace main_page;
    QPainter& p = art.ink();
    for (const OutputPlace& m : kMuteButtons) {
        const QString group = channelTitle(m.channel);
        const QRect button = toQRect(rectAt(m.origin, kMuteButtonSize));
        art.include(group, button);
        // An output without a side has no letter to print.
        if (m.side.empty()) continue;
        // The side letter stands between the output's mute button and its delay knob.
        for (const OutputPlace& k : kDelayKnobs) {
            // Channel and side must both match, because the same side letter may occur in more
            // than one channel.
            if (k.channel != m.channel || k.side != m.side) continue;
            // Half way between button and knob: a button whose last column is 119 and a knob
            // starting at 140 put the letter at (119 + 1 + 140) / 2 = 130.
            const QPointF centre((button.right() + 1 + k.origin.x) / 2.0, button.center().y() + 1);
            art.include(
                group, drawTextCentred(p, centre, str(m.side), sansFont(15, true), colour::kLabel));
        }
    }
}

// The first four page buttons open the output pages, one in each channel group.
void printChannelPageButtons(PageCanvas& art) {
    using namespace main_page;
    QPainter& p = art.ink();
    constexpr Channel channels[] = {Channel::Main, Channel::Center, Channel::Surround,
                                    Channel::Sub};
    // Channels and buttons are paired by index, so the first four entries of kPageButtons must
    // keep the order main, centre, surround, sub. Otherwise a button would be counted into another
    // channel's frame.
    for (std::size_t i = 0; i < std::size(channels); ++i) {
        const PageButtonPlace& b = kPageButtons[i];
        const QRect button = toQRect(rectAt(b.origin, kPageButtonSize));
        const QString title = channelTitle(channels[i]);
        art.include(title, button);
        art.include(title,
                    drawTextIn(p, QRect(button.right() - 2, button.top(), 40, button.height()),
                               Qt::AlignLeft | Qt::AlignVCenter, str(b.label), narrowFont(11, true),
                               colour::kLabel));
    }
}

void printControlGroup(PageCanvas& art) {
    using namespace main_page;
    QPainter& p = art.ink();
    art.defineGroup(kControlGroup, FrameKind::TopHeader, {{}, kMainGroupTop, {}, kMainGroupBottom});
    const Rect input = rectAt(kMusicInputKnob, kKnobSize);
    art.include(kControlGroup, toQRect(input));
    art.include(kControlGroup, printKnobTicks(p, input, 5));
    // The box returned for the labels anchors the caption, so "Music Input" stands below the
    // position labels and not merely below the knob.
    const QRect labels = printKnobLabels(p, input, musicInputLabels(), kKnobLabelRadius);
    art.include(kControlGroup, labels);
    art.include(kControlGroup, printCaptionBelow(p, labels, QStringLiteral("Music Input"), 80));

    // Starts at 4 because printChannelPageButtons() has already handled entries 0 to 3.
    for (std::size_t i = 4; i < kPageButtons.size(); ++i) {
        const QRect button = toQRect(rectAt(kPageButtons[i].origin, kPageButtonSize));
        art.include(kControlGroup, button);
        art.include(kControlGroup, printCaptionBelow(p, button.adjusted(0, 0, 0, -3),
                                                     str(kPageButtons[i].label), 40, 0));
    }

    // Joining the two fields gives one caption centred over the pair instead of one for each.
    const QRect maxVolume = toQRect(kMaxVolumeFields[0]).united(toQRect(kMaxVolumeFields[1]));
    art.include(kControlGroup, maxVolume);
    art.include(kControlGroup, printCaptionAbove(p, maxVolume, QStringLiteral("Max Volume"), 2));

    // Paired by index with kMasterFaders, so the order music, mic, effect must match that table.
    // The maxima also act as keys for rowMarks(): with 60, 60, 100 the first two faders would
    // share centred numbers and the third would print its own on the right.
    const std::vector<int> scaleMax = {catalog::ControlRangeAt(offset::MaxVolumeMusic).max,
                                       catalog::ControlRangeAt(offset::MaxVolumeMic).max,
                                       catalog::ControlRangeAt(offset::MaxVolumeEffect).max};
    std::vector<int> xs;
    for (const MasterFader& m : kMasterFaders) xs.push_back(m.faderX);
    const std::vector<SlotMarks> marks = rowMarks(xs, scaleMax);
    for (std::size_t i = 0; i < kMasterFaders.size(); ++i) {
        const FaderRects f = fader(kMasterFaders[i].faderX);
        art.include(kControlGroup,
                    printFaderSlot(p, f.track, kLargeCapSize.h, levelScale(scaleMax[i]), marks[i]));
        art.include(kControlGroup, toQRect(f.track));
        art.include(kControlGroup, toQRect(f.field));
        art.include(kControlGroup,
                    printCaptionBelow(p, toQRect(f.track), str(kMasterFaders[i].label), 40));
    }
}

void printRightColumn(PageCanvas& art) {
    using namespace main_page;
    QPainter& p = art.ink();
    // Forces left and right only. The Presets and Mic Setting frames thus line up with the link
    // frame above their own contents' width, while their heights follow what is included.
    const FrameEdges column{kRightColumnLeft, {}, kRightColumnRight, {}};
    // The editor takes presses on this frame and prints under it, so its edges are the
    // layout's.
    const QRect link = toQRect(kLinkStateFrame);
    art.defineGroup(kLinkGroup, FrameKind::TopHeader,
                    {link.left(), link.top(), link.right(), link.bottom()});
    // With all four edges forced this box cannot move the frame, but it is still needed: finish()
    // skips a group that has no box.
    art.include(kLinkGroup, toQRect(kLinkPicture));

    // The preset menu button stands over its Presets caption.
    art.defineGroup(kPresetsGroup, FrameKind::Caption, column);
    const QRect menu = toQRect(rectAt(kMenuButton, kMenuButtonSize));
    art.include(kPresetsGroup, menu);
    // finish() draws a Caption frame without its title, so the text is printed here, and including
    // its box makes the frame reach down around it.
    art.include(kPresetsGroup,
                drawTextCentred(p, QPointF(menu.center().x() + 1, menu.bottom() + 11),
                                kPresetsGroup, sansFont(11, true), colour::kTitle));

    art.defineGroup(kMicSettingGroup, FrameKind::TopHeader, column);
    const Rect fbEx = rectAt(kFbExKnob, kKnobSize);
    art.include(kMicSettingGroup, toQRect(fbEx));
    art.include(kMicSettingGroup, printKnobTicks(p, fbEx, 6));
    const QRect labels = printKnobLabels(p, fbEx, fbExLabels(), kKnobLabelRadius);
    art.include(kMicSettingGroup, labels);
    art.include(kMicSettingGroup, printCaptionBelow(p, labels, QStringLiteral("FB-EX"), 80));
}

// The version text is printed in black by the editor, so it gets a light plate.
void printVersionPlate(QPainter& p) {
    // Placed relative to the editor's text position, 6 pixels to the left and 3 above, so that
    // plate and text move together when the layout changes.
    const QRectF plate(main_page::kVersionText.x - 6, main_page::kVersionText.y - 3, 49, 17);
    QLinearGradient g(plate.topLeft(), plate.bottomLeft());
    g.setColorAt(0.0, QColor(0xd8, 0xdc, 0xe2));
    g.setColorAt(1.0, QColor(0xa8, 0xae, 0xb6));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x14, 0x16, 0x1a), 1));
    // The half-pixel inset puts the one-pixel outline on pixel centres; on whole coordinates
    // antialiasing would smear it over two rows or columns.
    p.drawRoundedRect(plate.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

// ---------------------------------------------------------------------------------------
// Module pages
// ---------------------------------------------------------------------------------------

const QString kEqualizerGroup = QStringLiteral("Equalizer");

// The title is set flush right, ending 14 pixels before the return button. It has 400 pixels of
// room, so a longer title would not fit its box.
void printTitle(QPainter& p, const ModulePage& page) {
    const int right = page.returnButton.x - 14;
    const QRect box =
        drawTextIn(p, QRect(right - 400, 6, 400, 28), Qt::AlignRight | Qt::AlignVCenter,
                   str(page.title), sansFont(21, true), QColor(0xf4, 0xf6, 0xf8));
    // Starts at the left edge of the box returned for the title, so the accent line follows the
    // length of the text.
    p.fillRect(QRect(box.left(), 34, right - box.left(), 2), colour::kAccent);
    drawTextIn(p, QRect(right - 300, 39, 300, 14), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("%1-Band Parametric EQ").arg(page.bandX.size()), sansFont(11),
               colour::kScale);
}

void printBands(PageCanvas& art, const ModulePage& page) {
    QPainter& p = art.ink();
    // The equalizer frame runs from the top of the window down to just above the chart's
    // screen, which is laid over the frames: its bottom edge must stay clear of it.
    art.defineGroup(kEqualizerGroup, FrameKind::SideHeader, {{}, 2, {}, {}});
    for (std::size_t i = 0; i < page.bandX.size(); ++i) {
        const BandRects b = page.band(i);
        // Only the first band carries the gain numbers, on its left. The other slots use the same
        // scale and print none, which leaves the space between the bands free.
        art.include(kEqualizerGroup,
                    printFaderSlot(p, b.gainTrack, kLargeCapSize.h, bandGainScale(),
                                   {i == 0 ? NumberSide::Left : NumberSide::None}));
        for (const Rect& r : {b.gainTrack, b.gainField, b.freqField, b.bandwidthField, b.pass,
                              b.peak, b.lowShelf, b.highShelf})
            art.include(kEqualizerGroup, toQRect(r));
    }
    // Row captions left of the first band.
    const BandRects first = page.band(0);
    const struct {
        Rect field;
        const char* text;
    } rows[] = {
        {first.gainField, "GAIN:"}, {first.freqField, "FREQ:"}, {first.bandwidthField, "BW:"}};
    for (const auto& row : rows) {
        const QRect field = toQRect(row.field);
        // The caption box ends just short of the field: for a field starting at 100 it covers
        // columns 37 to 96, which leaves three columns clear.
        art.include(kEqualizerGroup,
                    drawTextIn(p, QRect(field.left() - 63, field.top(), 60, field.height()),
                               Qt::AlignRight | Qt::AlignVCenter, QString::fromLatin1(row.text),
                               narrowFont(11, true), colour::kLabel));
    }
}

// Measures with the font that scaleFont() gives for this scale, so printFaders() can judge the
// room before printing. A scale without marks gives 0.
int widestMark(const FaderScale& scale) {
    int w = 0;
    const QFont font = scaleFont(scale);
    for (const ScaleMark& m : scale.marks) w = std::max(w, textSize(font, m.text).width());
    return w;
}

void printFaders(PageCanvas& art, const ModulePage& page) {
    QPainter& p = art.ink();
    for (const FaderPlace& f : page.faders) {
        // Module groups are not defined in advance. The first include() under a new name creates
        // the frame with a top header and no forced edges.
        const QString group = str(f.group);
        const FaderRects r = f.rects();
        const FaderScale scale = moduleFaderScale(f.kind);
        // Numbers go right of the slot unless that would run off the window.
        const bool roomRight =
            r.track.right() + numberGap(scale) + widestMark(scale) + kFrameMargin <= page.size.w;
        // With a slot ending at 460, a gap of 8, numbers 24 wide and a margin of 6 the sum is 498:
        // a window 500 wide keeps the numbers on the right, one 496 wide sends them left.
        art.include(group, printFaderSlot(p, r.track, kSmallCapSize.h, scale,
                                          {roomRight ? NumberSide::Right : NumberSide::Left}));
        art.include(group, toQRect(r.track));
        art.include(group, toQRect(r.field));
        if (!f.label.empty())
            art.include(group, printCaptionBelow(p, toQRect(r.track), str(f.label), 34));
    }
}

void printKnobs(PageCanvas& art, const ModulePage& page) {
    QPainter& p = art.ink();
    for (const KnobPlace& k : page.knobs) {
        // Every kind other than the two filter types is printed as a slope knob, so a new KnobKind
        // would get slope labels unless it is added here.
        const bool type = k.kind == KnobKind::HpfType || k.kind == KnobKind::LpfType;
        const QString group = str(k.group);
        art.include(group, toQRect(k.rect()));
        art.include(group, printKnobTicks(p, k.rect(), 3));
        art.include(group, printKnobLabels(p, k.rect(), type ? filterTypeLabels() : slopeLabels(),
                                           kKnobLabelRadius));
        // The three positions leave the knob's right side free for what it sets.
        const QRect knob = toQRect(k.rect());
        art.include(group, drawTextIn(p, QRect(knob.right() + 8, knob.top(), 40, knob.height()),
                                      Qt::AlignLeft | Qt::AlignVCenter,
                                      type ? QStringLiteral("TYPE") : QStringLiteral("SLOPE"),
                                      narrowFont(10, true), colour::kScale));
    }
}

}  // namespace

// printMixColumns() has to come before the other channel functions, since it defines the channel
// frames with their forced edges. The header and the version plate are inked directly and belong
// to no group.
QImage drawMainBackground() {
    PageCanvas art(kPageSize, 2114);
    printHeader(art.ink());
    printMixColumns(art);
    printDelayKnobs(art);
    printMuteButtons(art);
    printChannelPageButtons(art);
    printControlGroup(art);
    printRightColumn(art);
    printVersionPlate(art.ink());
    return art.finish();
}

QImage drawModuleBackground(const ModulePage& page) {
    // The texture seed counts the module pages in window order from 2100.
    const auto order = static_cast<unsigned>(page.id) - static_cast<unsigned>(Page::MicEq);
    // MicEq gets 2100 and the page two places after it 2102. A page numbered below MicEq would
    // wrap around in the unsigned subtraction, and one 14 places after it would share the main
    // page's 2114.
    PageCanvas art(page.size, 2100u + order);
    printTitle(art.ink(), page);
    printBands(art, page);
    printFaders(art, page);
    printKnobs(art, page);
    // Only registers the area: finish() paints it over the frames but under the printed content,
    // so the position of this call among the others does not matter.
    art.addScreen(QRect(page.chart.x, page.chart.y, page.chart.w, page.chart.h));
    return art.finish();
}

}  // namespace kdsp::skin
