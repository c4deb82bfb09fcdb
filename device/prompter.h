#pragma once
// Message boxes and Yes/No questions, behind a seam: the editor shows Qt message boxes, the
// command-line tool prints to stderr, tests record and answer.

#include <string_view>

namespace kdsp {

class Prompter {
public:
    virtual ~Prompter() = default;
    // A message box with one OK button; returns when the user has closed it.
    virtual void showMessage(std::string_view text) = 0;
    // A Yes/No box with the given caption; true for Yes.
    virtual bool askYesNo(std::string_view caption, std::string_view text) = 0;
};

}  // namespace kdsp
