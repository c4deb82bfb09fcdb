/*
 * Converts the processor's state to JSON text and back, merges diverged copies of it, and reads or
 * replaces the file that holds it. Loading runs from the file through DecodeVirtualState, which
 * accepts a text completely or not at all. Saving encodes the whole state first and then replaces
 * the file, so a caller that shares the file must load and merge before it saves. The functions
 * keep no state between calls.
 */
#include "device/virtual_state.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/file_io.h"

namespace kdsp {

namespace {

// Decode requires every one of these keys and the exact format name, so changing any of them makes
// existing state files unreadable.
constexpr const char* kFormatKey = "format";
constexpr const char* kFormatName = "kdsp-virtual-processor-1";
constexpr const char* kSlotsKey = "slots";
constexpr const char* kCurrentKey = "current";
constexpr const char* kMusicMaxVolKey = "musicMaxVol";
constexpr const char* kMicMaxVolKey = "micMaxVol";
constexpr const char* kEchoDelayLRKey = "echoDelayLR";
constexpr const char* kEchoPreDelayLRKey = "echoPreDelayLR";
// Ten images in hex and a few numbers take some 15 kB; a far larger file is not ours.
constexpr std::size_t kMaxStateFileSize = 1024 * 1024;

QString ToHex(const ParameterImage& image) {
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(image.bytes.data()), kImageSize).toHex());
}

bool FromHex(const QJsonValue& value, ParameterImage& image) {
    if (!value.isString()) return false;
    const QByteArray bytes = QByteArray::fromHex(value.toString().toLatin1());
    // fromHex skips characters that are not hex digits, so the byte count alone would accept a
    // correct image with an extra space in it. The text length test rejects that.
    if (bytes.size() != static_cast<qsizetype>(kImageSize) ||
        value.toString().size() != static_cast<qsizetype>(2 * kImageSize)) {
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), image.bytes.begin());
    return true;
}

bool ReadByte(const QJsonObject& object, const char* key, int low, int high, int& out) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble()) return false;
    // toInt returns its default for a number that is not whole or does not fit an int. Passing low
    // - 1 makes that fail the range test: with low 0, a value of 3.5 becomes -1 and is refused.
    const int number = value.toInt(low - 1);
    if (number < low || number > high) return false;
    out = number;
    return true;
}

// Fills `state` piece by piece, so after a false return it may be half written. Callers must pass
// a scratch object.
bool Decode(const QJsonObject& object, VirtualState& state) {
    if (object.value(QLatin1String(kFormatKey)).toString() != QLatin1String(kFormatName)) {
        return false;
    }
    // A missing key or a value of another type gives an empty array, which the size test then
    // refuses.
    const QJsonArray slotImages = object.value(QLatin1String(kSlotsKey)).toArray();
    if (slotImages.size() != kSlotCount) return false;
    for (int i = 0; i < kSlotCount; ++i) {
        if (!FromHex(slotImages[i], state.slotImages[static_cast<std::size_t>(i)])) return false;
    }
    if (!FromHex(object.value(QLatin1String(kCurrentKey)), state.current)) return false;
    int music = 0, mic = 0, delayLR = 0, preDelayLR = 0;
    if (!ReadByte(object, kMusicMaxVolKey, 0, 255, music) ||
        !ReadByte(object, kMicMaxVolKey, 0, 255, mic) ||
        !ReadByte(object, kEchoDelayLRKey, -128, 127, delayLR) ||
        !ReadByte(object, kEchoPreDelayLRKey, -128, 127, preDelayLR)) {
        return false;
    }
    // The casts lose nothing, as ReadByte has already held each number to its type's range.
    state.maxVolumes = {static_cast<uint8_t>(music), static_cast<uint8_t>(mic)};
    state.echoDelayLR = static_cast<int8_t>(delayLR);
    state.echoPreDelayLR = static_cast<int8_t>(preDelayLR);
    return true;
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

VirtualState VirtualState::Fresh() {
    VirtualState state;
    ParameterImage image = DefaultImage();
    // Stamped before it is copied, so the slots and the current settings start out identical.
    StampForTransfer(image);
    state.slotImages.fill(image);
    state.current = image;
    return state;
}

bool DecodeVirtualState(std::span<const uint8_t> bytes, VirtualState& state) {
    if (bytes.size() > kMaxStateFileSize) return false;
    // fromRawData does not copy; `bytes` only has to outlive this call, since parsing is finished
    // when fromJson returns. Text that is not JSON gives a null document, which fails the isObject
    // test.
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                static_cast<qsizetype>(bytes.size())));
    VirtualState decoded;
    if (!document.isObject() || !Decode(document.object(), decoded)) return false;
    state = decoded;
    return true;
}

