/*
 * Plays both ends of the instance socket. A starting copy first tries to reach a running one and
 * hands its request over as text lines; if nobody answers, it listens on the name itself, and a
 * set server_ marks it as the copy that answers. From then on onConnection checks each peer,
 * collects complete lines and passes them to OnLine, which turns them into signals. That receiving
 * part needs a running Qt event loop.
 */
#include "app/single_instance.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>
#include <cstring>

namespace kdsp {
namespace {

constexpr int kConnectTimeoutMs = 500;
constexpr int kWriteTimeoutMs = 1000;
// Longer than any path a file system takes, percent-encoded.
constexpr qint64 kMaxLineBytes = 16 * 1024;

}  // namespace

SingleInstance::SingleInstance(QString name, QObject* parent, PeerCheck trusted)
    : QObject(parent), name_(std::move(name)), trusted_(std::move(trusted)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::handOverToRunningCopy(const QString& file) {
    // With server_ set, a connection would reach this very object.
    if (server_ || name_.isEmpty()) return false;
    Answer answer = tellRunningCopy(file);
    if (answer != Answer::Nobody) return answer == Answer::Ours;
    if (listen()) return false;
    // The name is taken: by a copy that started a moment ago, or by the socket of a copy
    // that ended without cleaning up. Only a name nobody answers on may be removed.
    answer = tellRunningCopy(file);
    if (answer != Answer::Nobody) return answer == Answer::Ours;
    QLocalServer::removeServer(name_);
    if (listen()) return false;
    // Another start can take the name between the removal and listen(), so it is asked once more.
    answer = tellRunningCopy(file);
    if (answer == Answer::Nobody) problem_ = "cannot listen on " + name_.toStdString();
    return answer == Answer::Ours;
}

SingleInstance::Answer SingleInstance::tellRunningCopy(const QString& file) {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(kConnectTimeoutMs)) return Answer::Nobody;
    // Checked before anything is written, so a peer that fails the check receives neither message.
    if (!trusted_(socket.socketDescriptor())) {
        problem_ = "the instance socket " + name_.toStdString() + " belongs to another user";
        return Answer::Stranger;
    }
    QByteArray message(kActivateMessage);
    if (!file.isEmpty()) {
        // The path is made absolute because the running copy may have another working directory:
        // "a b" in /x goes out as "open %2Fx%2Fa%20b" and a newline.
        message += kOpenMessage + QFileInfo(file).absoluteFilePath().toUtf8().toPercentEncoding() +
                   '\n';
    }
    socket.write(message);
    socket.waitForBytesWritten(kWriteTimeoutMs);
    socket.disconnectFromServer();
    return Answer::Ours;
}

bool SingleInstance::listen() {
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name_)) {
        delete server;
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
    server_ = server;
    return true;
}

void SingleInstance::onConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // Connected before the check, so that abort() on a rejected socket also ends in its
        // deletion.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!trusted_(socket->socketDescriptor())) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) OnLine(socket->readLine(kMaxLineBytes + 1));
            // Nothing of ours is that long: a peer that sends more is not heard further.
            if (socket->bytesAvailable() > kMaxLineBytes) socket->abort();
        });
    }
}

void SingleInstance::OnLine(const QByteArray& line) {
    if (line == QByteArray(kActivateMessage)) {
        emit activationRequested();
    } else if (line.startsWith(kOpenMessage) && line.endsWith('\n')) {
        // mid() drops the five characters of "open " and chopped(1) the newline, both of which the
        // condition above has confirmed.
        const QString file = QString::fromUtf8(QByteArray::fromPercentEncoding(
            line.mid(qsizetype(std::strlen(kOpenMessage))).chopped(1)));
        if (QFileInfo(file).isAbsolute()) emit openRequested(file);
    }
}

void BringToFront(QWidget& window) {
    if (window.isMinimized())
        window.showNormal();
    else
        window.show();
    window.raise();
    window.activateWindow();
    // Raised after the window, which could otherwise end up covering its modal page.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &window) {
        modal->raise();
        modal->activateWindow();
    }
}

}  // namespace kdsp
