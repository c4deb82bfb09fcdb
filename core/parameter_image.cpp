/*
 * Reads and writes the values of the parameter image: little-endian words, three kinds of record
 * and the delays, plus the checksum and the stamp put on before a transfer. Record access by index
 * works out an offset, checks that the whole record fits, and hands a raw pointer to a codec that
 * knows only the byte layout. The codecs check no bounds themselves, so code that calls them
 * directly has to supply a full record. Stamping comes after the last edit, since a later change
 * leaves the checksum stale.
 */
#include "core/parameter_image.h"

#include <stdexcept>

namespace kdsp {

uint8_t ReadU8(const ParameterImage& image, std::size_t at) {
    return image.bytes.at(at);
}

uint16_t ReadU16(const ParameterImage& image, std::size_t at) {
    // The low byte comes first: bytes 0x34, 0x12 read as 0x1234.
    return static_cast<uint16_t>(image.bytes.at(at) | (image.bytes.at(at + 1) << 8));
}

int16_t ReadI16(const ParameterImage& image, std::size_t at) {
    // Reinterprets the same 16 bits as two's complement, so 65481 becomes -55.
    return static_cast<int16_t>(ReadU16(image, at));
}

uint32_t ReadU32(const ParameterImage& image, std::size_t at) {
    // The high word is widened before the shift, since a uint16_t would promote to a signed int
    // and could overflow. Bytes A8 61 00 00 give 25000.
    return static_cast<uint32_t>(ReadU16(image, at)) |
           (static_cast<uint32_t>(ReadU16(image, at + 2)) << 16);
}

void WriteU8(ParameterImage& image, std::size_t at, uint8_t value) {
    image.bytes.at(at) = value;
}

void WriteU16(ParameterImage& image, std::size_t at, uint16_t value) {
    // The high byte goes first so that a word crossing the end of the image throws before anything
    // is written: at 699 the access to 700 fails and byte 699 keeps its value.
    image.bytes.at(at + 1) = static_cast<uint8_t>(value >> 8);
    image.bytes.at(at) = static_cast<uint8_t>(value & 0xFF);
}

void WriteI16(ParameterImage& image, std::size_t at, int16_t value) {
    WriteU16(image, at, static_cast<uint16_t>(value));
}

void WriteU32(ParameterImage& image, std::size_t at, uint32_t value) {
    // The high word goes first for the same reason, so a value that does not fit leaves no
    // half-written field.
    WriteU16(image, at + 2, static_cast<uint16_t>(value >> 16));
    WriteU16(image, at, static_cast<uint16_t>(value & 0xFFFF));
}

// Works on a bare pointer without a bounds check; two readable bytes have to follow p.
uint16_t LoadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void StoreU16(uint8_t* p, uint16_t value) {
    p[0] = static_cast<uint8_t>(value & 0xFF);
    p[1] = static_cast<uint8_t>(value >> 8);
}

EqBand DecodeEqBand(const uint8_t* r) {
    // The values are matched to EqBand's members by position, so reordering the struct means
    // reordering this list too.
    return EqBand{static_cast<int16_t>(LoadU16(r + eq_band::Gain)),
                  LoadU16(r + eq_band::FreqIndex),
                  r[eq_band::QIndex],
                  r[eq_band::BandType],
                  r[eq_band::BandOn],
                  r[eq_band::EqReserved7]};
}

void EncodeEqBand(uint8_t* r, const EqBand& band) {
    StoreU16(r + eq_band::Gain, static_cast<uint16_t>(band.Gain));
    StoreU16(r + eq_band::FreqIndex, band.FreqIndex);
    r[eq_band::QIndex] = band.QIndex;
    r[eq_band::BandType] = band.BandType;
    r[eq_band::BandOn] = band.BandOn;
    // The reserved byte is written back as decoded, so decoding, changing one member and encoding
    // leaves the rest of the record as it was.
    r[eq_band::EqReserved7] = band.EqReserved7;
}

Filter DecodeFilter(const uint8_t* r) {
    return Filter{LoadU16(r + filter_rec::FreqIndex), r[filter_rec::FilterType],
                  r[filter_rec::FilterKind], r[filter_rec::Slope], r[filter_rec::FilterReserved5]};
}

void EncodeFilter(uint8_t* r, const Filter& filter) {
    StoreU16(r + filter_rec::FreqIndex, filter.FreqIndex);
    r[filter_rec::FilterType] = filter.FilterType;
    r[filter_rec::FilterKind] = filter.FilterKind;
    r[filter_rec::Slope] = filter.Slope;
    r[filter_rec::FilterReserved5] = filter.FilterReserved5;
}

Compressor DecodeCompressor(const uint8_t* r) {
    // Threshold is the signed word here, and CompReserved6 takes the last two bytes as one
    // unsigned word.
    return Compressor{r[compressor_rec::CompReserved0],
                      r[compressor_rec::AttackIndex],
                      r[compressor_rec::ReleaseIndex],
                      r[compressor_rec::RatioIndex],
                      static_cast<int16_t>(LoadU16(r + compressor_rec::Threshold)),
                      LoadU16(r + compressor_rec::CompReserved6)};
}

void EncodeCompressor(uint8_t* r, const Compressor& comp) {
    r[compressor_rec::CompReserved0] = comp.CompReserved0;
    r[compressor_rec::AttackIndex] = comp.AttackIndex;
    r[compressor_rec::ReleaseIndex] = comp.ReleaseIndex;
    r[compressor_rec::RatioIndex] = comp.RatioIndex;
    StoreU16(r + compressor_rec::Threshold, static_cast<uint16_t>(comp.Threshold));
    StoreU16(r + compressor_rec::CompReserved6, comp.CompReserved6);
}

namespace {

// A record of `size` bytes at `at` must lie inside the image.
std::size_t CheckedRecord(std::size_t at, std::size_t size) {
    // Subtracting avoids a sum at + size that could wrap for a huge offset, and the first test
    // keeps the subtraction from going below zero. An 8-byte record fits at 692, but at 693 only 7
    // bytes remain and it throws.
    if (at > kImageSize || size > kImageSize - at) throw std::out_of_range("record past the image");
    return at;
}
// The pointer leads into the image's own array, so it is good only while the image lives.
uint8_t* RecordAt(ParameterImage& image, std::size_t at, std::size_t size) {
    return image.bytes.data() + CheckedRecord(at, size);
}
const uint8_t* RecordAt(const ParameterImage& image, std::size_t at, std::size_t size) {
    return image.bytes.data() + CheckedRecord(at, size);
}

}  // namespace

EqBand ReadEqBand(const ParameterImage& image, std::size_t at) {
    return DecodeEqBand(RecordAt(image, at, eq_band::kSize));
}

void WriteEqBand(ParameterImage& image, std::size_t at, const EqBand& band) {
    EncodeEqBand(RecordAt(image, at, eq_band::kSize), band);
}

Filter ReadFilter(const ParameterImage& image, std::size_t at) {
    return DecodeFilter(RecordAt(image, at, filter_rec::kSize));
}

void WriteFilter(ParameterImage& image, std::size_t at, const Filter& filter) {
    EncodeFilter(RecordAt(image, at, filter_rec::kSize), filter);
}

Compressor ReadCompressor(const ParameterImage& image, std::size_t at) {
    return DecodeCompressor(RecordAt(image, at, compressor_rec::kSize));
}

void WriteCompressor(ParameterImage& image, std::size_t at, const Compressor& comp) {
    EncodeCompressor(RecordAt(image, at, compressor_rec::kSize), comp);
}

EqBand Band(const ParameterImage& image, std::size_t band) {
    // Only the end of the image is checked, not the band count, so the caller keeps the index
    // within 0..47; index 48 would land at 410, in MicEqB.
    return ReadEqBand(image, BandOffset(band));
}

Filter FilterAt(const ParameterImage& image, std::size_t filter) {
    return ReadFilter(image, FilterOffset(filter));
}

Compressor CompressorAt(const ParameterImage& image, std::size_t comp) {
    return ReadCompressor(image, CompressorOffset(comp));
}

uint32_t Delay(const ParameterImage& image, DelayOutput out) {
    // Gives the stored value, not milliseconds: a 25 ms delay reads as 25000, and SetDelay expects
    // the same units.
    return ReadU32(image, DelayOffset(out));
}

void SetDelay(ParameterImage& image, DelayOutput out, uint32_t value) {
    WriteU32(image, DelayOffset(out), value);
}

uint16_t ImageChecksum(const ParameterImage& image) {
    uint16_t sum = 0;
    // Stops before the checksum field, so storing the sum does not change it.
    for (std::size_t i = 0; i < offset::Checksum; ++i) {
        // The cast drops the carry past 16 bits: a sum of 65535 plus a byte of 2 becomes 1.
        sum = static_cast<uint16_t>(sum + image.bytes[i]);
    }
    return sum;
}

bool ChecksumValid(const ParameterImage& image) {
    return ImageChecksum(image) == ReadU16(image, offset::Checksum);
}

void StampForTransfer(ParameterImage& image) {
    WriteU8(image, offset::ImageTag, kImageTagForTransfer);
    // Only the echo level and repeat are copied to their B fields; EchoDelayB and EchoPreDelayB
    // keep what they hold.
    WriteU8(image, offset::EchoLevelB, ReadU8(image, offset::EchoLevel));
    WriteU8(image, offset::EchoRepeatB, ReadU8(image, offset::EchoRepeat));
    // Has to be the last write, because the tag and both copies lie within the summed bytes.
    WriteU16(image, offset::Checksum, ImageChecksum(image));
}

void ResetToDefaults(ParameterImage& image) {
    // Replaces the whole image, reserved bytes, tag and checksum field included.
    image = DefaultImage();
}

}  // namespace kdsp
