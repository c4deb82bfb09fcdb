/*
 * Words each link notice with LinkMessage and shows it through the prompter.
 */
#include "app/link_prompts.h"

#include "app/link_messages.h"

namespace kdsp {

void PromptedNotices::notify(LinkNotice notice, std::string_view detail) {
    prompter_.showMessage(LinkMessage(notice, detail));
}

}  // namespace kdsp
