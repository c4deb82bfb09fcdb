// What the single-instance guard needs from the operating system: a socket name that only
// this user can listen on or connect to, and the owner of the process at the other end of a
// connection. Linux implements both in instance_socket_linux.cpp; other systems get the
// fallbacks of instance_socket_other.cpp.
#pragma once

#include <QString>
#include <QtGlobal>
#include <string>

namespace kdsp::instance_socket {

struct SocketName {
    QString name;         // empty when no safe place could be had
    std::string problem;  // why, then
};

// On Linux a socket file in a folder only this user can enter: the session's runtime folder
// ($XDG_RUNTIME_DIR) when it is private to the user, otherwise a folder of our own in the
// temporary folder, created with access for the user alone and refused when someone else
// made it, it is a link, or others may enter it.
SocketName ForProgram(const QString& baseName);

// True when the process at the other end of a connected local socket runs as this user.
bool PeerIsThisUser(qintptr socketDescriptor);

}  // namespace kdsp::instance_socket
