// The band and filter records as the controls see them: 8 or 6 bytes inside the live
// parameter image, reached through a pointer that the page binds. Little-endian words.
#pragma once

#include <cstdint>

#include "core/parameter_image.h"

namespace kdsp::record_bytes {

inline uint16_t LoadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline void SaveU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}

inline EqBand LoadBand(const uint8_t* r) {
    return {static_cast<int16_t>(LoadU16(r + eq_band::Gain)),
            LoadU16(r + eq_band::FreqIndex),
            r[eq_band::QIndex],
            r[eq_band::BandType],
            r[eq_band::BandOn],
            r[eq_band::EqReserved7]};
}
// Every field but the reserved byte, which the controls never write.
inline void SaveBand(uint8_t* r, const EqBand& band) {
    SaveU16(r + eq_band::Gain, static_cast<uint16_t>(band.Gain));
    SaveU16(r + eq_band::FreqIndex, band.FreqIndex);
    r[eq_band::QIndex] = band.QIndex;
    r[eq_band::BandType] = band.BandType;
    r[eq_band::BandOn] = band.BandOn;
}

inline Filter LoadFilter(const uint8_t* r) {
    return {LoadU16(r + filter_rec::FreqIndex), r[filter_rec::FilterType],
            r[filter_rec::FilterKind], r[filter_rec::Slope], r[filter_rec::FilterReserved5]};
}

}  // namespace kdsp::record_bytes
