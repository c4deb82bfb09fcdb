// Plain windows that take the place of the editor's pages in a build without the page
// libraries: the background picture, a click closes a module page. They keep the start-up,
// the window order and the modal display testable on their own.
#pragma once

#include <QWidget>
#include <memory>

#include "app/editor_context.h"

namespace kdsp {

std::unique_ptr<QWidget> MakeStandInMainWindow(EditorContext& context);
std::unique_ptr<QWidget> MakeStandInPage(EditorContext& context, Form form);
// Shows the window modally and returns when it is hidden again.
void ShowStandInModal(QWidget& window);

}  // namespace kdsp
