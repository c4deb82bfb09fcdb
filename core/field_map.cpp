#include <array>

#include "core/parameter_image.h"

namespace kdsp {
namespace {

using namespace offset;

constexpr FieldInfo kFields[] = {
    {"ImageTag", ImageTag, 1},
    {"MusicInput", MusicInput, 1},
    {"FbExLevel", FbExLevel, 1},
    {"Reserved3", Reserved3, 1},
    {"MaxVolumeMusic", MaxVolumeMusic, 1},
    {"MaxVolumeMic", MaxVolumeMic, 1},
    {"StatusFlags", StatusFlags, 1},
    {"MaxVolumeEffect", MaxVolumeEffect, 1},
    {"SubDecay", SubDecay, 1},
    {"Reserved9", Reserved9, 1},
    {"MixMainMusic", MixMainMusic, 1},
    {"MixMainMic", MixMainMic, 1},
    {"MixMainEcho", MixMainEcho, 1},
    {"MixMainRev", MixMainRev, 1},
    {"MixCenterMusic", MixCenterMusic, 1},
    {"MixCenterMic", MixCenterMic, 1},
    {"MixCenterEcho", MixCenterEcho, 1},
    {"MixCenterRev", MixCenterRev, 1},
    {"MixSubMusic", MixSubMusic, 1},
    {"MixSubMic", MixSubMic, 1},
    {"MixSubEcho", MixSubEcho, 1},
    {"MixSubRev", MixSubRev, 1},
    {"MixSurroundMusic", MixSurroundMusic, 1},
    {"MixSurroundMic", MixSurroundMic, 1},
    {"MixSurroundEcho", MixSurroundEcho, 1},
    {"MixSurroundRev", MixSurroundRev, 1},
    {"MicEq", MicEq, 15 * eq_band::kSize},
    {"MusicEq", MusicEq, 7 * eq_band::kSize},
    {"EchoEq", EchoEq, 3 * eq_band::kSize},
    {"ReverbEq", ReverbEq, 3 * eq_band::kSize},
    {"MainEq", MainEq, 5 * eq_band::kSize},
    {"CenterEq", CenterEq, 5 * eq_band::kSize},
    {"SubEq", SubEq, 5 * eq_band::kSize},
    {"SurroundEq", SurroundEq, 5 * eq_band::kSize},
    {"MicEqB", MicEqB, 15 * eq_band::kSize},
    {"MicHpf", MicHpf, filter_rec::kSize},
    {"EchoHpf", EchoHpf, filter_rec::kSize},
    {"EchoLpf", EchoLpf, filter_rec::kSize},
    {"ReverbHpf", ReverbHpf, filter_rec::kSize},
    {"ReverbLpf", ReverbLpf, filter_rec::kSize},
    {"MainHpf", MainHpf, filter_rec::kSize},
    {"CenterHpf", CenterHpf, filter_rec::kSize},
    {"CenterLpf", CenterLpf, filter_rec::kSize},
    {"SubHpf", SubHpf, filter_rec::kSize},
    {"SubLpf", SubLpf, filter_rec::kSize},
    {"SurroundHpf", SurroundHpf, filter_rec::kSize},
    {"MicComp", MicComp, compressor_rec::kSize},
    {"MainComp", MainComp, compressor_rec::kSize},
    {"CenterComp", CenterComp, compressor_rec::kSize},
    {"SubComp", SubComp, compressor_rec::kSize},
    {"SurroundComp", SurroundComp, compressor_rec::kSize},
    {"DelayMainL", DelayMainL, 4},
    {"DelayMainR", DelayMainR, 4},
    {"DelayCenter", DelayCenter, 4},
    {"DelaySub", DelaySub, 4},
    {"DelaySurroundL", DelaySurroundL, 4},
    {"DelaySurroundR", DelaySurroundR, 4},
    {"EchoLevel", EchoLevel, 1},
    {"Reserved661", Reserved661, 2},
    {"EchoRepeat", EchoRepeat, 1},
    {"EchoDelay", EchoDelay, 2},
    {"Reserved666", Reserved666, 4},
    {"EchoPreDelay", EchoPreDelay, 2},
    {"EchoLevelB", EchoLevelB, 1},
    {"Reserved673", Reserved673, 2},
    {"EchoRepeatB", EchoRepeatB, 1},
    {"EchoDelayB", EchoDelayB, 2},
    {"Reserved678", Reserved678, 4},
    {"EchoPreDelayB", EchoPreDelayB, 2},
    {"ReverbTime", ReverbTime, 1},
    {"Reserved685", Reserved685, 1},
    {"Reserved686", Reserved686, 1},
    {"ReverbLevel", ReverbLevel, 1},
    {"Reserved688", Reserved688, 1},
    {"Reserved689", Reserved689, 1},
    {"ReverbPreDelay", ReverbPreDelay, 2},
    {"OutputSwitches", OutputSwitches, 1},
    {"Reserved693", Reserved693, 5},
    {"Checksum", Checksum, 2},
};

}  // namespace

std::span<const FieldInfo> FieldMap() {
    return kFields;
}

}  // namespace kdsp
