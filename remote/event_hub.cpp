/*
 * Keeps the list of connected WebSocket clients, greets each one, passes its messages to the
 * handler and sends broadcasts to all. The hub becomes the sockets' parent, and a client leaves
 * the list through remove alone, whether it disconnected, stalled or closeAll ran.
 */
#include "remote/event_hub.h"

#include <QHostAddress>
#include <algorithm>

namespace kdsp::remote {

QString PeerText(const QHostAddress& address) {
    bool mapped = false;
    // mapped is also true for a plain IPv4 address, so only real IPv6 addresses take the second
    // branch.
    const quint32 v4 = address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(v4).toString() : address.toString();
}

EventHub::EventHub(qint64 maxUnsentBytes, QObject* parent)
    : QObject(parent), maxUnsent_(maxUnsentBytes) {}

EventHub::~EventHub() {
    closeAll();
}

void EventHub::add(QWebSocket* socket, const QString& greeting) {
    socket->setParent(this);
    socket->setMaxAllowedIncomingMessageSize(kMaxIncomingMessageBytes);
    socket->setMaxAllowedIncomingFrameSize(kMaxIncomingMessageBytes);
    clients_.push_back(socket);
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { remove(socket, false); });
    connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& text) {
        if (!onMessage_) return;
        const QString reply = onMessage_(text, PeerText(socket->peerAddress()));
        if (!reply.isEmpty()) socket->sendTextMessage(reply);
    });
    socket->sendTextMessage(greeting);
    emit clientsChanged();
}

void EventHub::broadcast(const QString& message) {
    // Collected first and dropped after the loop, since remove erases from clients_ and would
    // invalidate the iteration.
    std::vector<QWebSocket*> stalled;
    for (QWebSocket* socket : clients_) {
        socket->sendTextMessage(message);
        if (socket->bytesToWrite() > maxUnsent_) stalled.push_back(socket);
    }
    for (QWebSocket* socket : stalled) remove(socket, true);
}

void EventHub::closeAll() {
    while (!clients_.empty()) remove(clients_.back(), true);
}

std::vector<QString> EventHub::peers() const {
    std::vector<QString> out;
    for (const QWebSocket* socket : clients_) out.push_back(PeerText(socket->peerAddress()));
    return out;
}

void EventHub::remove(QWebSocket* socket, bool abort) {
    const auto it = std::find(clients_.begin(), clients_.end(), socket);
    if (it == clients_.end()) return;
    clients_.erase(it);
    // Cut before abort, whose disconnected signal would otherwise call remove again.
    disconnect(socket, nullptr, this, nullptr);
    if (abort) socket->abort();
    // Deleted later because remove can run inside one of the socket's own signals.
    socket->deleteLater();
    emit clientsChanged();
}

}  // namespace kdsp::remote
