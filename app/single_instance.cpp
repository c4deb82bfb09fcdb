#include "app/single_instance.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>
#include <cstring>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#else
#include <QRegularExpression>
#include <QStandardPaths>
#endif

namespace kdsp {
namespace {

constexpr int kConnectTimeoutMs = 500;
constexpr int kWriteTimeoutMs = 1000;

QString UserIdentity() {
#if defined(Q_OS_UNIX)
    return QString::number(::getuid());
#else
    QString user = qEnvironmentVariable("USERNAME");
    if (user.isEmpty()) user = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    return user.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
#endif
}

}  // namespace

QString SingleInstanceName(const QString& baseName) {
    return baseName + QLatin1Char('-') + UserIdentity();
}

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::handOverToRunningCopy() {
    if (server_) return false;
    if (tellRunningCopy()) return true;
    if (listen()) return false;
    // The name is taken: by a copy that started a moment ago, or by the socket of a copy
    // that ended without cleaning up. Only a name nobody answers on may be removed.
    if (tellRunningCopy()) return true;
    QLocalServer::removeServer(name_);
    if (listen()) return false;
    return tellRunningCopy();
}

bool SingleInstance::tellRunningCopy() {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
    socket.write(kActivateMessage, static_cast<qint64>(std::strlen(kActivateMessage)));
    socket.waitForBytesWritten(kWriteTimeoutMs);
    socket.disconnectFromServer();
    return true;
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
