// How read-all and write-all tell how far they are. On a terminal one line, rewritten in
// place, names the slot under way ("slot 3 of 9: reading slot 2"), and the lines of what was
// done stay above it; piped, only the lines of what was done; with -q, nothing.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace kdsp::cli {

class Progress {
  public:
    enum class Mode { Quiet, Lines, Terminal };
    // The mode for the options and for whether the output is a terminal.
    static Mode ModeFor(bool quiet, bool terminal);
    // Whether standard output is a terminal.
    static bool StandardOutputIsTerminal();

    Progress(std::ostream& out, Mode mode, int total);
    ~Progress();  // takes the line in place away
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Step n (from 1) of the total begins.
    void Start(int n, std::string_view what);
    // A line that stays: what a step did.
    void Done(std::string_view line);

  private:
    void Clear();

    std::ostream& out_;
    Mode mode_;
    int total_;
    std::size_t shown_ = 0;  // width of the line in place
};

}  // namespace kdsp::cli
