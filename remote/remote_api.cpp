/*
 * Routes a checked request to the page, the state, the preset file, pairing or a slot transfer,
 * and turns the result into an HTTP response. Edits from a PATCH or an events message both go
 * through applyEdits, which changes the live image and raises flags for the scheduler. Slot
 * transfers are answered with 202 before they finish; their progress is told by transferStarted
 * and transferEnded. A save is queued in saveQueued_ until the event loop starts it, and counts as
 * a running transfer meanwhile.
 */
#include "remote/remote_api.h"

#include <QFile>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <charconv>

#include "app/link_messages.h"
#include "core/preset_file.h"
#include "device/device_link.h"
#include "protocol/command_codes.h"
#include "remote/pairing.h"
#include "remote/request_checks.h"

namespace kdsp::remote {
namespace {

constexpr char kPageResource[] = ":/remote/index.html";
constexpr std::string_view kSlotsPrefix = "/api/v1/slots/";
constexpr std::string_view kJsonType = "application/json";
// The page runs its own script only, talks to its own origin only, and is never framed.
constexpr char kPagePolicy[] =
    "default-src 'none'; script-src 'self' 'unsafe-inline'; style-src 'unsafe-inline'; "
    "connect-src 'self'; img-src 'self' data:; frame-ancestors 'none'";
constexpr char kCookieLife[] = "31536000";  // a year; the user revokes it in the editor

struct NamedSlot {
    std::string_view name;
    uint8_t slot;
};
// The names must be lower case here, because SlotFromText lowers the request's text before it
// compares.
constexpr NamedSlot kSlotNames[] = {{"startup", kSlotStartUp},
                                    {"karaoke", kSlotKaraoke},
                                    {"disco", kSlotDisco},
                                    {"factory", kSlotFactory},
                                    {"current", kSlotCurrent}};

std::string Body(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

// Compares the media type alone, without case or parameters: "Application/JSON ; charset=utf-8" is
// cut at the semicolon, lowered and trimmed to "application/json". Without a semicolon find gives
// npos and the whole value is taken.
bool IsJson(const HttpRequest& request) {
    const auto type = request.header("content-type");
    if (!type) return false;
    std::string lower(type->substr(0, type->find(';')));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    while (!lower.empty() && lower.back() == ' ') lower.pop_back();
    return lower == kJsonType;
}

HttpResponse Page() {
    QFile file(QString::fromLatin1(kPageResource));
    if (!file.open(QIODevice::ReadOnly)) return JsonError(404, "no page");
    HttpResponse response;
    response.contentType = "text/html; charset=utf-8";
    response.body = file.readAll().toStdString();
    // X-Frame-Options repeats the framing ban of the policy for browsers that do not know
    // frame-ancestors.
    response.headers = {{"Content-Security-Policy", kPagePolicy},
                        {"X-Frame-Options", "DENY"},
                        {"Referrer-Policy", "no-referrer"}};
    return response;
}

HttpResponse PresetFile(const ParameterImage& image) {
    const auto bytes = EncodePresetFile(image);
    HttpResponse response;
    response.contentType = "application/octet-stream";
    response.body.assign(bytes.begin(), bytes.end());
    // "attachment" makes a browser save the bytes under this name instead of trying to show them.
    response.headers = {{"Content-Disposition", "attachment; filename=\"current.aex\""}};
    return response;
}

HttpResponse MethodNotAllowed(std::string_view allowed) {
    HttpResponse response = JsonError(405, "method not allowed");
    response.headers = {{"Allow", std::string(allowed)}};
    return response;
}

}  // namespace

// Tries the names first, then a decimal number. The view need not end in a zero byte, so
// from_chars gets both ends of it.
std::optional<uint8_t> SlotFromText(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const NamedSlot& named : kSlotNames) {
        if (lower == named.name) return named.slot;
    }
    unsigned number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The number must use up the whole text: "3x" stops at the x and is refused, and so are "+3"
    // and " 3", since from_chars skips neither a plus sign nor blanks.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() ||
        !IsReadableSlot(number))
        return std::nullopt;
    return static_cast<uint8_t>(number);
}

