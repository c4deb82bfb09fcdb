/*
 * Runs a modal dialog and turns the button pressed into a CompareChoice; acting on the answer is
 * left to the caller. Without differences there is a message and only a Close button, so the
 * answer can then only be Close.
 */
#include "app/compare_view.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kdsp {

CompareChoice QtCompareView::show(const QStringList& lines) {
    QDialog dialog(parent_);
    dialog.setWindowTitle(QString::fromUtf8(kCompareCaption));
    auto* layout = new QVBoxLayout(&dialog);
    if (lines.isEmpty()) {
        layout->addWidget(new QLabel(QString::fromUtf8(kNoDifference), &dialog));
    } else {
        auto* list = new QListWidget(&dialog);
        list->addItems(lines);
        list->setMinimumWidth(520);
        layout->addWidget(list);
    }
    auto* buttons = new QDialogButtonBox(&dialog);
    // Stays as it is on Escape, Close or the window's own close button.
    CompareChoice choice = CompareChoice::Close;
    if (!lines.isEmpty()) {
        QPushButton* mine =
            buttons->addButton(QString::fromUtf8(kSendMine), QDialogButtonBox::AcceptRole);
        QPushButton* theirs =
            buttons->addButton(QString::fromUtf8(kTakeDevices), QDialogButtonBox::AcceptRole);
        // Both buttons have AcceptRole, and accepted does not tell which was clicked, so each
        // records its own choice. exec() returns only once the click has been delivered, with
        // choice set.
        QObject::connect(mine, &QPushButton::clicked, &dialog,
                         [&] { choice = CompareChoice::SendMine; });
        QObject::connect(theirs, &QPushButton::clicked, &dialog,
                         [&] { choice = CompareChoice::TakeDevices; });
    }
    buttons->addButton(QDialogButtonBox::Close);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.exec();
    return choice;
}

}  // namespace kdsp
