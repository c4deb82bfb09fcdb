/*
 * Reduces each control to a rectangle and a hash, so that two moments of it can be compared
 * without painting. Each overload folds the control's state into a KeyMaker and unites the
 * rectangles of its parts. Composite controls build on the stamps of their parts: a band takes
 * those of its fader, fields and buttons, and the fader takes that of its value field.
 */
#include "ui/controls/paint_stamp.h"

#include <QImage>
#include <functional>
#include <string_view>

#include "ui/controls/img_but.h"
#include "ui/controls/img_edit.h"
#include "ui/controls/img_eq.h"
#include "ui/controls/img_konb.h"
#include "ui/controls/img_roll.h"
#include "ui/controls/response_chart.h"

namespace kdsp {

namespace {

// Folds values into one key (the boost hash_combine step).
class KeyMaker {
  public:
    template <class T>
    KeyMaker& Add(const T& value) {
        key_ ^= std::hash<T>{}(value) + 0x9e3779b97f4a7c15ull + (key_ << 6) + (key_ >> 2);
        return *this;
    }
    // Pictures count by cache key, not address, so pixels changed in place alter the key. The
    // argument must be a `const QImage*`: a plain `QImage*` would pick the template and hash the
    // address.
    KeyMaker& Add(const QImage* picture) { return Add(picture ? picture->cacheKey() : qint64{0}); }
    KeyMaker& Add(const PaintStamp& stamp) {
        return Add(stamp.key).Add(stamp.bounds.x()).Add(stamp.bounds.y());
    }
    // Hashes the contents, so a record edited in place behind the same pointer gives a new key;
    // null folds in a zero.
    KeyMaker& AddBytes(const uint8_t* bytes, std::size_t n) {
        if (!bytes) return Add(std::size_t{0});
        return Add(std::string_view(reinterpret_cast<const char*>(bytes), n));
    }
    std::size_t key() const { return key_; }

  private:
    std::size_t key_ = 0;
};

QRect RectOf(int x, int y, int w, int h) {
    return {x, y, w, h};
}

// A picture drawn at its natural size from the control's corner may reach past the
// control's own rectangle.
QRect PictureRect(int x, int y, const QImage* picture) {
    return picture ? QRect(QPoint(x, y), picture->deviceIndependentSize().toSize()) : QRect();
}

}  // namespace

PaintStamp StampOf(const CImgBut& b) {
    const QImage* shown = b.state ? b.pictureOn : b.pictureOff;
    KeyMaker k;
    k.Add(b.state).Add(shown).Add(b.x).Add(b.y).Add(b.w).Add(b.h);
    return {RectOf(b.x, b.y, b.w, b.h), k.key()};
}

PaintStamp StampOf(const CImgEdit& f) {
    KeyMaker k;
    // Without the cast to the base this overload would call itself forever.
    k.Add(StampOf(static_cast<const CImgBut&>(f)));
    // The font counts by address only; a font altered in place leaves the key as it was.
    k.Add(reinterpret_cast<std::uintptr_t>(f.font)).Add(f.Text());
    return {RectOf(f.x, f.y, f.w, f.h), k.key()};
}

PaintStamp StampOf(const CImgRoll& f) {
    const QImage* cap = f.state ? f.pictureOn : f.pictureOff;
    const PaintStamp field = StampOf(f.valueField);
    KeyMaker k;
    k.Add(f.state).Add(cap).Add(f.CapOffset()).Add(f.x).Add(f.y).Add(field);
    // With y 100, h 50, offset 30 and a cap 40 high, the track ends at row 149 but the cap at 169,
    // so the union reaches 169.
    const QRect track = RectOf(f.x, f.y, f.w, f.h) | PictureRect(f.x, f.y + f.CapOffset(), cap);
    return {track | field.bounds, k.key()};
}

PaintStamp StampOf(const CImgKonb& n) {
    KeyMaker k;
    k.Add(n.selected).Add(n.selected ? n.pictureSelected : n.pictureNormal);
    k.Add(n.AngleDegrees()).Add(n.x).Add(n.y).Add(n.w).Add(n.h).Add(n.showValue);
    QRect bounds = RectOf(n.x, n.y, n.w, n.h);
    // A hidden value field adds neither key nor bounds, so changes to it cause no repaint.
    if (n.showValue) {
        const PaintStamp field = StampOf(n.valueField);
        k.Add(field);
        bounds |= field.bounds;
    }
    return {bounds, k.key()};
}

// The type and PASS buttons follow the record at every paint, so the record is part of it.
PaintStamp StampOf(const CImgEQ& band) {
    const PaintStamp fader = StampOf(static_cast<const CImgRoll&>(band));
    const PaintStamp freq = StampOf(band.freqField);
    const PaintStamp bandwidth = StampOf(band.bandwidthField);
    KeyMaker k;
    k.Add(fader).Add(freq).Add(bandwidth).AddBytes(band.record, eq_band::kSize);
    QRect bounds = fader.bounds | freq.bounds | bandwidth.bounds;
    for (const CImgBut& b : band.typeButtons) {
        k.Add(StampOf(b));
        bounds |= RectOf(b.x, b.y, b.w, b.h);
    }
    k.Add(StampOf(band.passButton));
    bounds |= RectOf(band.passButton.x, band.passButton.y, band.passButton.w, band.passButton.h);
    return {bounds, k.key()};
}

PaintStamp StampOf(const CChart& c) {
    KeyMaker k;
    k.Add(c.showMask).Add(c.selectedBand).Add(c.selectedFilter).Add(c.bandCount);
    k.Add(c.x).Add(c.y).Add(c.w).Add(c.h);
    // All slots are folded in, unbound ones as zero, so binding or unbinding a record also changes
    // the key.
    for (const uint8_t* record : c.bandRecords) k.AddBytes(record, eq_band::kSize);
    for (const uint8_t* record : c.filterRecords) k.AddBytes(record, filter_rec::kSize);
    return {RectOf(c.x, c.y, c.w, c.h), k.key()};
}

}  // namespace kdsp
