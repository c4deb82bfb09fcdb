// A page on a screen scaled by 2: the window keeps its design size in logical pixels, is
// drawn at twice the pixels, and input still lands on the design coordinates.
#include <gtest/gtest.h>

#include <QPixmap>
#include <QTest>

#include "control_test_support.h"
#include "ui/controls/img_but.h"
#include "ui/controls/page_frame.h"

namespace kdsp {
namespace {

constexpr int kBackground = 1;
constexpr int kButton = 2;

class ButtonPage : public PageFrame {
  public:
    CImgBut button;
    explicit ButtonPage(const PageShared& shared) : PageFrame(shared, kBackground) {
        button.mode = ButtonMode::Toggle;
        button.pictureOn = button.pictureOff = shared.Picture(kButton);
        button.PlaceAt(40, 30);
        button.action = [](CImgBut& b, void*) { b.changed = true; };
        order().paint.Add(button);
        order().press.Add(button);
        order().release.Add(button);
    }
};

struct ScaledScreen : ::testing::Test {
    static void SetUpTestSuite() {
        // Must be set before the application object exists; this program holds only these
        // tests.
        qputenv("QT_SCALE_FACTOR", "2");
        test::EnsureApplication();
    }
};

TEST_F(ScaledScreen, PageIsDrawnAtDevicePixelsAndClickedInDesignPixels) {
    test::StandInSkin skin;
    skin.Add(kBackground, 120, 80, Qt::darkGray);
    skin.Add(kButton, 20, 10, Qt::red);
    ButtonPage page(skin.shared);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_DOUBLE_EQ(page.devicePixelRatioF(), 2.0);
    EXPECT_EQ(page.size(), QSize(120, 80));

    const QImage shown = page.grab().toImage();
    ASSERT_EQ(shown.size(), QSize(240, 160));
    EXPECT_EQ(shown.pixelColor(80, 60), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(119, 79), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(121, 81), QColor(Qt::darkGray));

    QTest::mouseClick(&page, Qt::LeftButton, {}, QPoint(59, 39));  // bottom-right of the button
    EXPECT_TRUE(page.button.changed);
}

}  // namespace
}  // namespace kdsp
