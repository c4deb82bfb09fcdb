// Test support for the control kit: one QApplication for the whole test program, solid
// stand-in pictures by skin number, and the page-shared record that hands them out.
#pragma once

#include <QColor>
#include <QImage>
#include <map>

#include "ui/controls/page_shared.h"
#include "ui/controls/shared_fonts.h"

namespace kdsp::test {

// Creates the application object on first use (offscreen platform in the test runner).
void EnsureApplication();

QImage Solid(int w, int h, QColor colour);

// Pictures by number plus the record pages borrow them through.
struct StandInSkin {
    std::map<int, QImage> pictures;
    SharedFonts fonts;
    bool connected = false;
    msg::LinkState offline = msg::LinkState::NoProcessor;  // why not, while not connected
    PageShared shared;

    StandInSkin();
    StandInSkin(const StandInSkin&) = delete;
    StandInSkin& operator=(const StandInSkin&) = delete;
    const QImage* Add(int number, int w, int h, QColor colour);
};

}  // namespace kdsp::test