// flags_ takes the scheduler from the member host_, as the parameter has been moved from by then;
// host_ must therefore stay declared before flags_.
RemoteApi::RemoteApi(RemoteHost host, Pairing& pairing, QObject* parent)
    : QObject(parent), host_(std::move(host)), pairing_(pairing), flags_(host_.scheduler) {
    if (host_.link) {
        // This is where a load reports its end, since requestSlotRead gives slotRequest no result.
        // The signal does not say which slot was read, so -1 stands for an unknown one, and the
        // service leaves it out of its event.
        connect(host_.link, &DeviceLink::readFinished, this, [this](bool ok) {
            const TransferResult& result = host_.link->LastTransfer();
            emit transferEnded("load", -1, ok, QString::fromStdString(LinkMessage(result)));
        });
    }
}

// Method and path must both match: a GET on the pairing path still needs a token. A new client
// needs the page and the pairing call before it can have one.
bool RemoteApi::OpenWithoutToken(const HttpRequest& request) {
    return (request.method == "GET" && request.path == "/") ||
           (request.method == "POST" && request.path == kPairPath);
}

// A known path with the wrong method gets 405 and the allowed methods; whatever matches no branch
// falls through to the 404 at the end.
HttpResponse RemoteApi::handle(const HttpRequest& request, const QString& client) {
    const std::string_view path = request.path;
    const std::string_view method = request.method;
    if (path == "/") return method == "GET" ? Page() : MethodNotAllowed("GET");
    if (path == kPairPath) return method == "POST" ? pair(request, client) : MethodNotAllowed("POST");
    if (path == "/api/v1/device") {
        if (method != "GET") return MethodNotAllowed("GET");
        return JsonBody(200, Body(deviceJson()));
    }
    if (path == "/api/v1/state") {
        if (method == "GET") return JsonBody(200, Body(StateJson(host_.image)));
        if (method == "PATCH") return patchState(request);
        return MethodNotAllowed("GET, PATCH");
    }
    if (path == "/api/v1/presets/current.aex") {
        return method == "GET" ? PresetFile(host_.image) : MethodNotAllowed("GET");
    }
    if (path.starts_with(kSlotsPrefix)) {
        // For "/api/v1/slots/disco/load" the rest is "disco/load", split at its first slash into
        // slot "disco" and operation "load". "disco/load/x" gives the operation "load/x" and ends
        // as 404.
        const std::string_view rest = path.substr(kSlotsPrefix.size());
        const std::size_t slash = rest.find('/');
        if (slash != std::string_view::npos) {
            const std::string_view operation = rest.substr(slash + 1);
            if (operation == "load" || operation == "save") {
                if (method != "POST") return MethodNotAllowed("POST");
                return slotRequest(rest.substr(0, slash), operation);
            }
        }
    }
    return JsonError(404, "no such endpoint");
}

HttpResponse RemoteApi::patchState(const HttpRequest& request) {
    if (!IsJson(request)) return JsonError(415, "the body must be application/json");
    // Parsing yields either the full list of edits or one error, so a bad field is answered with
    // 400 and its name before the image is touched.
    const auto error =
        applyEdits(ParseEdits(QByteArray::fromStdString(request.body), host_.image));
    if (error) return JsonError(400, error->message, error->field);
    return JsonBody(200, Body(QJsonObject{{"ok", true}}));
}

std::optional<EditError> RemoteApi::applyEdits(const EditOutcome& outcome) {
    if (const auto* error = std::get_if<EditError>(&outcome)) return *error;
    const auto& edits = std::get<std::vector<Edit>>(outcome);
    // An empty list counts as success but tells nobody, as nothing changed.
    if (edits.empty()) return std::nullopt;
    for (const Edit& edit : edits) {
        // The image is changed before the flag is raised, so a send caused by the flag finds the
        // new value.
        ApplyEdit(host_.image, edit);
        flags_.raise(*ScanFlags::ControlOf(*edit.field));
    }
    // Told once after the last edit, so the editor and the event clients see the whole batch and
    // not a half-applied one.
    if (host_.imageEdited) host_.imageEdited();
    emit edited();
    return std::nullopt;
}

