// The shared editor state: start values, the decimal separator, file-dialog filters, page
// reloads in form order.
#include "app/editor_context.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLocale>

#include "app/file_dialogs.h"
#include "tests/app/test_support.h"

namespace kdsp {
namespace {

using ::testing::ElementsAre;

TEST(EditorContext, StartsFromTheDefaultsWithoutADevice) {
    test::App();
    test::ScriptedPrompter prompter;
    test::ScriptedDialogs dialogs;
    EditorContext context(prompter, dialogs);
    EXPECT_EQ(context.image(), DefaultImage());
    EXPECT_EQ(context.maxVolumes(), (MaxVolumes{55, 55}));
    EXPECT_FALSE(context.connected());
    EXPECT_EQ(context.link(), nullptr);
    EXPECT_FALSE(context.logoShown());
    context.setLogo(1);
    EXPECT_TRUE(context.logoShown());
}

TEST(EditorContext, DecimalSeparatorIsTheLocalesReadOnce) {
    test::App();
    test::ScriptedPrompter prompter;
    test::ScriptedDialogs dialogs;
    // A default-constructed QLocale copies the current default, which makes this the value to
    // restore at the end.
    const QLocale saved;
    struct Case {
        QLocale locale;
        char separator;
    };
    const Case cases[] = {{QLocale(QLocale::German, QLocale::Germany), ','},
                          {QLocale(QLocale::English, QLocale::UnitedStates), '.'},
                          // Not one ASCII character: the point is kept.
                          {QLocale(QLocale::Arabic, QLocale::Egypt), '.'}};
    for (const Case& c : cases) {
        QLocale::setDefault(c.locale);
        EditorContext context(prompter, dialogs);
        // The default moves to the C locale, whose separator is a point, before the separator is
        // asked for. The German case can still give ',' only if the context took the value during
        // construction.
        QLocale::setDefault(QLocale::c());
        EXPECT_EQ(context.decimalSeparator(), c.separator) << c.locale.name().toStdString();
    }
    QLocale::setDefault(saved);
}

TEST(EditorContext, ReloadAllPagesRunsTheMainPageFirstThenTheModulePages) {
    test::App();
    test::ScriptedPrompter prompter;
    test::ScriptedDialogs dialogs;
    EditorContext context(prompter, dialogs);
    std::vector<int> order;
    // Registered out of order; the system panel has nothing to reload.
    for (Page f : {Page::ReverbEffect, Page::SystemPanel, Page::MicEq, Page::Main, Page::MusicEq})
        context.registerPage({f,
                              nullptr,
                              f == Page::SystemPanel ? std::function<void()>{}
                                                     : [&order, f] { order.push_back(int(f)); },
                              {}});
    context.reloadAllPages();
    // Each callback pushes its own page number, so 1, 2, 7, 9 shows ascending page order although
    // the reverb page was registered first. Calling the system panel's empty std::function would
    // throw std::bad_function_call.
    EXPECT_THAT(order, ElementsAre(1, 2, 7, 9));
}

TEST(FileDialogFilters, PairListsBecomeQtFilters) {
    struct Case {
        const char* pairs;
        const char* qt;
    };
    // The input alternates label and pattern, split by '|'. A label that already shows its pattern
    // is kept, while "Presets" gets it appended with ';' turned into the space Qt expects.
    const Case cases[] = {
        {"Audio Setting(*.aex)|*.aex|All Files(*.*)|*.*", "Audio Setting(*.aex);;All Files(*.*)"},
        {"Audio Setting(*.aex)|*.aex", "Audio Setting(*.aex)"},
        {"Audio Config(*.set)|*.set|All Files(*.*)|*.*", "Audio Config(*.set);;All Files(*.*)"},
        {"Presets|*.aex;*.bak", "Presets (*.aex *.bak)"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ToQtFilter(c.pairs).toStdString(), c.qt) << c.pairs;
}

TEST(FileDialogFilters, DefaultExtensionOnlyForNamesWithoutOne) {
    EXPECT_EQ(WithDefaultExtension("/p/live", "aex"), "/p/live.aex");
    EXPECT_EQ(WithDefaultExtension("/p/live.aex", "aex"), "/p/live.aex");
    EXPECT_EQ(WithDefaultExtension("/p/live.bak", "aex"), "/p/live.bak");
    // Only a dot in the last path part counts as an extension, so the one in the folder name
    // "/p.d" does not stop ".aex" from being added.
    EXPECT_EQ(WithDefaultExtension("/p.d/live", "aex"), "/p.d/live.aex");
    EXPECT_EQ(WithDefaultExtension("", "aex"), "");
}

}  // namespace
}  // namespace kdsp
