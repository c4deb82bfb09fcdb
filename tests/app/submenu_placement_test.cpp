// Cascading submenus near the right edge of the screen: every level opens beside its parent
// and covers none of the menus it hangs from.
#include "app/submenu_placement.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <vector>

#include "test_support.h"

namespace kdsp {
namespace {

// Three levels, as the preset menu has them: menu > Save > Save To Device > slots.
struct Cascade {
    QMenu top;
    QMenu* level2 = nullptr;
    QMenu* level3 = nullptr;
    Cascade() {
        top.addAction(QStringLiteral("Undo"));
        level2 = top.addMenu(QStringLiteral("Save"));
        level2->addAction(QStringLiteral("Save To File"));
        level3 = level2->addMenu(QStringLiteral("Save To Device"));
        for (const char* slot : {"Start Up", "1", "2", "KARAOKE", "DISCO"})
            level3->addAction(QString::fromLatin1(slot));
        top.addAction(QStringLiteral("System Control"));
    }
    // Opens the menu with its left edge `fromRight` pixels inside the screen's right edge,
    // then each submenu by the keyboard, as a user walking the menu would.
    void OpenAll(int fromRight) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        top.popup(QPoint(screen.right() - fromRight, screen.top() + 20));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
        top.setActiveAction(level2->menuAction());
        QTest::keyClick(&top, Qt::Key_Right);
        ASSERT_TRUE(QTest::qWaitFor([&] { return level2->isVisible(); }));
        level2->setActiveAction(level3->menuAction());
        QTest::keyClick(level2, Qt::Key_Right);
        ASSERT_TRUE(QTest::qWaitFor([&] { return level3->isVisible(); }));
    }
};

TEST(SubmenuPlacement, NoLevelCoversAMenuItHangsFrom) {
    test::App();
    // Far from the edge, half a menu's width from it, and flush with it.
    for (int fromRight : {700, 260, 120}) {
        SCOPED_TRACE(fromRight);
        Cascade menus;
        KeepSubmenusBesideParents(menus.top);
        menus.OpenAll(fromRight);
        const QRect top = menus.top.geometry();
        const QRect second = menus.level2->geometry();
        const QRect third = menus.level3->geometry();
        // A style's frame may overlap its parent's by a pixel or two; more covers items.
        auto covers = [](const QRect& a, const QRect& b) { return a.intersected(b).width() > 3; };
        EXPECT_FALSE(covers(second, top)) << "second level over the menu";
        EXPECT_FALSE(covers(third, second)) << "third level over its parent";
        EXPECT_FALSE(covers(third, top)) << "third level over the menu";
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(screen.contains(third)) << "third level off the screen";
        if (fromRight == 700) {
            EXPECT_GT(third.left(), second.left()) << "far from the edge it opens to the right";
        }
        menus.top.close();
    }
}

}  // namespace
}  // namespace kdsp
