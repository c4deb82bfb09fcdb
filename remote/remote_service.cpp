/*
 * Accepts connections, checks each request and hands it to the API, and passes changes on to the
 * clients listening on the events WebSocket. One TCP server takes all connections; an events
 * request that passes the checks gives its socket to a WebSocket server that does not listen
 * itself. Changes reach the hub by three ways: field changes found by the watcher, device JSON
 * compared with lastDevice_, and transfer messages. The watch timer runs while the service listens
 * and has event clients, and stop undoes what start built, so the service can be started again.
 */
#include "remote/remote_service.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>
#include <algorithm>

#include "device/device_link.h"
#include "remote/change_watcher.h"
#include "remote/event_hub.h"
#include "remote/http_connection.h"
#include "remote/pairing.h"
#include "remote/remote_api.h"
#include "remote/request_checks.h"
#include "remote/state_json.h"

namespace kdsp::remote {
namespace {

constexpr int kMaxEventClients = 128;

// The timer is shared because std::function needs a lambda that can be copied; copies of the clock
// then count from the same start. A clock from the options is used as it is.
RateLimiter::Clock SteadyClock(RateLimiter::Clock clock) {
    if (clock) return clock;
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return timer->elapsed(); };
}

QString Compact(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString Event(const char* type, const char* key, const QJsonValue& value) {
    return Compact(QJsonObject{{"type", type}, {key, value}});
}

}  // namespace

// The initialisers read options_, not the moved parameter, so options_ must stay the first member
// declared. The watcher takes its references from `host` before the body moves it into the API.
RemoteService::RemoteService(RemoteHost host, RemoteOptions options, QObject* parent)
    : QObject(parent),
      options_(std::move(options)),
      pairing_(std::make_unique<Pairing>(
          options_.tokenFile.isEmpty() ? Pairing::DefaultTokenFile() : options_.tokenFile)),
      watcher_(std::make_unique<ChangeWatcher>(host.image, host.maxVolumes)),
      hub_(std::make_unique<EventHub>(options_.maxUnsentEventBytes)),
      requests_(options_.requestsPerSecond, SteadyClock(options_.clock)),
      messages_(options_.messagesPerSecond, SteadyClock(options_.clock)) {
    DeviceLink* link = host.link;
    api_ = std::make_unique<RemoteApi>(std::move(host), *pairing_);
    pairing_->onCodeChanged([this](const QString& code) { emit pairingCodeChanged(code); });

    watch_.setInterval(kWatchIntervalMs);
    connect(&watch_, &QTimer::timeout, this, &RemoteService::publishChanges);
    // A remote edit is published at once instead of at the next tick of the timer.
    connect(api_.get(), &RemoteApi::edited, this, &RemoteService::publishChanges);
    connect(api_.get(), &RemoteApi::transferStarted, this, [this](const QString& op, int slot) {
        publishTransfer({{"operation", op}, {"slot", slot}, {"running", true}});
    });
    connect(api_.get(), &RemoteApi::transferEnded, this,
            [this](const QString& op, int slot, bool ok, const QString& message) {
                QJsonObject transfer{{"operation", op}, {"running", false}, {"ok", ok}};
                // A finished load comes with slot -1, which is left out; a save carries its slot.
                if (slot >= 0) transfer["slot"] = slot;
                if (!message.isEmpty()) transfer["message"] = message;
                publishTransfer(transfer);
            });
    // Without a link there are no such signals, and device changes are noticed by the watch timer
    // alone.
    if (link) {
        connect(link, &DeviceLink::connectionChanged, this, &RemoteService::publishDevice);
        connect(link, &DeviceLink::versionChanged, this, &RemoteService::publishDevice);
        connect(link, &DeviceLink::maxVolumesChanged, this, &RemoteService::publishDevice);
        connect(link, &DeviceLink::imageReplaced, this, &RemoteService::publishChanges);
        connect(link, &DeviceLink::blockTransferred, this, [this](int block, int count) {
            // Blocks count from 0: block 0 of 4 is sent as done 1, total 4.
            publishTransfer({{"running", true}, {"done", block + 1}, {"total", count}});
        });
    }
    hub_->setMessageHandler(
        [this](const QString& message, const QString& peer) { return onEventMessage(message, peer); });
    // The timer follows the number of listeners: the first one starts it, and it stops when none
    // is left.
    connect(hub_.get(), &EventHub::clientsChanged, this, [this] {
        updateWatching();
        emit clientsChanged();
    });
}

// The connections are children of this object, which QObject would delete only after the members
// are gone; stop deletes them while the members still live.
RemoteService::~RemoteService() {
    stop();
}

bool RemoteService::start(QString* error) {
    if (running()) return true;
    server_ = std::make_unique<QTcpServer>();
    if (!server_->listen(options_.address, options_.port)) {
        if (error) *error = server_->errorString();
        // Dropping the failed server keeps running() false and lets a later start try afresh.
        server_.reset();
        return false;
    }
    connect(server_.get(), &QTcpServer::newConnection, this,
            &RemoteService::onNewConnection);
    // This server never listens: it gets its sockets from openEvents, after the checks in
    // onRequest.
    sockets_ = std::make_unique<QWebSocketServer>(QStringLiteral("kdsp"),
                                                   QWebSocketServer::NonSecureMode);
    connect(sockets_.get(), &QWebSocketServer::newConnection, this, &RemoteService::onEventsSocket);
    // The starting point for publishDevice, so that the first look sends nothing unless the device
    // changed since.
    lastDevice_ = api_->deviceJson();
    return true;
}

void RemoteService::stop() {
    watch_.stop();
    hub_->closeAll();
    for (const Connection& c : connections_) {
        // Cut off first, so that a `finished` signal during the delete cannot reach dropConnection
        // and erase from the list this loop walks.
        c.connection->disconnect(this);
        delete c.connection;
    }
    connections_.clear();
    sockets_.reset();
    server_.reset();
}

bool RemoteService::running() const {
    return server_ && server_->isListening();
}

// With port 0 in the options the system picks one, so the real number is known only while the
// server runs.
quint16 RemoteService::port() const {
    return running() ? server_->serverPort() : options_.port;
}

QString RemoteService::url() const {
    QString host = options_.address.toString();
    if (options_.address.protocol() == QAbstractSocket::IPv6Protocol) host = '[' + host + ']';
    return QStringLiteral("http://%1:%2/").arg(host).arg(port());
}

QStringList RemoteService::urls() const {
    const QHostAddress& a = options_.address;
    // A wildcard address cannot be opened by a browser, so the machine's own IPv4 addresses are
    // listed in its place; a definite address gives its one url.
    if (a != QHostAddress(QHostAddress::AnyIPv4) && a != QHostAddress(QHostAddress::AnyIPv6) &&
        a != QHostAddress(QHostAddress::Any))
        return {url()};
    QStringList out;
    for (const QHostAddress& local : QNetworkInterface::allAddresses()) {
        if (local.protocol() == QAbstractSocket::IPv4Protocol && !local.isLoopback())
            out << QStringLiteral("http://%1:%2/").arg(local.toString()).arg(port());
    }
    out << QStringLiteral("http://127.0.0.1:%1/").arg(port());
    return out;
}

bool RemoteService::pairingRequired() const {
    return !options_.address.isLoopback();
}

std::vector<QString> RemoteService::eventClients() const {
    return hub_->peers();
}

void RemoteService::onNewConnection() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        const QString peer = PeerText(socket->peerAddress());
        const auto fromPeer = std::count_if(connections_.begin(), connections_.end(),
                                            [&](const Connection& c) { return c.peer == peer; });
        // The counts are taken before the new connection is added: with 64 open from one address
        // the next is aborted without an answer, and so is any beyond 256 in all.
        if (int(connections_.size()) >= kMaxConnections || fromPeer >= kMaxConnectionsPerClient) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* connection = new HttpConnection(
            socket, [this](HttpConnection& c, const HttpRequest& r) { onRequest(c, r); }, this);
        connect(connection, &HttpConnection::finished, this, &RemoteService::dropConnection);
        connections_.push_back({connection, peer});
    }
}

