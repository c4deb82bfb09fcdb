// What every page borrows from the main window: pictures, fonts and two pieces of state the
// frame reads while painting. The main window owns the pictures, fonts and this record and
// outlives every page.
#pragma once

#include <functional>

class QImage;

namespace kdsp {

struct SharedFonts;

struct PageShared {
    // Skin picture by number; nullptr (or an empty function) draws nothing.
    std::function<const QImage*(int number)> picture;
    const SharedFonts* fonts = nullptr;
    int logo = 0;                     // the Logo setting: 1 draws the logo, anything else not
    std::function<bool()> connected;  // a processor is attached (picks the link picture)

    const QImage* Picture(int number) const { return picture ? picture(number) : nullptr; }
    bool Connected() const { return connected && connected(); }
};

}  // namespace kdsp