std::vector<uint8_t> EncodeVirtualState(const VirtualState& state) {
    QJsonArray slotImages;
    for (const ParameterImage& image : state.slotImages) slotImages.append(ToHex(image));
    QJsonObject object;
    object.insert(QLatin1String(kFormatKey), QLatin1String(kFormatName));
    object.insert(QLatin1String(kSlotsKey), slotImages);
    object.insert(QLatin1String(kCurrentKey), ToHex(state.current));
    object.insert(QLatin1String(kMusicMaxVolKey), state.maxVolumes.MusicMaxVol);
    object.insert(QLatin1String(kMicMaxVolKey), state.maxVolumes.MicMaxVol);
    // Written as a signed number, so -3 appears as -3 and matches the range of -128 to 127 that
    // Decode allows.
    object.insert(QLatin1String(kEchoDelayLRKey), state.echoDelayLR);
    object.insert(QLatin1String(kEchoPreDelayLRKey), state.echoPreDelayLR);
    const QByteArray text = QJsonDocument(object).toJson();
    return {text.begin(), text.end()};
}

VirtualState MergeVirtualState(const VirtualState& base, const VirtualState& mine,
                               const VirtualState& theirs) {
    // With base 5, mine 5 and theirs 7 the result is 7; with mine 6 it is 6, so our change wins a
    // conflict. Each image is compared as a whole: different bytes changed in the same slot by two
    // programs are not combined.
    const auto pick = [](const auto& b, const auto& m, const auto& t) { return m == b ? t : m; };
    VirtualState merged;
    for (std::size_t i = 0; i < merged.slotImages.size(); ++i) {
        merged.slotImages[i] = pick(base.slotImages[i], mine.slotImages[i], theirs.slotImages[i]);
    }
    merged.current = pick(base.current, mine.current, theirs.current);
    merged.maxVolumes = pick(base.maxVolumes, mine.maxVolumes, theirs.maxVolumes);
    merged.echoDelayLR = pick(base.echoDelayLR, mine.echoDelayLR, theirs.echoDelayLR);
    merged.echoPreDelayLR = pick(base.echoPreDelayLR, mine.echoPreDelayLR, theirs.echoPreDelayLR);
    return merged;
}

bool LoadVirtualState(const std::string& path, VirtualState& state, std::string* error) {
    const FileReadResult read = ReadRegularFile(path, kMaxStateFileSize);
    // Counts as success and leaves `error` untouched, so the return value does not tell a new
    // state from a loaded one.
    if (read.status == FileReadStatus::Missing) {
        state = VirtualState::Fresh();
        return true;
    }
    if (!read.ok()) {
        SetError(error, read.status == FileReadStatus::NotRegular ? "not a regular file"
                                                                  : "cannot read " + path);
        return false;
    }
    // DecodeVirtualState assigns `state` only on success, which keeps the caller's state intact
    // when the file is refused.
    if (read.longer || !DecodeVirtualState(read.bytes, state)) {
        SetError(error, path + " is not a virtual processor state file");
        return false;
    }
    return true;
}

bool SaveVirtualState(const std::string& path, const VirtualState& state, std::string* error) {
    // The full text is encoded in memory before the file is touched. The old contents are not
    // consulted, so anything not in `state` is lost.
    if (!ReplaceFileContents(path, EncodeVirtualState(state))) {
        SetError(error, "cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace kdsp
