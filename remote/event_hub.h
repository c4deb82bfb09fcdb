// The WebSocket clients of /api/v1/events. Every event goes to every client; a client whose
// unsent data grows beyond a limit has stopped reading and is dropped, so that one stalled
// phone neither slows the editor nor makes it hold an ever-growing queue.
#pragma once

#include <QObject>
#include <QString>
#include <QWebSocket>
#include <functional>
#include <memory>
#include <vector>

namespace kdsp::remote {

inline constexpr qint64 kDefaultMaxUnsentBytes = 256 * 1024;
// A message from a client: an edit is at most a few hundred bytes.
inline constexpr quint64 kMaxIncomingMessageBytes = 64 * 1024;

class EventHub : public QObject {
    Q_OBJECT
  public:
    // Called with each text message of a client; the returned text, when not empty, is sent
    // back to that client alone.
    using MessageHandler = std::function<QString(const QString& message, const QString& peer)>;

    explicit EventHub(qint64 maxUnsentBytes = kDefaultMaxUnsentBytes, QObject* parent = nullptr);
    ~EventHub() override;

    void setMessageHandler(MessageHandler handler) { onMessage_ = std::move(handler); }
    // Takes the client; `greeting` is its first message.
    void add(QWebSocket* socket, const QString& greeting);
    void broadcast(const QString& message);
    void closeAll();

    int count() const { return static_cast<int>(clients_.size()); }
    // The clients' addresses, in the order they came.
    std::vector<QString> peers() const;

  signals:
    void clientsChanged();

  private:
    void remove(QWebSocket* socket, bool abort);

    qint64 maxUnsent_;
    std::vector<QWebSocket*> clients_;
    MessageHandler onMessage_;
};

// The peer address as people write it: IPv4 for an IPv4-mapped IPv6 address.
QString PeerText(const QHostAddress& address);

}  // namespace kdsp::remote
