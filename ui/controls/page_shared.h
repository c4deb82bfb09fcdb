// What every page borrows from the main window: pictures, fonts, the pieces of state the
// frame reads while painting, the editor's shared state behind the pages, and the page-wide
// editing hooks. The main window owns the pictures, fonts and this record and outlives every
// page; the controls' tests fill only what they need.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>

#include "app/link_messages.h"
#include "ui/controls/shared_fonts.h"

namespace kdsp {

class EditorContext;

struct PageShared {
    // Skin picture by number; nullptr (or an empty function) draws nothing. A large picture
    // may be decoded only when first asked for.
    std::function<const QImage*(int number)> picture;
    // Its natural size without decoding it; empty: taken from the picture itself.
    std::function<QSize(int number)> pictureSize;
    const SharedFonts* fonts = nullptr;
    // The editor's shared state the pages edit; null where no editor stands behind the page.
    EditorContext* editor = nullptr;
    int logo = 0;  // the Logo setting: 1 draws the logo, anything else not
    // Whether a processor is attached, or why not (picks the link picture and the line the
    // main page prints under it).
    std::function<msg::LinkState()> linkState;

    // The ends of the user's gestures, for the undo history: a press starts one, its release
    // or a handled key ends it; wheel turns and arrow keys on one control come as a burst.
    std::function<void()> gestureStarts;
    std::function<void()> gestureEnds;
    std::function<void(std::uintptr_t control)> burst;
    // Keys every page answers alike (undo, redo, A/B, save, load), by Qt key and modifiers;
    // true when taken.
    std::function<bool(int key, int modifiers)> editorKey;
    // A preset file dropped on a page.
    std::function<void(const QString& file)> fileDropped;
    // A control's tooltip, by the image byte it shows ("Mic EQ band 3 · Gain +7.8 dB · ...");
    // empty for none.
    std::function<QString(const void* value)> toolTip;
    // The caption of the preset in use, shown on the main page ("live.aex •").
    std::function<QString()> presetCaption;

    EditorContext& context() const { return *editor; }
    const QFont* valueFont() const { return fonts ? &fonts->value : nullptr; }
    const QImage* Picture(int number) const { return picture ? picture(number) : nullptr; }
    QSize PictureSize(int number) const {
        if (pictureSize) return pictureSize(number);
        const QImage* shown = Picture(number);
        return shown ? shown->size() : QSize();
    }
    msg::LinkState Link() const { return linkState ? linkState() : msg::LinkState::NoProcessor; }
    bool Connected() const { return Link() == msg::LinkState::Connected; }
    void GestureStarts() const {
        if (gestureStarts) gestureStarts();
    }
    void GestureEnds() const {
        if (gestureEnds) gestureEnds();
    }
    void Burst(std::uintptr_t control) const {
        if (burst) burst(control);
    }
};

}  // namespace kdsp
