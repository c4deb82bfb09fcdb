// Linux: hidraw device nodes, their report descriptors in sysfs, and their permissions.
#if defined(__linux__)

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string_view>

#include "device/hidapi_platform.h"

namespace kdsp::hid_platform {
namespace {

constexpr std::string_view kDevPrefix = "/dev/";
constexpr std::string_view kHidrawName = "hidraw";
constexpr std::string_view kSysfsClass = "/sys/class/hidraw/";
constexpr std::string_view kDescriptorFile = "/device/report_descriptor";
// The kernel's limit for a report descriptor (HID_MAX_DESCRIPTOR_SIZE).
constexpr std::size_t kMaxDescriptorSize = 4096;

// "hidraw3" for "/dev/hidraw3"; empty for anything else.
std::string NodeName(const std::string& path) {
    const std::string_view p{path};
    if (!p.starts_with(kDevPrefix)) return {};
    const std::string_view name = p.substr(kDevPrefix.size());
    // The bare "/dev/hidraw" has no number and is refused; the digit check below also keeps
    // slashes out of the sysfs path built from this name.
    if (!name.starts_with(kHidrawName) || name.size() == kHidrawName.size()) return {};
    for (char c : name.substr(kHidrawName.size())) {
        if (c < '0' || c > '9') return {};
    }
    return std::string{name};
}

std::string GroupName(gid_t gid) {
    // getgrgid_r puts the entry's strings into this buffer, so the name is copied out before it
    // goes. A gid without an entry returns 0 with found null, hence both checks.
    std::vector<char> buffer(4096);
    group entry{};
    group* found = nullptr;
    if (getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return {};
    }
    return found->gr_name;
}

}  // namespace

bool IsDevicePath(const std::string& path) {
    return !NodeName(path).empty();
}

std::optional<std::vector<uint8_t>> ReadReportDescriptor(const std::string& path) {
    const std::string name = NodeName(path);
    if (name.empty()) return std::nullopt;
    std::ifstream in(std::string{kSysfsClass} + name + std::string{kDescriptorFile},
                     std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes(kMaxDescriptorSize);
    // Asks for the largest size; a shorter descriptor sets the stream's fail bit, so the byte
    // count decides and not the stream state.
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const auto got = in.gcount();
    if (got <= 0) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(got));
    return bytes;
}

OpenProbe ProbeOpenFailure(const std::string& path) {
    OpenProbe probe;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return probe;
    // errno means something only after access has failed, which the order of the && ensures. A
    // node that stat cannot find has already returned with the probe's defaults.
    probe.permissionDenied = access(path.c_str(), R_OK | W_OK) != 0 && errno == EACCES;
    probe.nodeGroup = GroupName(info.st_gid);
    // Reading and writing take both bits: mode 0660 passes, 0640 does not. This describes the
    // node, not whether the user is in the group.
    probe.groupMayOpen = (info.st_mode & S_IRGRP) != 0 && (info.st_mode & S_IWGRP) != 0;
    return probe;
}

}  // namespace kdsp::hid_platform

#endif  // __linux__
