// The remote service: an HTTP/1.1 server for the API and the phone page, and the events
// WebSocket, over the live image of a host (the editor or `kdsp serve`).
//
// Safe by default: it listens on 127.0.0.1; on any other address every request but the
// page and the pairing needs the token of a paired client. Every request must name this
// service in Host (and, from a browser, in Origin), bodies are small, and each client
// address gets at most `requestsPerSecond` requests a second.
//
// The HTTP server is a small one of its own over QTcpServer: the Qt HTTP server of Qt 6.4
// buffers a request's whole body before any code of ours sees it, and upgrades any path to a
// WebSocket without letting us check Host, Origin or the token first; both are needed here.
#pragma once

#include <QHostAddress>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <vector>

#include "remote/rate_limiter.h"
#include "remote/remote_host.h"

class QTcpServer;
class QWebSocketServer;

namespace kdsp::remote {

class ChangeWatcher;
class EventHub;
class HttpConnection;
class Pairing;
class RemoteApi;
struct HttpRequest;

inline constexpr quint16 kDefaultPort = 8642;
inline constexpr int kDefaultRequestsPerSecond = 50;
// Messages on the events socket carry the page's live edits (a dragged fader); they are
// limited apart from the requests, at twice the rate a fader drag needs.
inline constexpr int kDefaultMessagesPerSecond = 200;
inline constexpr int kMaxConnections = 256;
inline constexpr int kMaxConnectionsPerClient = 64;
// How often the live image is compared with the last copy while clients listen.
inline constexpr int kWatchIntervalMs = 5;

struct RemoteOptions {
    QHostAddress address = QHostAddress(QHostAddress::LocalHost);
    quint16 port = kDefaultPort;  // 0: any free port (tests)
    QString tokenFile;            // empty: Pairing::DefaultTokenFile()
    int requestsPerSecond = kDefaultRequestsPerSecond;
    int messagesPerSecond = kDefaultMessagesPerSecond;
    RateLimiter::Clock clock;  // empty: a steady clock
    qint64 maxUnsentEventBytes = 256 * 1024;
};

class RemoteService : public QObject {
    Q_OBJECT
  public:
    RemoteService(RemoteHost host, RemoteOptions options, QObject* parent = nullptr);
    ~RemoteService() override;

    // Starts listening; false with the reason in `error` when the address cannot be used.
    bool start(QString* error = nullptr);
    void stop();
    bool running() const;
    QHostAddress address() const { return options_.address; }
    quint16 port() const;
    // "http://127.0.0.1:8642/"
    QString url() const;
    // The addresses a browser can open: on a wildcard address (0.0.0.0, ::) one for each IPv4
    // address of the machine, the loopback one last; otherwise url() alone.
    QStringList urls() const;

    bool pairingRequired() const;
    Pairing& pairing() { return *pairing_; }
    const Pairing& pairing() const { return *pairing_; }
    // The addresses of the clients listening to events, in the order they came.
    std::vector<QString> eventClients() const;

    // Compares the live image with the last copy and sends what changed; runs by itself
    // while clients listen.
    void publishChanges();

  signals:
    void clientsChanged();
    void pairingCodeChanged(const QString& code);

  private:
    void onNewConnection();
    void onRequest(HttpConnection& connection, const HttpRequest& request);
    void openEvents(HttpConnection& connection);
    void onEventsSocket();
    QString onEventMessage(const QString& message, const QString& peer);
    void publishDevice();
    void publishTransfer(QJsonObject transfer);
    void updateWatching();
    void dropConnection(HttpConnection* connection);

    RemoteOptions options_;
    std::unique_ptr<Pairing> pairing_;
    std::unique_ptr<RemoteApi> api_;
    std::unique_ptr<ChangeWatcher> watcher_;
    std::unique_ptr<EventHub> hub_;
    std::unique_ptr<QTcpServer> server_;
    std::unique_ptr<QWebSocketServer> sockets_;
    RateLimiter requests_;
    RateLimiter messages_;
    QTimer watch_;
    QJsonObject lastDevice_;
    struct Connection {
        HttpConnection* connection;
        QString peer;
    };
    std::vector<Connection> connections_;
};

}  // namespace kdsp::remote
