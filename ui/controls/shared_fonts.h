// The two fonts every page shares: the value font of all value fields and the small font of
// the main page's version text. The main window builds them once.
#pragma once

#include <QFont>
#include <QStringList>

namespace kdsp {

struct SharedFonts {
    QFont value;  // 12 px bold
    QFont small;  // 11 px regular
};

inline constexpr int kValueFontPixels = 12;
inline constexpr int kSmallFontPixels = 11;

// Families tried in order: the embedded Liberation Sans first, so text looks the same on every
// machine; the others are metric look-alikes, used only if the embedded face failed to load or
// for glyphs it lacks. Needs a QGuiApplication.
QStringList SharedFontFamilies();
// Needs a QGuiApplication.
SharedFonts MakeSharedFonts();

}  // namespace kdsp