void RemoteService::dropConnection(HttpConnection* connection) {
    std::erase_if(connections_, [&](const Connection& c) { return c.connection == connection; });
    // The call comes from the connection's own signal, so it may be deleted only once control is
    // back in the event loop.
    connection->deleteLater();
}

// The order matters: the rate limit comes first, so refused requests use up tokens too; then Host,
// since Origin is checked against it; then the token. The WebSocket is opened only after all of
// them, as handle never sees the events path.
void RemoteService::onRequest(HttpConnection& connection, const HttpRequest& request) {
    QTcpSocket* socket = connection.socket();
    const QString peer = PeerText(socket->peerAddress());
    // A handshake is answered without keep-alive when it is refused, even if the client asked for
    // it.
    const bool keep = request.keepAlive() && !request.wantsWebSocket();
    auto refuse = [&](int status, std::string_view message) {
        connection.respond(JsonError(status, message), keep);
    };
    if (!requests_.allow(peer.toStdString())) return refuse(429, "too many requests");
    const std::string local = PeerText(socket->localAddress()).toStdString();
    const auto host = request.header("host");
    if (!host || !HostAllowed(*host, local, server_->serverPort()))
        return refuse(403, "the Host header does not name this service");
    if (!OriginAllowed(request.header("origin"), *host))
        return refuse(403, "requests from other sites are refused");
    if (pairingRequired() && !RemoteApi::OpenWithoutToken(request)) {
        const auto token = RequestToken(request);
        if (!token || !pairing_->accepts(*token)) return refuse(401, "pairing required");
    }
    if (request.path == kEventsPath) {
        if (!request.wantsWebSocket() || request.method != "GET")
            return refuse(400, "the events are a WebSocket");
        if (hub_->count() >= kMaxEventClients) return refuse(503, "too many event clients");
        return openEvents(connection);
    }
    connection.respond(api_->handle(request, peer), keep);
}

