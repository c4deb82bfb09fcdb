/*
 * Renders sample views of the main page and the module pages by placing the generated pictures
 * over their backgrounds, at the positions the layout tables give. canvasFor() lays down the
 * background, then the local Painter class adds caps, knobs, fields and buttons with made-up
 * values. The chosen indices put one or a few controls into their selected, active or muted state,
 * so that both looks of a picture can be compared on one page. A picture number absent from the
 * map is skipped without a message.
 */
#include "tools/skin/preview.h"

#include <QPainter>
#include <cmath>

#include "core/parameter_catalog.h"
#include "tools/skin/skin_style.h"
#include "ui/skin/picture_ids.h"

namespace kdsp::skin {

namespace {

using namespace layout;

// The sample controls stand at values their fields can hold.
catalog::ControlRange RangeOf(std::size_t at) {
    return catalog::ControlRangeAt(at);
}

class Painter {
  public:
    // Keeps a reference to the map and paints straight into the target, so both must outlive this
    // object.
    Painter(QImage& target, const PictureMap& pictures) : p_(&target), pictures_(pictures) {
        p_.setRenderHint(QPainter::Antialiasing, true);
        p_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    }
    QPainter& raw() { return p_; }

    void picture(int number, Point at) {
        const auto it = pictures_.find(number);
        if (it != pictures_.end()) p_.drawImage(at.x, at.y, it->second);
    }
    // Stretches the picture to the rectangle, whereas picture() draws it at its own size.
    void scaled(int number, const Rect& r) {
        const auto it = pictures_.find(number);
        if (it != pictures_.end()) p_.drawImage(QRect(r.x, r.y, r.w, r.h), it->second);
    }
    void field(int number, const Rect& r, const QString& text) {
        picture(number, r.topLeft());
        p_.setFont(sansFont(12, true));
        p_.setPen(Qt::white);
        // The text box is a fixed 200 by 40 from the field's corner, not the field's size, so text
        // too long for the field shows up as running over its edge.
        p_.drawText(QRect(r.x, r.y, 200, 40), Qt::AlignLeft | Qt::AlignTop, text);
    }
    void fader(int cap, const Rect& track, int capHeight, int value, catalog::ControlRange range) {
        // The cap keeps the left edge of the track and moves only vertically, by the offset that
        // capOffset() derives from value and range.
        picture(cap, {track.x, track.y + capOffset(track, capHeight, value, range.min, range.max)});
    }
    void knob(int number, const Rect& r, int value, int max) {
        const auto it = pictures_.find(number);
        if (it == pictures_.end()) return;
        p_.save();
        // The origin moves to the knob's centre before the rotation, and the picture is then drawn
        // around that origin, so the knob turns in place. Without save() and restore() everything
        // drawn later would be turned as well. The range is taken to start at 0.
        p_.translate(r.x + r.w / 2, r.y + r.h / 2);
        p_.rotate(knobAngleDegrees(value, 0, max));
        p_.drawImage(QRectF(-r.w / 2.0, -r.h / 2.0, r.w, r.h), it->second);
        p_.restore();
    }

