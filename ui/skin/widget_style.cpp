/*
 * Turns the skin's colours into a palette and a style sheet and installs both on the application
 * over a Fusion-based style. ApplySkinStyle is the entry point and calls the two builders, which
 * only return values. Both draw on the same constants, so a colour changed there reaches menus and
 * ordinary widgets alike.
 */
#include "ui/skin/widget_style.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

#include "ui/skin/skin_colours.h"

namespace kdsp {

namespace {

// Fields and lists a step darker than the panel, as the skin's value fields are.
const QColor kBase{0x17, 0x1a, 0x1f};
// Used by the palette's disabled group and by the disabled menu items, so both grey out alike.
const QColor kDisabledText{0x6b, 0x74, 0x80};
// Dark, because it is drawn on the bright accent colour.
const QColor kHighlightText{0x12, 0x14, 0x18};

// Gives "#rrggbb", for example "#23262c" for kPanelBottom. Alpha is dropped, so a translucent
// colour would come out opaque.
QString Hex(const QColor& c) {
    return c.name(QColor::HexRgb);
}

// Fusion, with a control's name and value shown after a short rest of the pointer (Qt's own
// wait of 700 ms feels slow when reading one fader after another).
class SkinStyle final : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        // Only this hint is answered here; the others must go on to the base style, or Fusion's
        // behaviour would be lost.
        if (hint == SH_ToolTip_WakeUpDelay) return kToolTipDelayMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

QPalette SkinPalette() {
    const struct {
        QPalette::ColorRole role;
        QColor colour;
    } roles[] = {
        {QPalette::Window, colour::kPanelBottom},     {QPalette::WindowText, colour::kLabel},
        {QPalette::Base, kBase},                      {QPalette::AlternateBase, colour::kPanelBottom},
        {QPalette::Text, colour::kLabel},             {QPalette::PlaceholderText, colour::kScale},
        {QPalette::Button, colour::kPanelTop},        {QPalette::ButtonText, colour::kLabel},
        {QPalette::BrightText, colour::kTitle},       {QPalette::Highlight, colour::kAccent},
        {QPalette::HighlightedText, kHighlightText},  {QPalette::ToolTipBase, colour::kPanelTop},
        {QPalette::ToolTipText, colour::kLabel},      {QPalette::Link, colour::kCyan},
        {QPalette::Light, colour::kGroupBorder},      {QPalette::Midlight, colour::kPanelTop},
        {QPalette::Mid, colour::kGroupBorder},        {QPalette::Dark, colour::kScreen},
        {QPalette::Shadow, Qt::black},
    };
    QPalette p;
    // Without a group, setColor fills the active, inactive and disabled groups together. The
    // disabled colours below must therefore be set after this loop, or it would overwrite them.
    for (const auto& r : roles) p.setColor(r.role, r.colour);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, kDisabledText);
    // A frame grey instead of the accent, so a selection in a disabled widget does not look live.
    p.setColor(QPalette::Disabled, QPalette::Highlight, colour::kGroupBorder);
    return p;
}

QString SkinStyleSheet() {
    // The numbers stand for the arguments of arg() in order, and one may appear several times: %3,
    // the frame colour, is used for both borders and the separator.
    return QStringLiteral(
               "QMenu { background: %1; color: %2; border: 1px solid %3; padding: 3px 0; }"
               "QMenu::item { padding: 4px 22px 4px 18px; background: transparent; }"
               "QMenu::item:selected { background: %4; color: %5; }"
               "QMenu::item:disabled { color: %6; }"
               "QMenu::separator { height: 1px; background: %3; margin: 3px 6px; }"
               "QToolTip { background: %7; color: %2; border: 1px solid %3; }")
        .arg(Hex(colour::kPanelBottom), Hex(colour::kLabel), Hex(colour::kGroupBorder),
             Hex(colour::kAccent), Hex(kHighlightText), Hex(kDisabledText),
             Hex(colour::kPanelTop));
}

void ApplySkinStyle(QApplication& app) {
    // If Fusion cannot be created, the current style stays and the tooltip delay with it, but the
    // palette and style sheet are still applied.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        app.setStyle(new SkinStyle(fusion));  // the application owns the style, it the base
    }
    app.setPalette(SkinPalette());
    app.setStyleSheet(SkinStyleSheet());
}

}  // namespace kdsp
