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

// Families tried in order; the skin was drawn for the first one, the others are metric
// look-alikes found on most desktops.
QStringList SharedFontFamilies();
// Needs a QGuiApplication.
SharedFonts MakeSharedFonts();

}  // namespace kdsp
