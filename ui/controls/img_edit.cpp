#include "ui/controls/img_edit.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/controls/control_input.h"
#include "ui/controls/paint_picture.h"

namespace kdsp {

namespace {

bool IsEntryCharacter(char ch) {
    return (ch >= '0' && ch <= '9') || ch == '-' || ch == '.' || ch == ',';
}

// A handler may have filled the whole buffer; the last byte always stays the terminator so
// the field never shows more than 9 characters and never reads past its buffer.
void Terminate(EditText& text) {
    text.back() = '\0';
}

}  // namespace

void CImgEdit::Paint(QPainter& surface) const {
    DrawPictureInto(surface, state ? pictureOn : pictureOff, QRect(x, y, w, h));
    const std::string_view shown = Text();
    if (shown.empty()) return;
    surface.save();
    if (font) surface.setFont(*font);
    surface.setPen(Qt::white);
    if (font) {
        const Layout& laid = LaidOut(shown);
        surface.drawStaticText(QPointF(x + kEditTextIndent, y + laid.top), laid.text);
    } else {
        const QFontMetricsF metrics(surface.font());
        surface.drawText(
            QPointF(x + kEditTextIndent, y + std::round((h + metrics.capHeight()) / 2.0)),
            QString::fromLatin1(shown.data(), static_cast<qsizetype>(shown.size())));
    }
    surface.restore();
}

// Values are digits, signs and capital letters: centring the capital height (not the line
// box, whose descent would lift them) puts them in the middle of the field. Not clipped, so
// a text wider than the field still shows whole.
const CImgEdit::Layout& CImgEdit::LaidOut(std::string_view shown) const {
    Layout& l = layout_;
    const bool sameText =
        std::string_view(l.shown.data(), ::strnlen(l.shown.data(), l.shown.size())) == shown;
    if (l.valid && l.font == font && sameText) return l;
    const QFontMetricsF metrics(*font);
    const qreal baseline = std::round((h + metrics.capHeight()) / 2.0);
    l.top = baseline - metrics.ascent();
    l.font = font;
    l.shown = text;
    l.text.setText(QString::fromLatin1(shown.data(), static_cast<qsizetype>(shown.size())));
    l.text.setTextFormat(Qt::PlainText);
    l.text.setPerformanceHint(QStaticText::AggressiveCaching);
    l.text.prepare(QTransform(), *font);
    l.valid = true;
    return l;
}

bool CImgEdit::MouseDown(int px, int py) {
    if (Contains(px, py)) {
        state = true;
        cursor = -1;
        return true;
    }
    state = false;
    Commit();
    return false;
}

void CImgEdit::KeyPress(char ch) {
    if (readOnly || !state) return;
    // The cursor is a public field; whatever a page left in it, it indexes the buffer.
    cursor = std::clamp(cursor, -1, kEditMaxChars - 1);
    if (ch == kCharBackspace) {
        if (cursor >= 0) {
            text[static_cast<std::size_t>(cursor)] = '\0';
            --cursor;
        } else {
            text.fill('\0');
        }
        dirty = true;
    }
    if (ch == kCharEnter) Commit();
    const int most = std::min(maxLength, kEditMaxChars);
    if (cursor > most - 2) return;  // already holds `most` characters
    if (!IsEntryCharacter(ch)) return;
    if (cursor == -1) text.fill('\0');
    ++cursor;
    text[static_cast<std::size_t>(cursor)] = ch;
    dirty = true;
}

void CImgEdit::SetText(std::string_view newText) {
    text.fill('\0');
    const std::size_t n = std::min(newText.size(), static_cast<std::size_t>(kEditMaxChars));
    std::copy_n(newText.begin(), n, text.begin());
}

std::string_view CImgEdit::Text() const {
    return std::string_view(text.data(), ::strnlen(text.data(), text.size()));
}

void CImgEdit::Commit() {
    if (dirty && fieldCommit && fieldUser) {
        fieldCommit(*this, fieldUser, text);
        Terminate(text);
        dirty = false;
    }
    if (dirty && ownerCommit && owner) {
        ownerCommit(owner, text);
        Terminate(text);
        dirty = false;
    }
}

}  // namespace kdsp
