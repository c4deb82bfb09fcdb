// The endpoints of the remote service under /api/v1, and the phone page at "/". Requests
// reach them only after the service's checks (Host, Origin, rate, token).
//
//   GET   /api/v1/device               connection, firmware version, maximum volumes, transfer
//   GET   /api/v1/state                every catalog field: value, text, physical value, range
//   PATCH /api/v1/state                {"Field": value, ...}, all or nothing
//   POST  /api/v1/slots/{slot}/load    read a slot into the live image (202, then events)
//   POST  /api/v1/slots/{slot}/save    write the live image into a slot (202, then events)
//   GET   /api/v1/presets/current.aex  the live image as a preset file
//   POST  /api/v1/pair                 {"code": "123456", "name": "..."} -> {"token": "..."}
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>

#include "remote/http_request.h"
#include "remote/http_response.h"
#include "remote/remote_host.h"
#include "remote/scan_flags.h"
#include "remote/state_json.h"

namespace kdsp::remote {

class Pairing;

inline constexpr std::string_view kApiPrefix = "/api/v1";
inline constexpr std::string_view kEventsPath = "/api/v1/events";
inline constexpr std::string_view kPairPath = "/api/v1/pair";

// Slot numbers by the names the page and scripts use ("startup", "karaoke", "disco",
// "factory") or as digits; nothing for an unknown one.
std::optional<uint8_t> SlotFromText(std::string_view text);

class RemoteApi : public QObject {
    Q_OBJECT
  public:
    RemoteApi(RemoteHost host, Pairing& pairing, QObject* parent = nullptr);

    // Answers one request that passed the checks. `client` names it for pairing.
    HttpResponse handle(const HttpRequest& request, const QString& client);
    // Whether the path is reachable without a token on a service that requires pairing.
    static bool OpenWithoutToken(const HttpRequest& request);

    // A remote edit (PATCH or an events message): applied all or nothing.
    std::optional<EditError> applyEdits(const EditOutcome& outcome);
    QJsonObject deviceJson() const;
    const RemoteHost& host() const { return host_; }

  signals:
    // The live image changed by a remote edit (events go out at once, not on the next look).
    void edited();
    // A transfer asked for by a client: started, and its outcome.
    void transferStarted(const QString& operation, int slot);
    void transferEnded(const QString& operation, int slot, bool ok, const QString& message);

  private:
    HttpResponse patchState(const HttpRequest& request);
    HttpResponse slotRequest(std::string_view slotText, std::string_view operation);
    HttpResponse pair(const HttpRequest& request, const QString& client);

    RemoteHost host_;
    Pairing& pairing_;
    ScanFlags flags_;
    bool saveQueued_ = false;  // a save accepted and not started yet counts as a transfer
};

}  // namespace kdsp::remote
