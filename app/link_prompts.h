#pragma once
// The device link's notices shown through the message-box seam, in the texts of
// app/link_messages.h.

#include "app/prompter.h"
#include "device/link_notice.h"

namespace kdsp {

class PromptedNotices final : public LinkNotices {
  public:
    explicit PromptedNotices(Prompter& prompter) : prompter_(prompter) {}
    void notify(LinkNotice notice, std::string_view detail) override;

  private:
    Prompter& prompter_;
};

}  // namespace kdsp
