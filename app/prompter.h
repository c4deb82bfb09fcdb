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
    // A Yes/No/Cancel box; the programs without a Cancel answer ask Yes/No.
    enum class Answer { Yes, No, Cancel };
    virtual Answer askYesNoCancel(std::string_view caption, std::string_view text) {
        return askYesNo(caption, text) ? Answer::Yes : Answer::No;
    }
    // A report to act on, with Apply and Cancel buttons (the fit report before an EQ import);
    // true for Apply. The programs without such a box ask Yes/No.
    virtual bool askApply(std::string_view caption, std::string_view text) {
        return askYesNo(caption, text);
    }
};

}  // namespace kdsp
