#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cli/assignment.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/preset_io.h"

namespace kdsp::cli {

namespace {

struct SetArgs {
    std::string file;
    std::vector<std::string> assignments;
};

// The Echo page stores each delay with its second side's copy and keeps their difference
// (the L-R control) when the delay moves. An edit of the delay alone does the same; an edit
// that names the copy too takes both as given.
struct DelayPair {
    std::string_view value;
    std::string_view second;
};
constexpr DelayPair kDelayPairs[] = {
    {"EchoDelay", "EchoDelayB"},
    {"EchoPreDelay", "EchoPreDelayB"},
};

void KeepPairDifferences(const ParameterImage& before, ParameterImage& after,
                         const std::set<const catalog::Field*>& assigned) {
    for (const DelayPair& pair : kDelayPairs) {
        const catalog::Field* value = catalog::Find(pair.value);
        const catalog::Field* second = catalog::Find(pair.second);
        if (!assigned.contains(value) || assigned.contains(second)) continue;
        const int64_t difference = catalog::Read(before, *value) - catalog::Read(before, *second);
        const int64_t moved = catalog::Read(after, *value) - difference;
        catalog::Write(after, *second, std::clamp(moved, second->min, second->max));
    }
}

void RunSet(const SetArgs& args) {
    const FileLock lock = LockForUpdate(args.file);
    PresetFile preset = LoadPreset(args.file);
    // Each value is read against the edits before it: a band's new type limits its frequency.
    const ParameterImage before = preset.image;
    std::set<const catalog::Field*> assigned;
    std::vector<std::string> notes;
    for (const std::string& text : args.assignments) {
        const Assignment edit = ParseAssignment(text, preset.image, args.file);
        Apply(preset.image, edit);
        assigned.insert(edit.field);
        if (!edit.note.empty()) notes.push_back(edit.note);
    }
    KeepPairDifferences(before, preset.image, assigned);
    SavePreset(args.file, preset);
    for (const std::string& note : notes) Warn(args.file + ": " + note);
}

}  // namespace

void AddSetCommand(CLI::App& app) {
    auto args = std::make_shared<SetArgs>();
    CLI::App* cmd = app.add_subcommand(
        "set",
        "Change fields of a preset file: NAME=VALUE ... A whole number is the stored value; "
        "other values are read as show prints them, or in the field's unit: -5.5dB, 1kHz, "
        "1K00, 0.5oct, 25ms, OPT, low-shelf, 24dB (a frequency goes to the nearest step)");
    cmd->add_option("FILE", args->file,
                    "Preset file (*.aex) to change in place; - reads standard input and writes the "
                    "changed preset to standard output")
        ->required();
    cmd->add_option("ASSIGNMENTS", args->assignments,
                    "NAME=VALUE, e.g. EchoDelay=250 MicEq[2].Gain=-5.5dB SubLpf.Slope=24dB")
        ->required();
    cmd->callback([args] { RunSet(*args); });
}

}  // namespace kdsp::cli