// The checks run from the request to the device: 404 for an unknown slot or a save into one that
// cannot be written, 409 without a device, 409 while a transfer runs or a save is queued, and 202
// once the transfer is accepted.
HttpResponse RemoteApi::slotRequest(std::string_view slotText, std::string_view operation) {
    const auto slot = SlotFromText(slotText);
    const bool save = operation == "save";
    if (!slot || (save && !IsWritableSlot(*slot))) return JsonError(404, "no such slot");
    if (!host_.device.connected()) return JsonError(409, msg::kNoConnectingDevice);
    // A slot write waits for the device block by block; another transfer in the middle of
    // it would mix two images in the device.
    if (host_.device.transferRunning() || saveQueued_) return JsonError(409, msg::kTransferBusy);
    const QString name = save ? QStringLiteral("save") : QStringLiteral("load");
    if (!save) {
        host_.device.requestSlotRead(*slot, kReadModeUser);
        emit transferStarted(name, *slot);
    } else {
        // The write runs nested event loops while it waits; it starts from the event loop,
        // after this answer is on its way, not inside the request handler.
        saveQueued_ = true;
        // With `this` as context the timer is dropped if the object goes first. The slot is copied
        // into the lambda because the local optional is gone when it runs.
        QTimer::singleShot(0, this, [this, slot = *slot, name] {
            saveQueued_ = false;
            emit transferStarted(name, slot);
            // The service may be switched off while the write waits.
            const QPointer<RemoteApi> alive(this);
            DeviceLink* link = host_.link;
            const bool ok = host_.device.writeSlot(slot);
            // Everything after writeSlot that touches the object, the emit included, must stay
            // behind this check.
            if (!alive) return;
            const QString message =
                link && !ok ? QString::fromStdString(LinkMessage(link->LastTransfer())) : QString();
            emit transferEnded(name, slot, ok, message);
        });
    }
    return JsonBody(202, Body(QJsonObject{{"operation", name}, {"slot", int(*slot)}}));
}

HttpResponse RemoteApi::pair(const HttpRequest& request, const QString& client) {
    // A body that is not a JSON object becomes an empty object, so its code is an empty string. A
    // missing or non-string name falls back to the client's own.
    const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
    const QString name = body["name"].toString(client);
    const auto token = pairing_.pair(body["code"].toString(), name);
    if (!token) return JsonError(403, "wrong pairing code");
    HttpResponse response = JsonBody(200, Body(QJsonObject{{"token", QString::fromStdString(*token)}}));
    // The token goes out twice: in the body for scripts that send it themselves, and as a cookie
    // that the browser adds to its requests. HttpOnly keeps the cookie from the page's script, and
    // SameSite=Strict from requests started by other sites.
    response.headers = {{"Set-Cookie", std::string(kTokenCookie) + "=" + *token +
                                           "; Path=/; Max-Age=" + kCookieLife +
                                           "; HttpOnly; SameSite=Strict"}};
    return response;
}

// The service compares this whole object with the last one to decide whether to send a device
// event, so a value that changes all the time would cause an event on every look. The version is
// -1 without a link, and a queued save shows as running, as in slotRequest.
QJsonObject RemoteApi::deviceJson() const {
    const DevicePort& device = host_.device;
    return QJsonObject{
        {"connected", device.connected()},
        {"versionOk", device.versionOk()},
        {"version", host_.link ? host_.link->DeviceVersion() : -1},
        {"musicMaxVol", int(host_.maxVolumes.MusicMaxVol)},
        {"micMaxVol", int(host_.maxVolumes.MicMaxVol)},
        {"maxVolumeLimit", int(kMaxVolumeLimit)},
        {"transferRunning", device.transferRunning() || saveQueued_},
    };
}

}  // namespace kdsp::remote