  private:
    QPainter p_;
    const PictureMap& pictures_;
};

QImage canvasFor(const PictureMap& pictures, int background, Size size) {
    // The black fill shows wherever the background is missing or smaller than the page. The
    // painter used here ends on return, which matters because Qt allows one active painter per
    // image.
    QImage page(size.w, size.h, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::black);
    QPainter p(&page);
    const auto it = pictures.find(background);
    if (it != pictures.end()) p.drawImage(0, 0, it->second);
    return page;
}

// A rough stand-in for the response chart: its grid and axis labels.
void chartGrid(QPainter& p, const Rect& chart) {
    const QRect plot(chart.x + 20, chart.y + 5, chart.w - 60, chart.h - 20);
    const auto xOf = [&](double f) {
        // Logarithmic axis from 20 Hz at the left edge to 20 * 1150 = 23000 Hz at the right. On a
        // plot 500 wide, 20000 Hz gives 500 * 3 / 3.06, which is column 490.
        return plot.x() + static_cast<int>(plot.width() * std::log10(f / 20) / std::log10(1150.0));
    };
    p.setPen(QPen(QColor(192, 192, 192, 120), 1));
    for (double f : {20.0, 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0, 20000.0})
        p.drawLine(xOf(f), plot.top(), xOf(f), plot.bottom());
    p.setFont(sansFont(10));
    for (int db = 12; db >= -24; db -= 6) {
        // The height spans 36 dB, from +12 at the top to -24 at the bottom. On a plot 360 high, 0
        // dB falls 12 * 360 / 36 = 120 rows down.
        const int y = plot.y() + (12 - db) * plot.height() / 36;
        p.setPen(QPen(QColor(192, 192, 192, 120), 1));
        p.drawLine(plot.left(), y, plot.right(), y);
        p.setPen(Qt::white);
        p.drawText(plot.right() + 5, y - 8, 60, 14, Qt::AlignLeft, QStringLiteral("%1dB").arg(db));
    }
    p.setPen(QPen(QColor(192, 192, 192, 180), 2));
    p.drawRect(plot);
    p.setPen(QPen(QColor(255, 0, 0), 2.5));
    // A flat response at 0 dB: 12 of the 36 dB lie above it, hence a third of the height, the same
    // row as the 0 dB grid line.
    const int y0 = plot.y() + plot.height() / 3;
    p.drawLine(plot.left(), y0, plot.right(), y0);
}

}  // namespace

QImage renderMainPreview(const PictureMap& pictures) {
    using namespace main_page;
    QImage page = canvasFor(pictures, kPicMainBackground, kPageSize);
    Painter d(page, pictures);
    d.raw().setFont(sansFont(11));
    d.raw().setPen(Qt::black);
    d.raw().drawText(QRect(kVersionText.x, kVersionText.y, 100, 20), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("Ver 1.92"));
    d.scaled(kPicLinkDisconnected, kLinkPicture);
    d.picture(kPicLogo, kLogo);
    d.picture(kPicClose, kCloseButton);
    d.picture(kPicMinimise, kMinimiseButton);
    d.picture(kPicMenuReleased, kMenuButton);
    for (std::size_t i = 0; i < kMuteButtons.size(); ++i)
        d.picture(i == 1 ? kPicMuteMuted : kPicMuteSounding, kMuteButtons[i].origin);
    d.field(kPicMainFieldNormal, kMaxVolumeFields[0], QStringLiteral("55"));
    d.field(kPicMainFieldSelected, kMaxVolumeFields[1], QStringLiteral("55"));
    for (std::size_t i = 0; i < kPageButtons.size(); ++i)
        d.picture(i == 5 ? kPicPageButtonPressed : kPicPageButtonReleased, kPageButtons[i].origin);
    for (std::size_t i = 0; i < kMixColumns.size(); ++i) {
        // Columns 6, 7 and 13 stand at the bottom, column 2 at 27 and the others at 50. Column 2
        // is also the one drawn with the active cap and the selected field.
        const int value = (i == 6 || i == 7 || i == 13) ? 0 : (i == 2 ? 27 : 50);
        const FaderRects f = fader(kMixColumns[i].faderX);
        d.fader(i == 2 ? kPicLargeCapActive : kPicLargeCapNormal, f.track, 40, value,
                RangeOf(offset::MixLevels));
        d.field(i == 2 ? kPicMainFieldSelected : kPicMainFieldNormal, f.field,
                QString::number(value));
    }
    // Both arrays are read with the index of kMasterFaders, so their order music, mic, effect must
    // follow that table.
    const int master[3] = {30, 30, 50};
    const std::size_t masterField[3] = {offset::MaxVolumeMusic, offset::MaxVolumeMic,
                                        offset::MaxVolumeEffect};
    for (int i = 0; i < 3; ++i) {
        const FaderRects f = fader(kMasterFaders[i].faderX);
        d.fader(kPicLargeCapNormal, f.track, 40, master[i], RangeOf(masterField[i]));
        d.field(kPicMainFieldNormal, f.field, QString::number(master[i]));
    }
    for (std::size_t i = 0; i < kDelayKnobs.size(); ++i) {
        const KnobRects k = delayKnob(kDelayKnobs[i].origin);
        const int value = i == 0 ? 25 : 0;
        // Every delay knob is scaled by the range of DelayMainL, so the sample assumes that the
        // outputs share one range.
        d.knob(kPicKnobNormal, k.knob, value, RangeOf(offset::DelayMainL).max);
        d.field(kPicMainFieldNormal, k.field, QString::number(value));
    }
    d.knob(kPicKnobNormal, rectAt(kFbExKnob, kKnobSize), 2, RangeOf(offset::FbExLevel).max);
    d.knob(kPicKnobSelected, rectAt(kMusicInputKnob, kKnobSize), 2,
           RangeOf(offset::MusicInput).max);
    for (std::size_t i = 0; i < kMixColumns.size(); ++i)
        d.picture(i == 6 ? kPicSourceOff : kPicSourceOn,
                  sourceButton(kMixColumns[i].sourceButtonX).topLeft());
    return page;
}

QImage renderModulePreview(const ModulePage& page, const PictureMap& pictures) {
    QImage out = canvasFor(pictures, BackgroundPictureOf(page.id), page.size);
    Painter d(out, pictures);
    d.picture(kPicReturn, page.returnButton);
    d.picture(kPicEqPassReleased, page.eqPassButton);
    if (page.hasLogo) d.picture(kPicLogo, page.logo);
    // Sample positions alternate between 2 and 1 out of 0 to 2; the first knob is the selected
    // one.
    for (std::size_t i = 0; i < page.knobs.size(); ++i)
        d.knob(i == 0 ? kPicKnobSelected : kPicKnobNormal, page.knobs[i].rect(), i % 2 ? 1 : 2, 2);
    for (std::size_t i = 0; i < page.faders.size(); ++i) {
        const FaderRects f = page.faders[i].rects();
        // Values climb by 10 from 40, so they stay within the range of 0 to 100 for up to seven
        // faders; the seventh stands at 100.
        d.fader(i == 0 ? kPicSmallCapActive : kPicSmallCapNormal, f.track, 20, 40 + 10 * int(i),
                catalog::ControlRange{0, 100});
        d.field(i == 0 ? kPicModuleFieldSelected : kPicModuleFieldNormal, f.field,
                i == 1 ? QStringLiteral("10ms") : QStringLiteral("1K00"));
    }
    for (std::size_t i = 0; i < page.bandX.size(); ++i) {
        const BandRects b = page.band(i);
        // Type 1 is low shelf, 2 is high shelf and 0 is peak. The first band becomes a low shelf,
        // the last a high shelf and those between are peaks; on a page with a single band the
        // first test wins.
        const int type = i == 0 ? 1 : (i + 1 == page.bandX.size() ? 2 : 0);
        // Gain counts in tenths of a dB, so 60 goes with the text "+6.0" below.
        const int gain = i == 2 ? 60 : 0;
        d.fader(i == 2 ? kPicLargeCapActive : kPicLargeCapNormal, b.gainTrack, 40, gain,
                RangeOf(BandOffset(0) + eq_band::Gain));
        d.field(kPicModuleFieldNormal, b.gainField,
                gain ? QStringLiteral("+6.0") : QStringLiteral("+0.0"));
        d.field(i == 1 ? kPicModuleFieldSelected : kPicModuleFieldNormal, b.freqField,
                QStringLiteral(" 250"));
        // The bandwidth value is drawn for peak bands only; shelf bands leave that place empty.
        if (type == 0) d.field(kPicModuleFieldNormal, b.bandwidthField, QStringLiteral("0.50"));
        d.picture(type == 0 ? kPicPeakOn : kPicPeakOff, b.peak.topLeft());
        d.picture(type == 1 ? kPicLowShelfOn : kPicLowShelfOff, b.lowShelf.topLeft());
        d.picture(type == 2 ? kPicHighShelfOn : kPicHighShelfOff, b.highShelf.topLeft());
        d.picture(i == 3 ? kPicPassBypassed : kPicPassActive, b.pass.topLeft());
    }
    chartGrid(d.raw(), page.chart);
    return out;
}

}  // namespace kdsp::skin
