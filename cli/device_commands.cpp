/*
 * Turns slot words into slot numbers and back, and registers the device commands on the
 * application. ParseSlot, SlotWords and SlotName share one table, so a name added to it is parsed,
 * completed and printed alike. Volume overrides work in two stages: AddTo binds the options while
 * the command line is set up, and ApplyTo copies the given values into a session once the command
 * runs.
 */
#include "cli/device_commands.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "cli/device_session.h"
#include "protocol/command_codes.h"

namespace kdsp::cli {
namespace {

struct NamedSlot {
    std::string_view name;
    uint8_t slot;
};

// Names must be lowercase here, because ParseSlot lowers the argument before it compares.
constexpr std::array<NamedSlot, 5> kNamedSlots = {{
    {"startup", kSlotStartUp},
    {"karaoke", kSlotKaraoke},
    {"disco", kSlotDisco},
    {"factory", kSlotFactory},
    {"current", kSlotCurrent},
}};

std::string Lowercase(std::string_view text) {
    std::string lower(text);
    // Taking unsigned char keeps bytes above 127 from reaching std::tolower as negative values,
    // which is undefined behaviour.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

std::optional<uint8_t> ParseSlot(std::string_view text) {
    const std::string lower = Lowercase(text);
    for (const NamedSlot& named : kNamedSlots) {
        if (lower == named.name) return named.slot;
    }
    unsigned number = 0;
    // The whole text must be digits: "3x" stops before the end and an empty text sets ec, so both
    // give nullopt, while "03" is taken as 3.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec != std::errc{} || end != text.data() + text.size() || number >= kSlotCount) {
        return std::nullopt;
    }
    return static_cast<uint8_t>(number);
}

std::vector<std::string> SlotWords() {
    std::vector<std::string> words;
    for (unsigned slot = 0; slot < kSlotCount; ++slot) words.push_back(std::to_string(slot));
    for (const NamedSlot& named : kNamedSlots) words.emplace_back(named.name);
    return words;
}

std::string SlotName(uint8_t slot) {
    std::string name = "slot " + std::to_string(slot);
    for (const NamedSlot& named : kNamedSlots) {
        if (named.slot == slot) return name + " (" + std::string(named.name) + ")";
    }
    return name;
}

void VolumeOverrides::AddTo(CLI::App& command) {
    const auto range = CLI::Range(0, static_cast<int>(kMaxVolumeLimit));
    command.add_option("--music-max", music, "MusicMaxVol sent with the write (0 to 60)")
        ->check(range);
    command.add_option("--mic-max", mic, "MicMaxVol sent with the write (0 to 60)")->check(range);
}

// Call this after Connect, whose greeting takes the volumes the device reports and would replace
// these. The range check in AddTo keeps the values within uint8_t.
void VolumeOverrides::ApplyTo(DeviceSession& session) const {
    if (music) session.maxVolumes().MusicMaxVol = static_cast<uint8_t>(*music);
    if (mic) session.maxVolumes().MicMaxVol = static_cast<uint8_t>(*mic);
}

// The commands' callbacks keep a reference to options, so it must outlive the parse.
void addDeviceCommands(CLI::App& app, GlobalOptions& options) {
    AddDevicesCommand(app, options);
    AddReadCommand(app, options);
    AddWriteCommand(app, options);
    AddReadAllCommand(app, options);
    AddWriteAllCommand(app, options);
#ifdef KDSP_WITH_REMOTE
    AddServeCommand(app, options);
#endif
}

}  // namespace kdsp::cli
