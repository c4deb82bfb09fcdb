/*
 * Turns the bytes of one socket into requests for a handler and writes the answers back.
 * onReadyRead parses what is buffered, the handler may call respond or releaseSocket, and closing_
 * stops further reading once a last answer is under way. An end by time-out, disconnect or
 * hand-over reaches finish, which emits finished a single time.
 */
#include "remote/http_connection.h"

namespace kdsp::remote {
namespace {

// Room for the largest request the parser accepts, and its line ends.
constexpr qint64 kReadBufferBytes = kMaxHeaderBytes + kMaxBodyBytes + 4;

}  // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, Handler handler, QObject* parent)
    : QObject(parent), socket_(socket), handler_(std::move(handler)) {
    socket_->setParent(this);
    // The cap holds 8192 header bytes, 65536 body bytes and 4 more; a lower one could leave a
    // permitted request Incomplete for good.
    socket_->setReadBufferSize(kReadBufferBytes);
    idle_.setSingleShot(true);
    idle_.setInterval(kIdleTimeoutMs);
    connect(&idle_, &QTimer::timeout, this, &HttpConnection::close);
    connect(socket_, &QTcpSocket::readyRead, this, &HttpConnection::onReadyRead);
    connect(socket_, &QTcpSocket::disconnected, this, &HttpConnection::finish);
    connect(socket_, &QTcpSocket::bytesWritten, this, [this] {
        if (closing_ && socket_ && socket_->bytesToWrite() == 0) socket_->disconnectFromHost();
    });
    idle_.start();
    // Bytes that arrived before the connect above may bring no further readyRead, so they are read
    // from the event loop, after the constructor has returned.
    if (socket_->bytesAvailable() > 0) QTimer::singleShot(0, this, &HttpConnection::onReadyRead);
}

HttpConnection::~HttpConnection() = default;

void HttpConnection::respond(const HttpResponse& response, bool keepAlive) {
    if (!socket_ || closing_) return;
    const std::string bytes = SerializeResponse(response, keepAlive);
    socket_->write(bytes.data(), static_cast<qint64>(bytes.size()));
    if (!keepAlive) {
        closing_ = true;
        if (socket_->bytesToWrite() == 0) socket_->disconnectFromHost();
    }
}

QTcpSocket* HttpConnection::releaseSocket() {
    QTcpSocket* socket = socket_;
    socket_ = nullptr;
    idle_.stop();
    if (socket) {
        disconnect(socket, nullptr, this, nullptr);
        socket->setParent(nullptr);
        socket->setReadBufferSize(0);
    }
    finish();
    return socket;
}

void HttpConnection::close() {
    if (socket_) socket_->abort();
    finish();
}

void HttpConnection::finish() {
    if (finished_) return;
    finished_ = true;
    emit finished(this);
}

void HttpConnection::onReadyRead() {
    // A handler may answer, hand the socket over or close; requests already buffered behind
    // the current one wait for the next round.
    if (reading_) return;
    reading_ = true;
    while (socket_ && !closing_ && socket_->bytesAvailable() > 0) {
        // Only peeked: an incomplete request stays in the socket and is parsed again from its
        // start when more arrives.
        const QByteArray data = socket_->peek(socket_->bytesAvailable());
        ParseOutcome outcome = ParseHttpRequest(std::string_view(data.constData(), data.size()));
        if (outcome.kind == ParseOutcome::Kind::Incomplete) break;
        if (outcome.kind == ParseOutcome::Kind::Refused) {
            respond(JsonError(outcome.status, outcome.reason), false);
            break;
        }
        // Restarted by complete requests alone, so sending single bytes does not extend the 30
        // seconds.
        idle_.start();
        // Skipped before the handler runs, as the handler may take socket_ away.
        if (!outcome.request.wantsWebSocket()) socket_->skip(static_cast<qint64>(outcome.consumed));
        handler_(*this, outcome.request);
        if (outcome.request.wantsWebSocket()) break;
    }
    reading_ = false;
}

}  // namespace kdsp::remote
