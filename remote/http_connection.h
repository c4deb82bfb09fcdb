// One client connection of the remote service: reads requests with the bounded parser and
// hands each complete one to the service, keeps the connection for the next one, and ends
// connections that stay silent. The socket's read buffer is capped at one header block and
// one body, so a client that sends more than that is never buffered beyond it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>

#include "remote/http_request.h"
#include "remote/http_response.h"

namespace kdsp::remote {

inline constexpr int kIdleTimeoutMs = 30'000;

class HttpConnection : public QObject {
    Q_OBJECT
  public:
    // Called for every complete request. A WebSocket handshake is left unread in the socket,
    // for the WebSocket server to read (see releaseSocket).
    using Handler = std::function<void(HttpConnection&, const HttpRequest&)>;

    HttpConnection(QTcpSocket* socket, Handler handler, QObject* parent = nullptr);
    ~HttpConnection() override;

    QTcpSocket* socket() const { return socket_; }
    // Writes the answer; without `keepAlive` the connection closes once it is written.
    void respond(const HttpResponse& response, bool keepAlive);
    // Hands the socket over (to the WebSocket server) and ends this connection.
    QTcpSocket* releaseSocket();

  signals:
    void finished(HttpConnection* connection);

  private:
    void onReadyRead();
    void close();
    void finish();  // tells the service once

    QPointer<QTcpSocket> socket_;
    Handler handler_;
    QTimer idle_;
    bool closing_ = false;
    bool reading_ = false;
    bool finished_ = false;
};

}  // namespace kdsp::remote
