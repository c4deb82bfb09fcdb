// The progress of a batch: rewritten in place on a terminal, plain lines when piped, nothing
// when quiet; what was done always ends up on lines of its own.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/progress.h"

namespace kdsp::cli {
namespace {

TEST(Progress, EachModeWritesItsOwnForm) {
    struct Case {
        Progress::Mode mode;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {Progress::Mode::Quiet, ""},
        {Progress::Mode::Lines, "slot 0 -> a.aex\nslot 2 -> c.aex\n"},
        // The second step's line is longer than the third's: blanks cover the rest. Each
        // line that stays first takes the one in place away.
        {Progress::Mode::Terminal,
         "\rslot 1 of 3: reading slot 0"
         "\r                           \rslot 0 -> a.aex\n"
         "\rslot 2 of 3: reading slot 1 (karaoke)"
         "\rslot 3 of 3: reading slot 2          "
         "\r                                     \rslot 2 -> c.aex\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        {
            Progress progress(out, c.mode, 3);
            progress.Start(1, "reading slot 0");
            progress.Done("slot 0 -> a.aex");
            progress.Start(2, "reading slot 1 (karaoke)");
            progress.Start(3, "reading slot 2");
            progress.Done("slot 2 -> c.aex");
        }
        EXPECT_EQ(out.str(), c.expected) << static_cast<int>(c.mode);
    }
}

TEST(Progress, TheLineInPlaceIsTakenAwayAtTheEnd) {
    std::ostringstream out;
    {
        Progress progress(out, Progress::Mode::Terminal, 9);
        progress.Start(9, "writing slot 8");
    }
    EXPECT_EQ(out.str(), "\rslot 9 of 9: writing slot 8\r                           \r");
}

TEST(Progress, QuietWinsOverATerminal) {
    EXPECT_EQ(Progress::ModeFor(true, true), Progress::Mode::Quiet);
    EXPECT_EQ(Progress::ModeFor(true, false), Progress::Mode::Quiet);
    EXPECT_EQ(Progress::ModeFor(false, true), Progress::Mode::Terminal);
    EXPECT_EQ(Progress::ModeFor(false, false), Progress::Mode::Lines);
}

}  // namespace
}  // namespace kdsp::cli
