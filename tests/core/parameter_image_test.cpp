/*
 * Pins down the byte layout of the parameter image and the functions that read, write and stamp
 * it. The field map and the index functions are checked against each other first, then the default
 * image against fixed values, since later tests use it as their reference. Stamping prepares an
 * image for transfer by setting the tag, copying echo bytes and storing the checksum, which has to
 * come last because it covers the others. The remaining tests cover byte order, bounds, writes
 * that must leave neighbouring bytes alone, and the reset.
 */
#include "core/parameter_image.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>

namespace kdsp {
namespace {

// Sums the first end bytes into an unsigned int, so the total does not wrap at 16 bits as the
// stored checksum does. The bound is not checked: end may be at most the image size.
unsigned ByteSum(const ParameterImage& image, std::size_t end) {
    return std::accumulate(image.bytes.begin(), image.bytes.begin() + end, 0u);
}

TEST(FieldMap, FieldsTileTheImageInOrder) {
    std::size_t next = 0;
    for (const FieldInfo& field : FieldMap()) {
        // Each field must start where the one before it ended, so a gap, an overlap or a swapped
        // pair fails at the first field it affects.
        EXPECT_EQ(field.offset, next) << field.name;
        next = field.offset + field.size;
    }
    EXPECT_EQ(next, kImageSize);
}

TEST(FieldMap, RecordRunsMatchTheIndexFunctions) {
    // An index one past the last record gives the offset of whatever follows the run. Comparing
    // that with the next section's offset shows that count, record size and start agree.
    EXPECT_EQ(BandOffset(kBandCount), offset::MicEqB);
    EXPECT_EQ(offset::MicEqB + kMicEqBBandCount * eq_band::kSize, offset::MicHpf);
    EXPECT_EQ(FilterOffset(kFilterCount), offset::MicComp);
    EXPECT_EQ(CompressorOffset(kCompressorCount), offset::DelayMainL);
    EXPECT_EQ(FilterOffset(filter_index::SurroundHpf), offset::SurroundHpf);
    EXPECT_EQ(CompressorOffset(compressor_index::SurroundComp), offset::SurroundComp);
    EXPECT_EQ(MixGroupOf(offset::MixSurroundRev), 3u);
    EXPECT_EQ(MixGroupOf(offset::MixCenterMusic), 1u);
}

TEST(FieldMap, EqualizerRangesFollowOneAnother) {
    std::size_t nextBand = 0;
    for (const EqualizerRange& eq : kEqualizers) {
        EXPECT_EQ(eq.firstBand, nextBand) << eq.name;
        EXPECT_EQ(eq.offset, BandOffset(eq.firstBand)) << eq.name;
        // Compares addresses: the lookup by identifier has to lead back to the same table row.
        EXPECT_EQ(&EqualizerOf(eq.eq), &eq) << eq.name;
        nextBand += eq.bandCount;
    }
    EXPECT_EQ(nextBand, kBandCount);
}

TEST(FieldMap, DelayChannelCodeAndSidePickTheField) {
    for (const DelayField& d : kDelays) {
        // Delays are four bytes each and numbered by code plus side. The right surround delay has
        // 4 + 1 = 5, so it lies 20 bytes after the first one.
        EXPECT_EQ(d.offset, offset::DelayMainL + 4u * (d.channelCode + d.side));
    }
}

TEST(DefaultImage, SumsTo12277AndStoresNoChecksum) {
    // 12277 is 0x2FF5, the checksum expected in the next line. The default image keeps 0 in its
    // checksum field, so it has to be stamped before it can pass ChecksumValid.
    EXPECT_EQ(ByteSum(DefaultImage(), offset::Checksum), 12277u);
    EXPECT_EQ(ImageChecksum(DefaultImage()), 0x2FF5);
    EXPECT_EQ(ReadU16(DefaultImage(), offset::Checksum), 0);
}

struct ScalarCase {
    std::size_t at;
    // Bytes to read: 1 or 2, and anything else is read as 4.
    int size;
    uint32_t value;
};

TEST(DefaultImage, ScalarFields) {
    // The default echo copies are not all equal to their originals: the pre-delay is 0 while its
    // copy holds 5.
    const ScalarCase cases[] = {
        {offset::ImageTag, 1, 0xF1},     {offset::MusicInput, 1, 2},
        {offset::FbExLevel, 1, 2},       {offset::Reserved3, 1, 0},
        {offset::MaxVolumeMusic, 1, 30}, {offset::MaxVolumeMic, 1, 30},
        {offset::StatusFlags, 1, 4},     {offset::MaxVolumeEffect, 1, 50},
        {offset::SubDecay, 1, 0},        {offset::MixMainRev, 1, 50},
        {offset::MixCenterMic, 1, 50},   {offset::MixCenterEcho, 1, 0},
        {offset::MixSubMusic, 1, 50},    {offset::MixSubMic, 1, 0},
        {offset::MixSubRev, 1, 0},       {offset::MixSurroundMusic, 1, 50},
        {offset::MixSurroundRev, 1, 50}, {offset::DelaySurroundR, 4, 0},
        {offset::EchoLevel, 1, 45},      {offset::EchoRepeat, 1, 45},
        {offset::EchoDelay, 2, 196},     {offset::EchoPreDelay, 2, 0},
        {offset::EchoLevelB, 1, 45},     {offset::EchoRepeatB, 1, 45},
        {offset::EchoDelayB, 2, 196},    {offset::EchoPreDelayB, 2, 5},
        {offset::ReverbTime, 1, 68},     {offset::Reserved685, 1, 20},
        {offset::Reserved686, 1, 30},    {offset::ReverbLevel, 1, 20},
        {offset::Reserved688, 1, 90},    {offset::Reserved689, 1, 0},
        {offset::ReverbPreDelay, 2, 30}, {offset::OutputSwitches, 1, 0},
    };
    const ParameterImage& image = DefaultImage();
    for (const auto& c : cases) {
        const uint32_t got = c.size == 1   ? ReadU8(image, c.at)
                             : c.size == 2 ? ReadU16(image, c.at)
                                           : ReadU32(image, c.at);
        EXPECT_EQ(got, c.value) << "offset " << c.at;
    }
}

TEST(DefaultImage, BandsOfEveryEqualizer) {
    const ParameterImage& image = DefaultImage();
    const EqBand lowShelf{0, 59, 9, kBandLowShelf, 1, 0};
    const EqBand micPeak{0, 203, 9, kBandPeak, 1, 0};
    const EqBand highShelf{0, 347, 9, kBandHighShelf, 1, 0};
    EXPECT_EQ(Band(image, 0), lowShelf);
    EXPECT_EQ(Band(image, 6), micPeak);
    EXPECT_EQ(Band(image, 14), highShelf);
    EXPECT_EQ(Band(image, 15), (EqBand{0, 59, 9, kBandPeak, 1, 0}));   // Music band 1
    EXPECT_EQ(Band(image, 21), (EqBand{0, 275, 9, kBandPeak, 1, 0}));  // Music band 7
    EXPECT_EQ(Band(image, 24), (EqBand{0, 203, 9, kBandPeak, 1, 0}));  // Echo band 3
    EXPECT_EQ(Band(image, 25), (EqBand{0, 131, 9, kBandPeak, 1, 0}));  // Reverb band 1
    EXPECT_EQ(Band(image, 47), (EqBand{0, 239, 9, kBandPeak, 1, 0}));  // Surround band 5
    // The second microphone bank starts as a byte for byte copy of the first bands, reserved bytes
    // included.
    for (std::size_t i = 0; i < kMicEqBBandCount * eq_band::kSize; ++i) {
        EXPECT_EQ(image.bytes[offset::MicEqB + i], image.bytes[offset::MicEq + i]) << i;
    }
}

TEST(DefaultImage, FiltersAndCompressors) {
    const ParameterImage& image = DefaultImage();
    const Filter effectHpf{0, kFilterButterworth, kFilterHighPass, 0, 1};
    EXPECT_EQ(FilterAt(image, filter_index::MicHpf), effectHpf);
    EXPECT_EQ(FilterAt(image, filter_index::ReverbHpf), effectHpf);
    EXPECT_EQ(FilterAt(image, filter_index::EchoLpf),
              (Filter{347, kFilterButterworth, kFilterLowPass, 0, 1}));
    EXPECT_EQ(FilterAt(image, filter_index::MainHpf),
              (Filter{0, kFilterLinkwitzRiley, kFilterHighPass, 2, 1}));
    EXPECT_EQ(FilterAt(image, filter_index::CenterLpf),
              (Filter{359, kFilterLinkwitzRiley, kFilterLowPass, 2, 1}));
    EXPECT_EQ(FilterAt(image, filter_index::SubLpf),
              (Filter{131, kFilterLinkwitzRiley, kFilterLowPass, 2, 1}));
    EXPECT_EQ(FilterAt(image, filter_index::SurroundHpf),
              (Filter{0, kFilterLinkwitzRiley, kFilterHighPass, 2, 1}));
    for (std::size_t c = 0; c < kCompressorCount; ++c) {
        // All compressors start from the same record. The 22 is the threshold, at the top of its
        // range.
        EXPECT_EQ(CompressorAt(image, c), (Compressor{0, 3, 2, 0, 22, 0})) << c;
    }
}

TEST(Stamp, DefaultImageGetsOnlyItsChecksum) {
    ParameterImage image = DefaultImage();
    StampForTransfer(image);
    EXPECT_EQ(image.bytes[698], 0xF5);
    EXPECT_EQ(image.bytes[699], 0x2F);
    // This also shows that stamping leaves the echo pre-delay copy alone: it stays at 5 although
    // the original is 0.
    for (std::size_t i = 0; i < offset::Checksum; ++i) {
        EXPECT_EQ(image.bytes[i], DefaultImage().bytes[i]) << i;
    }
    EXPECT_TRUE(ChecksumValid(image));
}

TEST(Stamp, TagsCopiesEchoBytesWholeAndChecksums) {
    ParameterImage image = DefaultImage();
    WriteU8(image, offset::ImageTag, 0);
    // The top bit is set along with the level, giving 161. Copying just the level would lose that
    // bit, and the check below would read 33.
    WriteU8(image, offset::EchoLevel, 0x80 | 33);
    WriteU8(image, offset::EchoRepeat, 7);
    // A stale checksum must be replaced and must not enter the new sum.
    WriteU16(image, offset::Checksum, 0xFFFF);
    StampForTransfer(image);
    EXPECT_EQ(ReadU8(image, offset::ImageTag), kImageTagForTransfer);
    EXPECT_EQ(ReadU8(image, offset::EchoLevelB), 0x80 | 33);
    EXPECT_EQ(ReadU8(image, offset::EchoRepeatB), 7);
    // The expected sum is taken from the stamped image, so it includes the new tag and the echo
    // copies. A checksum computed before those were written would not match.
    EXPECT_EQ(ReadU16(image, offset::Checksum), ByteSum(image, offset::Checksum) & 0xFFFF);
}

TEST(Checksum, IgnoresItsOwnFieldAndWraps) {
    ParameterImage a;
    a.bytes.fill(0xFF);
    ParameterImage b = a;
    b.bytes[698] = 0;
    b.bytes[699] = 0x12;
    EXPECT_EQ(ImageChecksum(a), ImageChecksum(b));
    // 698 bytes of 255 add up to 177990, which leaves 46918 after wrapping at 65536. The stored
    // field reads 0xFFFF, or 65535, so the image is not valid.
    EXPECT_EQ(ImageChecksum(a), (698u * 255u) % 65536u);
    EXPECT_FALSE(ChecksumValid(a));
}

TEST(LittleEndian, FieldsReadBackAndLieLowByteFirst) {
    ParameterImage image;
    // -240 is stored in two's complement as 0xFF10, hence 0x10 in the lower byte and 0xFF in the
    // upper.
    WriteI16(image, 100, -240);
    EXPECT_EQ(ReadI16(image, 100), -240);
    EXPECT_EQ(image.bytes[100], 0x10);
    EXPECT_EQ(image.bytes[101], 0xFF);
    SetDelay(image, DelayOutput::SurroundR, 25000);
    EXPECT_EQ(image.bytes[656], 0xA8);
    EXPECT_EQ(image.bytes[657], 0x61);
    EXPECT_EQ(image.bytes[658], 0x00);
    EXPECT_EQ(Delay(image, DelayOutput::SurroundR), 25000u);
    WriteU32(image, 0, 0x01020304);
    EXPECT_EQ(image.bytes[0], 0x04);
    EXPECT_EQ(image.bytes[3], 0x01);
}

TEST(LittleEndian, AccessPastTheEndThrowsInsteadOfOverrunning) {
    ParameterImage image;
    // The first byte, 699, is still inside the image; the second would be at 700. The check must
    // therefore cover the whole width and not just the start.
    EXPECT_THROW(ReadU16(image, 699), std::out_of_range);
    EXPECT_THROW(WriteU32(image, 697, 1), std::out_of_range);
    EXPECT_THROW(Band(image, 100), std::out_of_range);
    // A record that would run past the end is refused before any of its bytes is written.
    EXPECT_THROW(WriteEqBand(image, 695, EqBand{-1, 0xFFFF, 9, 9, 9, 9}), std::out_of_range);
    EXPECT_THROW(WriteCompressor(image, 693, Compressor{1, 1, 1, 1, -1, 1}), std::out_of_range);
    EXPECT_THROW(ReadFilter(image, 696), std::out_of_range);
    // Proves that the refused writes above left nothing behind, even though their first bytes
    // would have fitted.
    EXPECT_EQ(image, ParameterImage{});
}

TEST(Records, WritingOneRecordLeavesItsNeighboursAlone) {
    ParameterImage image = DefaultImage();
    // The values differ from the defaults, with a negative gain and a non-zero last member, so a
    // swapped, dropped or unsigned member would not read back equal.
    WriteEqBand(image, BandOffset(20), EqBand{-5, 300, 59, 2, 0, 7});
    WriteFilter(image, FilterOffset(3), Filter{200, 1, 1, 3, 9});
    WriteCompressor(image, CompressorOffset(2), Compressor{1, 6, 4, 11, -20, 0xABCD});
    EXPECT_EQ(Band(image, 20), (EqBand{-5, 300, 59, 2, 0, 7}));
    // The controls decode the record they are bound to with the same codec.
    EXPECT_EQ(DecodeEqBand(&image.bytes[BandOffset(20)]), (EqBand{-5, 300, 59, 2, 0, 7}));
    // The decoder gets a bare pointer and no length, so the caller must make sure that a whole
    // record lies behind it.
    EXPECT_EQ(DecodeFilter(&image.bytes[FilterOffset(3)]), (Filter{200, 1, 1, 3, 9}));
    EXPECT_EQ(FilterAt(image, 3), (Filter{200, 1, 1, 3, 9}));
    EXPECT_EQ(CompressorAt(image, 2), (Compressor{1, 6, 4, 11, -20, 0xABCD}));
    for (std::size_t i = 0; i < kImageSize; ++i) {
        // The ranges are half open: the byte at the next record's offset already belongs to the
        // neighbour and must still hold its default.
        const bool inBand = i >= BandOffset(20) && i < BandOffset(21);
        const bool inFilter = i >= FilterOffset(3) && i < FilterOffset(4);
        const bool inComp = i >= CompressorOffset(2) && i < CompressorOffset(3);
        if (!inBand && !inFilter && !inComp) {
            EXPECT_EQ(image.bytes[i], DefaultImage().bytes[i]) << i;
        }
    }
}

TEST(Reset, ReplacesEveryByte) {
    ParameterImage image;
    // Filling with 0xAA first makes a byte the reset skips stand out from its default.
    image.bytes.fill(0xAA);
    ResetToDefaults(image);
    EXPECT_EQ(image, DefaultImage());
    // The maximum volumes are a type of their own beside the image, so their defaults of 55 are
    // checked separately.
    EXPECT_EQ(MaxVolumes{}, (MaxVolumes{55, 55}));
}

}  // namespace
}  // namespace kdsp
