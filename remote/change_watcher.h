// What changed in the live image since the last look, field by field. The editor's pages,
// slot reads and remote clients all write the image in place without telling anyone; a
// comparison with a copy finds every change whoever made it, at the cost of one 700-byte
// comparison per look.
#pragma once

#include <vector>

#include "core/parameter_catalog.h"

namespace kdsp::remote {

class ChangeWatcher {
  public:
    ChangeWatcher(const ParameterImage& image, const MaxVolumes& maxVolumes);

    // The fields whose bytes differ from the last call (image order), and takes the image
    // as it is now as the new reference.
    std::vector<const catalog::Field*> takeChangedFields();
    // Whether the maximum volumes changed since the last call.
    bool takeMaxVolumesChanged();

  private:
    const ParameterImage& image_;
    const MaxVolumes& maxVolumes_;
    ParameterImage seen_;
    MaxVolumes seenVolumes_;
};

}  // namespace kdsp::remote
