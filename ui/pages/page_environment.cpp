#include "ui/pages/page_environment.h"

#include "app/editor_context.h"
#include "ui/pages/page_editing.h"
#include "ui/skin/skin_pictures.h"

namespace kdsp {

PageEnvironment::PageEnvironment(EditorContext& context)
    : context_(context), fonts_{context.valueFont(), context.smallFont()} {
    // The pictures are looked up at paint time: start-up may load them after a page exists.
    shared_.picture = [&context](int number) -> const QImage* {
        const SkinPictures* pictures = context.pictures();
        return pictures ? pictures->picture(number) : nullptr;
    };
    shared_.pictureSize = [&context](int number) {
        const SkinPictures* pictures = context.pictures();
        return pictures ? pictures->size(number) : QSize();
    };
    shared_.fonts = &fonts_;
    shared_.logo = context.logo();
    shared_.linkState = [&context] { return context.device().linkState(); };
    BindEditing(shared_, context);
}

}  // namespace kdsp
