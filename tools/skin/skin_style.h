// Colours, fonts and drawing primitives shared by every skin picture.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>

#include "ui/layout/page_layout.h"

namespace kdsp::skin {

namespace colour {
inline const QColor kPanelTop{0x34, 0x38, 0x3f};
inline const QColor kPanelBottom{0x23, 0x26, 0x2c};
inline const QColor kGroupFill{0x1b, 0x1e, 0x23, 150};
inline const QColor kGroupBorder{0x5a, 0x63, 0x70};
inline const QColor kGroupHeader{0x12, 0x14, 0x18, 200};
inline const QColor kTitle{0xf2, 0xb6, 0x48};  // amber silkscreen for group titles
inline const QColor kLabel{0xdc, 0xe0, 0xe6};
inline const QColor kScale{0xa8, 0xb1, 0xbc};
inline const QColor kTick{0x86, 0x90, 0x9c};
inline const QColor kSlot{0x08, 0x0a, 0x0c};
inline const QColor kScreen{0x0d, 0x11, 0x16};
inline const QColor kAccent{0xf2, 0xa0, 0x2c};
inline const QColor kGreen{0x3c, 0xd0, 0x6e};
inline const QColor kRed{0xe8, 0x40, 0x3a};
inline const QColor kCyan{0x52, 0xc8, 0xf5};
}  // namespace colour

// The artwork is drawn only with the font files under resources/fonts, whatever fonts the
// build machine has. hideInstalledFonts points fontconfig at an empty configuration written
// into `scratchDir`; call it before the QGuiApplication exists (fontconfig reads its
// configuration once). loadFonts then adds the files; each fails with a message on stderr.
bool hideInstalledFonts(const QString& scratchDir);
bool loadFonts();
QFont sansFont(int pixelSize, bool bold = false);
QFont narrowFont(int pixelSize, bool bold = false);

QRect toQRect(const layout::Rect& r);
QPoint toQPoint(const layout::Point& p);

// Brushed, dark anodised panel filling `area`; `seed` keeps the grain reproducible.
void fillPanel(QPainter& p, const QRect& area, unsigned seed);

// A group frame with its title in a header strip along the top edge.
void drawGroupFrame(QPainter& p, const QRect& frame, const QString& title);
// A group frame whose title runs up a strip along the left edge.
void drawSideTitledFrame(QPainter& p, const QRect& frame, const QString& title);
inline constexpr int kHeaderHeight = 15;
inline constexpr int kSideHeaderWidth = 15;

// Text helpers; a '\n' in the text starts a new line. Every box is snapped to whole pixels.
QSize textSize(const QFont& font, const QString& text);
// Each returns the box the text occupies.
QRect drawTextIn(QPainter& p, const QRect& box, int flags, const QString& text, const QFont& font,
                 const QColor& colour);
QRect drawTextCentred(QPainter& p, QPointF centre, const QString& text, const QFont& font,
                      const QColor& colour);
// Text whose box touches `anchor` on the side facing away from the direction (dx, dy).
QRect drawTextAway(QPainter& p, QPointF anchor, QPointF direction, const QString& text,
                   const QFont& font, const QColor& colour);

// A raised (or pressed-in) rounded button body filling `body`.
void drawButtonBody(QPainter& p, const QRectF& body, qreal radius, bool pressed,
                    const QColor& face = QColor(0x4a, 0x50, 0x59));

}  // namespace kdsp::skin
