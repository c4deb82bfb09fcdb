// One processor of several, chosen by its path: the link over the selected bus connects to
// that one only, follows its arrivals and removals, and a link to the device file selects
// the device it leads to.
#include "device/selected_bus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "device/device_link.h"
#include "link_test_support.h"

namespace kdsp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Selected {
    explicit Selected(const std::string& path) {
        test::App();
        auto owned = std::make_unique<test::ScriptedBus>();
        scripted = owned.get();
        scripted->devices = {{"scripted:a", 0x0483, 0x0185, "processor"},
                             {"scripted:mouse", 0x046D, 0xC077, "mouse"},
                             {"scripted:b", 0x0483, 0x0185, "processor"}};
        bus = std::make_unique<SelectedDeviceBus>(std::move(owned), path);
        link = std::make_unique<DeviceLink>(*bus, live, volumes, notices);
        link->SetTransferGateOpen(true);
    }
    ParameterImage live = DefaultImage();
    MaxVolumes volumes;
    test::RecordedNotices notices;
    test::ScriptedBus* scripted = nullptr;  // owned by bus
    std::unique_ptr<SelectedDeviceBus> bus;
    std::unique_ptr<DeviceLink> link;
};

TEST(SelectedDeviceBus, TheNamedProcessorIsCurrentNotTheLastOne) {
    Selected selected("scripted:a");
    selected.link->OnDeviceChange();
    EXPECT_TRUE(selected.link->IsConnected());
    EXPECT_THAT(selected.scripted->opened, ElementsAre("scripted:a"));

    // Its removal reaches the link through the selected bus; the other processor stays unused.
    selected.scripted->devices.erase(selected.scripted->devices.begin());
    selected.scripted->Change();
    EXPECT_FALSE(selected.link->IsConnected());
    EXPECT_THAT(selected.scripted->opened, ElementsAre("scripted:a"));
}

TEST(SelectedDeviceBus, APathThatNamesNoDeviceSelectsNothing) {
    Selected selected("scripted:c");
    EXPECT_THAT(selected.bus->enumerate(), IsEmpty());
    selected.link->OnDeviceChange();
    EXPECT_FALSE(selected.link->IsConnected());
    EXPECT_THAT(selected.scripted->opened, IsEmpty());
}

TEST(SelectedDeviceBus, ALinkSelectsTheDeviceItLeadsTo) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "kdsp-selected-bus-test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "hidraw7").put('\0');
    fs::create_symlink(dir / "hidraw7", dir / "kdsp-processor");
    {
        Selected selected((dir / "kdsp-processor").string());
        const std::string device = fs::canonical(dir / "hidraw7").string();
        selected.scripted->devices.push_back({device, 0x0483, 0x0185, "processor"});
        selected.link->OnDeviceChange();
        EXPECT_THAT(selected.scripted->opened, ElementsAre(device));
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kdsp
