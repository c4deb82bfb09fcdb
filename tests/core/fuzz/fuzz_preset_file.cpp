// libFuzzer target for the preset file reader: any bytes are either refused, leaving the
// image as it was, or give an image that saves to a file reading back to the same image.
#include <cstdlib>

#include "core/preset_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kdsp::ParameterImage image;
    image.bytes.fill(0x5A);
    const kdsp::ParameterImage before = image;
    const kdsp::PresetReadResult result = kdsp::DecodePresetFile({data, size}, image);
    if (result.status != kdsp::PresetReadStatus::Loaded) {
        if (!(image == before)) std::abort();
        return 0;
    }
    if (!result.message.empty()) std::abort();
    const auto saved = kdsp::EncodePresetFile(image);
    kdsp::ParameterImage again;
    if (kdsp::DecodePresetFile(saved, again).status != kdsp::PresetReadStatus::Loaded ||
        !(again == image)) {
        std::abort();
    }
    return 0;
}
