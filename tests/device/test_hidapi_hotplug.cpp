/*
 * Checks that changes in a list of device paths are noticed by polling, and that a failed open is
 * explained in useful words. The polling tests alter the fixture's path list, which the source
 * reads through a callback, then run check() by hand or let a short timer do it, and count the
 * changed signals. The text tests give DescribeOpenFailure a platform error and a probe result and
 * look for phrases that must or must not appear. On Linux a real bus is also asked to open paths
 * that cannot succeed, and its error text is examined.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <string>
#include <vector>

#include "device/hidapi_bus.h"
#include "device/hidapi_hotplug.h"
#include "device/hidapi_open_error.h"

namespace kdsp {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::Not;
using Paths = std::vector<std::string>;

class PollingHotplug : public testing::Test {
  protected:
    PollingHotplug() : app_(argc_, argv_) {}

    std::unique_ptr<PollingHotplugSource> MakeSource(std::chrono::milliseconds interval = 1h) {
        // The callback reads paths_ through this, so the source must not outlive the fixture. With
        // the default of one hour the timer stays out of the way and a test decides by check()
        // when a poll happens.
        return std::make_unique<PollingHotplugSource>([this] { return paths_; }, interval);
    }

    int argc_ = 1;
    char name_[8] = "test";
    char* argv_[1] = {name_};
    QCoreApplication app_;
    Paths paths_ = {"/dev/hidraw0", "/dev/hidraw1"};
};

TEST_F(PollingHotplug, ReportsEveryDifferenceOnceAndNothingElse) {
    auto source = MakeSource();
    QSignalSpy changes(source.get(), &HotplugSource::changed);

    struct Step {
        const char* what;
        Paths paths;
        int expectedChanges;
    };
    // Each list is compared with the one before it, not with the start. Going from hidraw0 and
    // hidraw2 to hidraw0 and hidraw3 keeps the size at 2, so comparing sizes would miss it; it
    // counts as one change, not two.
    const std::vector<Step> steps = {
        {"devices present at start", {"/dev/hidraw0", "/dev/hidraw1"}, 0},
        {"same devices listed in another order", {"/dev/hidraw1", "/dev/hidraw0"}, 0},
        {"an arrival", {"/dev/hidraw1", "/dev/hidraw0", "/dev/hidraw2"}, 1},
        {"nothing new since", {"/dev/hidraw0", "/dev/hidraw1", "/dev/hidraw2"}, 0},
        {"a removal", {"/dev/hidraw0", "/dev/hidraw2"}, 1},
        {"one gone and another come between two polls", {"/dev/hidraw0", "/dev/hidraw3"}, 1},
        {"all gone", {}, 1},
    };
    for (const Step& step : steps) {
        paths_ = step.paths;
        changes.clear();
        source->check();
        EXPECT_EQ(changes.count(), step.expectedChanges) << step.what;
    }
}

TEST_F(PollingHotplug, StaleHandleIsReportedOnceWithTheNextPoll) {
    // A processor replugged within one interval comes back at the same path; only its old
    // handle's failing reads tell.
    auto source = MakeSource();
    QSignalSpy changes(source.get(), &HotplugSource::changed);
    // The path list stays as it was, so the signal below can come only from this mark. The second
    // check() shows that one poll uses the mark up.
    source->markStale();
    EXPECT_EQ(changes.count(), 0) << "reported only by the poll, not at once";
    source->check();
    EXPECT_EQ(changes.count(), 1);
    source->check();
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(PollingHotplug, TimerPollsOnItsOwn) {
    auto source = MakeSource(10ms);
    QSignalSpy changes(source.get(), &HotplugSource::changed);
    // Added after the source was made, so that it differs from the paths known at the start.
    paths_.push_back("/dev/hidraw5");
    EXPECT_TRUE(changes.wait(5000));
    EXPECT_EQ(changes.count(), 1);
}

struct OpenErrorCase {
    const char* what;
    std::string platformError;
    OpenProbe probe;
    std::vector<std::string> mustSay;
    std::vector<std::string> mustNotSay;
};

TEST(OpenFailureText, NamesTheDeviceAndTheFix) {
    const std::string path = "/dev/hidraw7";
    const std::string rule{kUdevRuleFileName};
    // Group advice needs both access and a group other than root: plugdev with true gets usermod,
    // while input with false and root with true do not.
    const std::vector<OpenErrorCase> cases = {
        {"node of root only: the rule and a replug, no group advice",
         "Failed to open a device with path '/dev/hidraw7': Permission denied",
         {true, "root", false},
         {path, "permission denied", rule, "udevadm control --reload", "replug"},
         {"usermod"}},
        {"node of a group with access: the group is the other way",
         "",
         {true, "plugdev", true},
         {path, rule, "replug", "group \"plugdev\"", "usermod -aG plugdev"},
         {}},
        {"a group without write access is no help",
         "",
         {true, "input", false},
         {path, rule},
         {"usermod"}},
        {"root's group is never advised even with access",
         "",
         {true, "root", true},
         {path, rule},
         {"usermod"}},
        {"other errors are passed on",
         "Failed to open a device with path '/dev/hidraw7': No such file or directory",
         {false, "root", false},
         {path, "No such file or directory."},
         {rule}},
        {"no error text at all", "", {}, {path, "unknown error"}, {rule}},
    };
    for (const auto& c : cases) {
        const std::string text = DescribeOpenFailure(path, c.platformError, c.probe);
        // The match is case-sensitive: the first case looks for "permission denied" although the
        // platform text begins with a capital.
        for (const auto& s : c.mustSay) EXPECT_THAT(text, HasSubstr(s)) << c.what;
        for (const auto& s : c.mustNotSay) EXPECT_THAT(text, Not(HasSubstr(s))) << c.what;
        EXPECT_EQ(text.find('\n'), std::string::npos) << c.what << ": one line";
    }
}

#if defined(__linux__)
// Derives from the polling fixture for its QCoreApplication, under a suite name of its own.
class RealBus : public PollingHotplug {};

TEST_F(RealBus, OpenRefusesPathsThatAreNoHidDeviceAndSaysWhich) {
    HidapiBus bus;
    const std::vector<std::string> paths = {"/dev/null", "/etc/hostname", "/dev/hidraw", "",
                                            "/dev/hidraw9x"};
    for (const auto& path : paths) {
        EXPECT_EQ(bus.open({path, 0x0483, 0x0185, {}}), nullptr) << path;
        // The words around the path pin it exactly: "at /dev/hidraw but" is not found in a message
        // about /dev/hidraw9x.
        EXPECT_THAT(bus.openError(), HasSubstr("at " + path + " but")) << path;
    }
}

TEST_F(RealBus, OpenOfAnAbsentNodeGivesThePlatformReason) {
    HidapiBus bus;
    // Relies on the machine having no such node. The path has the form of a real one, so the
    // reason comes from the system.
    EXPECT_EQ(bus.open({"/dev/hidraw250", 0x0483, 0x0185, {}}), nullptr);
    EXPECT_THAT(bus.openError(), HasSubstr("/dev/hidraw250"));
    EXPECT_THAT(bus.openError(), HasSubstr("No such file"));
}
#endif  // __linux__

}  // namespace
}  // namespace kdsp
