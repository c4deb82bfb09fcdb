/*
 * Turns a raw HID report descriptor into the byte length of the longest input, output and feature
 * report. Walker cuts the bytes into items; ParseReportDescriptor keeps the current global
 * settings and, at each Input, Output or Feature item, adds that item's bits to the total for its
 * report id. The totals become lengths only after the walk ends cleanly, so a descriptor that
 * breaks off midway gives nullopt, not partial lengths.
 */
#include "device/hid_report_descriptor.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace kdsp {
namespace {

// Item prefix: bits 0-1 data size (3 means 4 bytes), bits 2-3 type, bits 4-7 tag.
constexpr uint8_t kLongItemPrefix = 0xFE;
constexpr int kTypeMain = 0;
constexpr int kTypeGlobal = 1;

enum MainTag : uint8_t { kInput = 0x8, kOutput = 0x9, kFeature = 0xB };
enum GlobalTag : uint8_t {
    kReportSize = 0x7,
    kReportId = 0x8,
    kReportCount = 0x9,
    kPush = 0xA,
    kPop = 0xB
};

// Anything beyond these is a broken descriptor, not a device: the kernel caps descriptors
// at 4 KiB and reports are far below these limits.
constexpr uint64_t kMaxReportBits = 1u << 24;
// Bounds the memory a descriptor made of Push items can claim.
constexpr std::size_t kMaxPushDepth = 64;

struct GlobalState {
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint8_t reportId = 0;
};

struct Item {
    int type;
    uint8_t tag;
    uint32_t data;
};

// Bits per report id, one table per report kind.
using BitsById = std::map<uint8_t, uint64_t>;

// Rounds up to whole bytes: 512 bits give 64 + 1 = 65, and 9 bits give 2 + 1 = 3. A kind whose
// reports carry no bits gives 0, without the id byte.
int LongestReport(const BitsById& bits) {
    uint64_t longest = 0;
    for (const auto& [id, count] : bits) longest = std::max(longest, count);
    if (longest == 0) return 0;
    return static_cast<int>((longest + 7) / 8) + 1;  // + the report-id byte
}

class Walker {
  public:
    explicit Walker(std::span<const uint8_t> d) : d_(d) {}

    // False at the end of the descriptor and at a cut-off item; failed() tells them apart.
    bool next(Item& item) {
        while (pos_ < d_.size()) {
            const uint8_t prefix = d_[pos_];
            if (prefix == kLongItemPrefix) {
                if (pos_ + 3 > d_.size()) return fail();  // prefix, data size, tag
                const std::size_t size = d_[pos_ + 1];
                if (pos_ + 3 + size > d_.size()) return fail();
                pos_ += 3 + size;  // long items carry nothing about report sizes
                continue;
            }
            static constexpr std::array<std::size_t, 4> kDataSizes{0, 1, 2, 4};
            const std::size_t size = kDataSizes[prefix & 0x3];
            if (pos_ + 1 + size > d_.size()) return fail();
            uint32_t data = 0;
            // Item data is little-endian: the bytes 00 02 give 0x0200, or 512. An item without
            // data leaves 0.
            for (std::size_t i = 0; i < size; ++i) data |= uint32_t{d_[pos_ + 1 + i]} << (8 * i);
            // For example, prefix 0x75 splits into size code 1 (one data byte), type 1 (global)
            // and tag 7, which is kReportSize.
            item = Item{(prefix >> 2) & 0x3, static_cast<uint8_t>(prefix >> 4), data};
            pos_ += 1 + size;
            return true;
        }
        return false;
    }
    bool failed() const { return failed_; }

  private:
    bool fail() {
        failed_ = true;
        return false;
    }
    std::span<const uint8_t> d_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

}  // namespace

std::optional<HidReportLengths> ParseReportDescriptor(std::span<const uint8_t> descriptor) {
    GlobalState state;
    std::vector<GlobalState> stack;
    BitsById input, output, feature;
    bool usesReportIds = false;

    Walker walker(descriptor);
    Item item{};
    while (walker.next(item)) {
        if (item.type == kTypeGlobal) {
            switch (item.tag) {
                case kReportSize:
                    state.reportSize = item.data;
                    break;
                case kReportCount:
                    state.reportCount = item.data;
                    break;
                case kReportId:
                    // Id 0 is reserved in HID, and here it keys the reports of a device that
                    // declares no ids.
                    if (item.data == 0 || item.data > 0xFF) return std::nullopt;
                    state.reportId = static_cast<uint8_t>(item.data);
                    usesReportIds = true;
                    break;
                case kPush:
                    if (stack.size() == kMaxPushDepth) return std::nullopt;
                    stack.push_back(state);
                    break;
                case kPop:
                    if (stack.empty()) return std::nullopt;
                    // Brings back size, count and report id together, so later main items count
                    // towards the id in force at the Push.
                    state = stack.back();
                    stack.pop_back();
                    break;
                default:
                    break;
            }
            continue;
        }
        if (item.type != kTypeMain) continue;
        BitsById* table = item.tag == kInput     ? &input
                          : item.tag == kOutput  ? &output
                          : item.tag == kFeature ? &feature
                                                 : nullptr;
        if (table == nullptr) continue;
        // Widened before multiplying, since two 32-bit values can overflow a 32-bit product and
        // slip under the limit below.
        const uint64_t bits = uint64_t{state.reportSize} * state.reportCount;
        // A report is usually built from several main items, so their bits add up under one id;
        // the first one starts from 0.
        uint64_t& total = (*table)[state.reportId];
        // Checking the running total too keeps many small items from passing the limit together,
        // and keeps the later cast to int in range.
        if (bits > kMaxReportBits || total + bits > kMaxReportBits) return std::nullopt;
        total += bits;
    }
    // next() returns false at a clean end as well as at a cut-off item, so the loop alone cannot
    // tell whether the totals are complete.
    if (walker.failed()) return std::nullopt;
    return HidReportLengths{LongestReport(input), LongestReport(output), LongestReport(feature),
                            usesReportIds};
}

}  // namespace kdsp
