// CImgEdit: a small picture-backed text field that shows a value and lets the user type a
// new one. The field never checks the text; its commit handlers parse it and may rewrite it.
#pragma once

#include <QStaticText>
#include <string_view>

#include "ui/controls/control_callbacks.h"
#include "ui/controls/img_but.h"

class QFont;

namespace kdsp {

// Pixels between a field's left edge and its text.
inline constexpr int kEditTextIndent = 3;

// Uses of the CImgBut fields: state = selected (pictureOn is the selected background,
// pictureOff the normal one); action stays empty.
class CImgEdit : public CImgBut {
  public:
    const QFont* font = nullptr;  // the shared value font
    int maxLength = 2;            // most characters the user may type (never above 9)
    EditText text{};              // NUL-terminated
    bool readOnly = false;
    // `changed` (from CImgBut) is raised by the commit handlers of stand-alone fields.
    // Commit runs the stand-alone field's own handler first (slot A: the main window's Max
    // Volume fields), then the owning control's (slot B: faders, knobs and bands).
    CommitCallback fieldCommit;  // slot A, called with (field, fieldUser, text)
    void* fieldUser = nullptr;
    void* owner = nullptr;            // the owning fader, knob or band control
    OwnerCommitCallback ownerCommit;  // slot B, called with (owner, text)
    bool dirty = false;               // edited since the last commit
    int cursor = -1;                  // index of the last typed character; -1 = none yet

    bool selected() const { return state; }

    // Background picture, then the text in opaque white, a few pixels in from the left
    // edge and centred from top to bottom.
    void Paint(QPainter& surface) const;
    // Inside: selected, typing starts afresh, true. Outside: deselected, pending typing
    // committed, false.
    bool MouseDown(int px, int py);
    // One typed character: digits, '-', '.', ',', Backspace (8) and Enter (13).
    void KeyPress(char ch);

    void SetText(std::string_view newText);
    std::string_view Text() const;
    // Runs slot A, then slot B if the text is still uncommitted.
    void Commit();

  private:
    // The text as last laid out, and where it sits in the field; laid out again only when
    // the text or the font changes.
    struct Layout {
        QStaticText text;
        EditText shown{};
        const QFont* font = nullptr;
        qreal top = 0;  // from the field's top edge
        bool valid = false;
    };
    const Layout& LaidOut(std::string_view shown) const;
    mutable Layout layout_;
};

}  // namespace kdsp
