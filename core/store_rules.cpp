// How a control's value is written into its image field.
#include "core/value_scales.h"

namespace kdsp {

void StoreWord(uint8_t* field, int value) {
    if (field == nullptr) return;
    const auto word = static_cast<uint16_t>(value);
    field[0] = static_cast<uint8_t>(word & 0xFF);
    field[1] = static_cast<uint8_t>(word >> 8);
}

// Bit 7 belongs to a separate switch (a mix source's off bit, for one) and is kept.
void StoreLow7Bits(uint8_t* field, int value) {
    if (field == nullptr) return;
    *field = static_cast<uint8_t>((value & kLow7BitsMask) | (*field & ~kLow7BitsMask & 0xFF));
}

void StoreByte(uint8_t* field, int value) {
    if (field == nullptr) return;
    *field = static_cast<uint8_t>(value);
}

void StoreWord(ParameterImage& image, std::size_t at, int value) {
    WriteU16(image, at, static_cast<uint16_t>(value));
}

void StoreLow7Bits(ParameterImage& image, std::size_t at, int value) {
    StoreLow7Bits(&image.bytes.at(at), value);
}

void StoreByte(ParameterImage& image, std::size_t at, int value) {
    WriteU8(image, at, static_cast<uint8_t>(value));
}

}  // namespace kdsp
