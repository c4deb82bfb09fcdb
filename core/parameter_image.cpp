#include "core/parameter_image.h"

namespace kdsp {

uint8_t ReadU8(const ParameterImage& image, std::size_t at) {
    return image.bytes.at(at);
}

uint16_t ReadU16(const ParameterImage& image, std::size_t at) {
    return static_cast<uint16_t>(image.bytes.at(at) | (image.bytes.at(at + 1) << 8));
}

int16_t ReadI16(const ParameterImage& image, std::size_t at) {
    return static_cast<int16_t>(ReadU16(image, at));
}

uint32_t ReadU32(const ParameterImage& image, std::size_t at) {
    return static_cast<uint32_t>(ReadU16(image, at)) |
           (static_cast<uint32_t>(ReadU16(image, at + 2)) << 16);
}

void WriteU8(ParameterImage& image, std::size_t at, uint8_t value) {
    image.bytes.at(at) = value;
}

void WriteU16(ParameterImage& image, std::size_t at, uint16_t value) {
    image.bytes.at(at + 1) = static_cast<uint8_t>(value >> 8);
    image.bytes.at(at) = static_cast<uint8_t>(value & 0xFF);
}

void WriteI16(ParameterImage& image, std::size_t at, int16_t value) {
    WriteU16(image, at, static_cast<uint16_t>(value));
}

void WriteU32(ParameterImage& image, std::size_t at, uint32_t value) {
    WriteU16(image, at + 2, static_cast<uint16_t>(value >> 16));
    WriteU16(image, at, static_cast<uint16_t>(value & 0xFFFF));
}

EqBand ReadEqBand(const ParameterImage& image, std::size_t at) {
    return EqBand{ReadI16(image, at + eq_band::Gain),  ReadU16(image, at + eq_band::FreqIndex),
                  ReadU8(image, at + eq_band::QIndex), ReadU8(image, at + eq_band::BandType),
                  ReadU8(image, at + eq_band::BandOn), ReadU8(image, at + eq_band::EqReserved7)};
}

void WriteEqBand(ParameterImage& image, std::size_t at, const EqBand& band) {
    WriteI16(image, at + eq_band::Gain, band.Gain);
    WriteU16(image, at + eq_band::FreqIndex, band.FreqIndex);
    WriteU8(image, at + eq_band::QIndex, band.QIndex);
    WriteU8(image, at + eq_band::BandType, band.BandType);
    WriteU8(image, at + eq_band::BandOn, band.BandOn);
    WriteU8(image, at + eq_band::EqReserved7, band.EqReserved7);
}

Filter ReadFilter(const ParameterImage& image, std::size_t at) {
    return Filter{ReadU16(image, at + filter_rec::FreqIndex),
                  ReadU8(image, at + filter_rec::FilterType),
                  ReadU8(image, at + filter_rec::FilterKind), ReadU8(image, at + filter_rec::Slope),
                  ReadU8(image, at + filter_rec::FilterReserved5)};
}

void WriteFilter(ParameterImage& image, std::size_t at, const Filter& filter) {
    WriteU16(image, at + filter_rec::FreqIndex, filter.FreqIndex);
    WriteU8(image, at + filter_rec::FilterType, filter.FilterType);
    WriteU8(image, at + filter_rec::FilterKind, filter.FilterKind);
    WriteU8(image, at + filter_rec::Slope, filter.Slope);
    WriteU8(image, at + filter_rec::FilterReserved5, filter.FilterReserved5);
}

Compressor ReadCompressor(const ParameterImage& image, std::size_t at) {
    return Compressor{ReadU8(image, at + compressor_rec::CompReserved0),
                      ReadU8(image, at + compressor_rec::AttackIndex),
                      ReadU8(image, at + compressor_rec::ReleaseIndex),
                      ReadU8(image, at + compressor_rec::RatioIndex),
                      ReadI16(image, at + compressor_rec::Threshold),
                      ReadU16(image, at + compressor_rec::CompReserved6)};
}

void WriteCompressor(ParameterImage& image, std::size_t at, const Compressor& comp) {
    WriteU8(image, at + compressor_rec::CompReserved0, comp.CompReserved0);
    WriteU8(image, at + compressor_rec::AttackIndex, comp.AttackIndex);
    WriteU8(image, at + compressor_rec::ReleaseIndex, comp.ReleaseIndex);
    WriteU8(image, at + compressor_rec::RatioIndex, comp.RatioIndex);
    WriteI16(image, at + compressor_rec::Threshold, comp.Threshold);
    WriteU16(image, at + compressor_rec::CompReserved6, comp.CompReserved6);
}

EqBand Band(const ParameterImage& image, std::size_t band) {
    return ReadEqBand(image, BandOffset(band));
}

Filter FilterAt(const ParameterImage& image, std::size_t filter) {
    return ReadFilter(image, FilterOffset(filter));
}

Compressor CompressorAt(const ParameterImage& image, std::size_t comp) {
    return ReadCompressor(image, CompressorOffset(comp));
}

uint32_t Delay(const ParameterImage& image, DelayOutput out) {
    return ReadU32(image, DelayOffset(out));
}

void SetDelay(ParameterImage& image, DelayOutput out, uint32_t value) {
    WriteU32(image, DelayOffset(out), value);
}

uint16_t ImageChecksum(const ParameterImage& image) {
    uint16_t sum = 0;
    for (std::size_t i = 0; i < offset::Checksum; ++i) {
        sum = static_cast<uint16_t>(sum + image.bytes[i]);
    }
    return sum;
}

bool ChecksumValid(const ParameterImage& image) {
    return ImageChecksum(image) == ReadU16(image, offset::Checksum);
}

void StampForTransfer(ParameterImage& image) {
    WriteU8(image, offset::ImageTag, kImageTagForTransfer);
    WriteU8(image, offset::EchoLevelB, ReadU8(image, offset::EchoLevel));
    WriteU8(image, offset::EchoRepeatB, ReadU8(image, offset::EchoRepeat));
    WriteU16(image, offset::Checksum, ImageChecksum(image));
}

void ResetToDefaults(ParameterImage& image) {
    image = DefaultImage();
}

}  // namespace kdsp
