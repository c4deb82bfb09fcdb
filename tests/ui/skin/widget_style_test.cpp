// The stock widgets over the dark skin: a popup menu and a dialog come out dark with light,
// readable text, the highlighted menu item in the skin's accent. A program of its own: the
// style is the whole application's.
#include "ui/skin/widget_style.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include "test_support.h"
#include "ui/skin/skin_colours.h"

namespace kdsp {
namespace {

// The extremes start at the wrong ends so that the first pixel replaces both. An area without
// pixels keeps 255 and 0, a spread of -255, which fails the contrast checks.
struct Ink {
    int darkest = 255, lightest = 0;
    double meanLightness = 0;
};

// QRect::bottom() and right() name the last row and column inside the rectangle, hence the <= in
// both loops. The area must lie within the image.
Ink InkOf(const QImage& image, const QRect& area) {
    Ink ink;
    long long sum = 0;
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const int l = QColor(image.pixel(x, y)).lightness();
            ink.darkest = std::min(ink.darkest, l);
            ink.lightest = std::max(ink.lightest, l);
            sum += l;
            ++n;
        }
    ink.meanLightness = n ? double(sum) / n : 0;
    return ink;
}

TEST(WidgetStyle, MenusAndDialogsAreDarkWithReadableText) {
    QApplication& app = test::App();
    ApplySkinStyle(app);

    QMenu menu;
    QAction* save = menu.addAction(QStringLiteral("Save To File"));
    QAction* load = menu.addAction(QStringLiteral("Load From File"));
    QAction* off = menu.addAction(QStringLiteral("Switch A/B"));
    off->setEnabled(false);
    menu.popup(QPoint(20, 20));
    // The wait comes before the grab and actionGeometry(), so both see a menu that is really on
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    // Only "Load From File" is highlighted, which leaves "Save To File" to serve as the plain
    // item.
    menu.setActiveAction(load);
    const QImage shot = menu.grab().toImage();
    const Ink plain = InkOf(shot, menu.actionGeometry(save));
    EXPECT_LT(plain.meanLightness, 70) << "menu background is light";
    EXPECT_GT(plain.lightest - plain.darkest, 120) << "menu text does not stand out";
    const Ink greyed = InkOf(shot, menu.actionGeometry(off));
    EXPECT_GT(greyed.lightest - greyed.darkest, 40) << "a disabled item cannot be read";
    EXPECT_LT(greyed.lightest, plain.lightest) << "a disabled item looks enabled";
    const QRect active = menu.actionGeometry(load);
    // Two pixels in from the left edge and at mid height, to sample the item's fill rather than
    // its text.
    const QColor behind = shot.pixelColor(active.left() + 2, active.center().y());
    EXPECT_EQ(behind, colour::kAccent) << "the highlighted item is not in the accent";
    menu.close();

    QDialog dialog;
    dialog.resize(200, 80);
    auto* button = new QPushButton(QStringLiteral("Open Config"), &dialog);
    button->setGeometry(10, 10, 110, 33);
    auto* label = new QLabel(QStringLiteral("Music Max Vol"), &dialog);
    label->setGeometry(10, 50, 100, 16);
    const QImage panel = dialog.grab().toImage();
    // Columns 150 to 189 lie to the right of the button, which ends at 119, and of the label,
    // which ends at 109, so only the dialog's background is averaged.
    EXPECT_LT(InkOf(panel, QRect(150, 10, 40, 60)).meanLightness, 70) << "dialog is light";
    EXPECT_GT(InkOf(panel, label->geometry()).lightest, 170) << "label text is dark";
    // Three pixels are trimmed from each side so that the button's outline does not count as face
    // or text.
    const Ink face = InkOf(panel, button->geometry().adjusted(3, 3, -3, -3));
    EXPECT_LT(face.meanLightness, 110) << "button face is light";
    EXPECT_GT(face.lightest, 170) << "button text is dark";

    // A control's tooltip shows after a short rest of the pointer.
    EXPECT_EQ(app.style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), kToolTipDelayMs);
}

}  // namespace
}  // namespace kdsp
