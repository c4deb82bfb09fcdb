#if !defined(__linux__)
#include <QRegularExpression>
#include <QStandardPaths>

#include "app/instance_socket.h"

namespace kdsp::instance_socket {

// Elsewhere the name carries the user's name, and the system keeps local sockets of
// different users apart.
SocketName ForProgram(const QString& baseName) {
    QString user = qEnvironmentVariable("USERNAME");
    if (user.isEmpty()) user = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    user.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return {baseName + QLatin1Char('-') + user, {}};
}

bool PeerIsThisUser(qintptr) {
    return true;
}

}  // namespace kdsp::instance_socket
#endif
