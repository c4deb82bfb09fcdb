// libFuzzer target for the INI reader behind the configuration and the group files: any
// text reads back byte for byte, and writing one key changes that key alone.
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/group_file.h"
#include "files/ini_file.h"

namespace {

// The first input byte picks the key written, so the fuzzer reaches both the group keys and
// keys of its own text.
std::string KeyFor(uint8_t selector) {
    return selector % 2 == 0 ? kdsp::GroupKey(selector / 2 % kdsp::kGroupEntryCount) : "Logo";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string key = KeyFor(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    kdsp::IniFile ini = kdsp::IniFile::FromText(text);
    if (ini.Text() != text) std::abort();

    // What the group reader takes from the file.
    for (int i = 0; i < kdsp::kGroupEntryCount; ++i) {
        (void)ini.Value(kdsp::kGroupSection, kdsp::GroupKey(i), {});
        (void)ini.IntValue(kdsp::kGroupSection, kdsp::GroupKey(i), 0);
    }

    const auto other = ini.Value("Other", "Entry");
    if (!ini.SetValue(kdsp::kGroupSection, key, "written.aex")) std::abort();
    if (ini.Value(kdsp::kGroupSection, key) != "written.aex") std::abort();
    if (ini.Value("Other", "Entry") != other) std::abort();

    // The rewritten text reads back to the same document.
    const std::string rewritten = ini.Text();
    if (kdsp::IniFile::FromText(rewritten).Text() != rewritten) std::abort();
    return 0;
}