void RemoteService::openEvents(HttpConnection& connection) {
    // The WebSocket server reads the handshake still waiting in the socket.
    sockets_->handleConnection(connection.releaseSocket());
}

void RemoteService::onEventsSocket() {
    while (QWebSocket* socket = sockets_->nextPendingConnection()) {
        // The watcher gathers changes even while nobody listens. They are dropped before the first
        // client is added, or it would get old changes as new ones; with others listening they are
        // kept, as those clients still wait for them.
        if (hub_->count() == 0) {
            watcher_->takeChangedFields();  // nobody heard the changes before
            watcher_->takeMaxVolumesChanged();
        }
        hub_->add(socket, Event("hello", "device", api_->deviceJson()));
    }
}

// The returned text is the reply to the sender, empty on success. Messages have a limiter of their
// own, so a dragged fader does not use up the tokens for requests.
QString RemoteService::onEventMessage(const QString& message, const QString& peer) {
    if (!messages_.allow(peer.toStdString()))
        return Event("error", "error", QStringLiteral("too many messages"));
    // Text that is not a JSON object gives an empty object, whose missing type ends as "unknown
    // message".
    const QJsonObject object = QJsonDocument::fromJson(message.toUtf8()).object();
    if (object["type"].toString() != QLatin1String("set"))
        return Event("error", "error", QStringLiteral("unknown message"));
    // On success applyEdits emits `edited`, which runs publishChanges before this returns, so the
    // new values go out as a fields event.
    const auto error = api_->applyEdits(ParseEdits(object["fields"].toObject(), api_->host().image));
    if (!error) return {};
    return Compact(QJsonObject{{"type", "error"},
                               {"error", QString::fromStdString(error->message)},
                               {"field", QString::fromStdString(error->field)}});
}

void RemoteService::publishChanges() {
    // Leaves before the watcher is asked, so its changes stay until onEventsSocket drops them.
    if (hub_->count() == 0) return;
    const auto changed = watcher_->takeChangedFields();
    if (!changed.empty()) {
        QJsonObject fields;
        for (const catalog::Field* field : changed) {
            fields[QString::fromStdString(field->name)] =
                FieldJson(api_->host().image, *field, false);
        }
        hub_->broadcast(Event("fields", "fields", fields));
    }
    // Called even when no field changed, since this is how the timer notices a changed device
    // state, such as a transfer that began or ended.
    publishDevice();
}

void RemoteService::publishDevice() {
    // Clears the watcher's mark; its result is not needed, because the maximum volumes are part of
    // the JSON compared below.
    watcher_->takeMaxVolumesChanged();
    const QJsonObject device = api_->deviceJson();
    if (device == lastDevice_) return;
    // Stored before sending and also with no clients: a later one gets the current device in its
    // hello.
    lastDevice_ = device;
    hub_->broadcast(Event("device", "device", device));
}

void RemoteService::publishTransfer(QJsonObject transfer) {
    transfer["type"] = "transfer";
    hub_->broadcast(Compact(transfer));
}

void RemoteService::updateWatching() {
    // Called again on each change of the client list, so an active timer is left alone; starting
    // it anew would put off its next tick.
    if (hub_->count() > 0 && running()) {
        if (!watch_.isActive()) watch_.start();
    } else {
        watch_.stop();
    }
}

}  // namespace kdsp::remote
