// Colours, fonts and drawing primitives shared by every skin picture.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>

#include "ui/layout/page_layout.h"
#include "ui/skin/skin_colours.h"

namespace kdsp::skin {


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
