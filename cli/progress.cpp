/*
 * Writes progress to a stream with at most one line that is rewritten in place. Start draws that
 * line and keeps its width in shown_; Done wipes it before printing a line that stays, and the
 * destructor wipes what is left.
 */
#include "cli/progress.h"

#include <unistd.h>

#include <cstdio>

namespace kdsp::cli {

Progress::Mode Progress::ModeFor(bool quiet, bool terminal) {
    if (quiet) return Mode::Quiet;
    return terminal ? Mode::Terminal : Mode::Lines;
}

bool Progress::StandardOutputIsTerminal() {
    return isatty(fileno(stdout)) == 1;
}

Progress::Progress(std::ostream& out, Mode mode, int total)
    : out_(out), mode_(mode), total_(total) {}

Progress::~Progress() {
    Clear();
    out_.flush();
}

void Progress::Start(int n, std::string_view what) {
    if (mode_ != Mode::Terminal) return;
    const std::string line =
        "slot " + std::to_string(n) + " of " + std::to_string(total_) + ": " + std::string(what);
    // Blanks cover what is left of a longer line before.
    const std::size_t cover = shown_ > line.size() ? shown_ - line.size() : 0;
    out_ << '\r' << line << std::string(cover, ' ') << std::flush;
    // The blanks count too: after 30 columns, a line of 22 gets 8 blanks and the width stays 30
    // until Clear.
    shown_ = line.size() + cover;
}

void Progress::Done(std::string_view line) {
    if (mode_ == Mode::Quiet) return;
    Clear();
    out_ << line << '\n' << std::flush;
}

void Progress::Clear() {
    // In the modes that draw no line in place, this keeps carriage returns out of piped output.
    if (shown_ == 0) return;
    out_ << '\r' << std::string(shown_, ' ') << '\r';
    shown_ = 0;
}

}  // namespace kdsp::cli
