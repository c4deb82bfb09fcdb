#include "ui/pages/editor_page_shared.h"

#include "app/editor_context.h"
#include "ui/pages/page_editing.h"
#include "ui/skin/skin_pictures.h"

namespace kdsp {

void ShareEditor(PageShared& shared, EditorContext& context, SharedFonts& fonts) {
    fonts = SharedFonts{context.valueFont(), context.smallFont()};
    shared.editor = &context;
    // The pictures are looked up at paint time: start-up may load them after a page exists.
    shared.picture = [&context](int number) -> const QImage* {
        const SkinPictures* pictures = context.pictures();
        return pictures ? pictures->picture(number) : nullptr;
    };
    shared.pictureSize = [&context](int number) {
        const SkinPictures* pictures = context.pictures();
        return pictures ? pictures->size(number) : QSize();
    };
    shared.fonts = &fonts;
    shared.logo = context.logo();
    shared.linkState = [&context] { return context.device().linkState(); };
    BindEditing(shared, context);
}

}  // namespace kdsp
