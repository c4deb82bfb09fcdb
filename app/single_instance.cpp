#include "app/single_instance.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>
#include <cstring>

namespace kdsp {
namespace {

constexpr int kConnectTimeoutMs = 500;
constexpr int kWriteTimeoutMs = 1000;

}  // namespace

SingleInstance::SingleInstance(QString name, QObject* parent, PeerCheck trusted)
    : QObject(parent), name_(std::move(name)), trusted_(std::move(trusted)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::handOverToRunningCopy() {
    if (server_ || name_.isEmpty()) return false;
    Answer answer = tellRunningCopy();
    if (answer != Answer::Nobody) return answer == Answer::Ours;
    if (listen()) return false;
    // The name is taken: by a copy that started a moment ago, or by the socket of a copy
    // that ended without cleaning up. Only a name nobody answers on may be removed.
    answer = tellRunningCopy();
    if (answer != Answer::Nobody) return answer == Answer::Ours;
    QLocalServer::removeServer(name_);
    if (listen()) return false;
    answer = tellRunningCopy();
    if (answer == Answer::Nobody) problem_ = "cannot listen on " + name_.toStdString();
    return answer == Answer::Ours;
}

SingleInstance::Answer SingleInstance::tellRunningCopy() {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(kConnectTimeoutMs)) return Answer::Nobody;
    if (!trusted_(socket.socketDescriptor())) {
        problem_ = "the instance socket " + name_.toStdString() + " belongs to another user";
        return Answer::Stranger;
    }
    socket.write(kActivateMessage, static_cast<qint64>(std::strlen(kActivateMessage)));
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
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!trusted_(socket->socketDescriptor())) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                if (socket->readLine() == QByteArray(kActivateMessage)) emit activationRequested();
            }
        });
    }
}

void BringToFront(QWidget& window) {
    if (window.isMinimized())
        window.showNormal();
    else
        window.show();
    window.raise();
    window.activateWindow();
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &window) {
        modal->raise();
        modal->activateWindow();
    }
}

}  // namespace kdsp
