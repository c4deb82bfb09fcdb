/*
 * Asks and tells through modal Qt message boxes. Each method builds its box on the stack over the
 * current parent, blocks in exec() until the user answers, and turns the button into the caller's
 * answer.
 */
#include "app/message_box_prompter.h"

#include <QFontDatabase>
#include <QMessageBox>
#include <QString>

namespace kdsp {
namespace {

// A string_view need not end in a null character, so the length is passed along with the data.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void MessageBoxPrompter::showMessage(std::string_view text) {
    QMessageBox box(QMessageBox::NoIcon, Text(kMessageCaption), Text(text), QMessageBox::Ok,
                    parent_);
    // exec() runs its own event loop, so timers and signals are still delivered while the box is
    // open.
    box.exec();
}

bool MessageBoxPrompter::askYesNo(std::string_view caption, std::string_view text) {
    QMessageBox box(QMessageBox::Question, Text(caption), Text(text),
                    QMessageBox::Yes | QMessageBox::No, parent_);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

Prompter::Answer MessageBoxPrompter::askYesNoCancel(std::string_view caption,
                                                    std::string_view text) {
    QMessageBox box(QMessageBox::Question, Text(caption), Text(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent_);
    box.setDefaultButton(QMessageBox::Yes);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        // Any result but Yes or No, such as Escape, counts as Cancel, so dismissing the box
        // discards nothing.
        default:
            return Answer::Cancel;
    }
}

// The report's columns line up in a fixed-pitch font.
bool MessageBoxPrompter::askApply(std::string_view caption, std::string_view text) {
    QMessageBox box(QMessageBox::NoIcon, Text(caption), Text(text),
                    QMessageBox::Apply | QMessageBox::Cancel, parent_);
    // Plain text keeps the runs of spaces that align the columns; with automatic detection, text
    // that looks like markup would be laid out as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    box.setDefaultButton(QMessageBox::Apply);
    return box.exec() == QMessageBox::Apply;
}

}  // namespace kdsp
