// The one set-up of the bus and trace both programs run: which input is blamed when one is
// bad, and that a bad trace file leaves the simulated processor's state file alone.
#include "device/bus_setup.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <optional>
#include <string>

#include "device/sim_faults.h"

namespace kdsp {
namespace {

struct ScopedFaults {
    explicit ScopedFaults(const std::optional<std::string>& text) {
        if (text) setenv(kSimFaultsVariable, text->c_str(), 1);
    }
    ~ScopedFaults() { unsetenv(kSimFaultsVariable); }
};

struct SetupCase {
    const char* name;
    std::optional<std::string> faults;
    const char* stateFile;  // relative to the test folder; "" for none
    const char* traceFile;  // relative to the test folder; "" for none
    BusSetupError error;
};

class BusSetupTest : public ::testing::TestWithParam<SetupCase> {};

TEST_P(BusSetupTest, BlamesTheBadInputOrGivesABus) {
    const SetupCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto inDir = [&](const char* name) {
        return *name ? (dir.path() + "/" + name).toStdString() : std::string();
    };
    {
        QFile bogus(dir.path() + "/bogus.json");
        ASSERT_TRUE(bogus.open(QIODevice::WriteOnly));
        bogus.write("not a state file");
    }
    ScopedFaults faults(c.faults);
    const BusSetup setup = SetUpBus({true, inDir(c.stateFile), inDir(c.traceFile), {}});
    EXPECT_EQ(setup.error, c.error);
    EXPECT_EQ(setup.ok(), setup.bus != nullptr);
    if (c.error == BusSetupError::None && *c.traceFile) {
        EXPECT_NE(setup.trace, nullptr);
    }
    if (c.error == BusSetupError::Faults || c.error == BusSetupError::StateFile) {
        EXPECT_FALSE(setup.detail.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BusSetupTest,
    ::testing::Values(
        SetupCase{"Plain", std::nullopt, "", "", BusSetupError::None},
        SetupCase{"TraceAndNewState", std::nullopt, "new.json", "trace.txt", BusSetupError::None},
        SetupCase{"UnknownFault", std::string("no_such_fault=1"), "", "", BusSetupError::Faults},
        SetupCase{"BadStateFile", std::nullopt, "bogus.json", "", BusSetupError::StateFile},
        SetupCase{"TraceInMissingFolder", std::nullopt, "", "missing/trace.txt",
                  BusSetupError::TraceFile},
        // Both bad: the trace is looked at first, before the state file is loaded.
        SetupCase{"TraceBeforeState", std::nullopt, "bogus.json", "missing/trace.txt",
                  BusSetupError::TraceFile}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BusSetup, ABadTraceFileLeavesTheStateFileAsItWas) {
    QTemporaryDir dir;
    const QString state = dir.path() + "/state.json";
    ASSERT_TRUE(SetUpBus({true, state.toStdString(), "", {}}).ok());  // saves a fresh state
    QFile file(state);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("\n\n");  // a save would rewrite the file without these
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    const BusSetup setup =
        SetUpBus({true, state.toStdString(), (dir.path() + "/no/trace").toStdString(), {}});
    EXPECT_EQ(setup.error, BusSetupError::TraceFile);
    EXPECT_EQ(setup.bus, nullptr);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

}  // namespace
}  // namespace kdsp
