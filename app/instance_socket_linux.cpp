/*
 * Finds a folder for the instance socket that only this user can enter, and identifies the user
 * behind a connection. ForProgram tries the session's runtime folder first and the temporary
 * folder second, and both must pass IsPrivate. Only the name is made here; creating the socket is
 * left to the caller. Folder owner and peer are both compared with the effective user id.
 */
#if defined(__linux__)
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "app/instance_socket.h"

namespace kdsp::instance_socket {
namespace {

constexpr char kFallbackPrefix[] = "/kdsp-editor-";
constexpr char kSocketSuffix[] = ".socket";

// Only this user may look into, create in, or rename inside the folder.
bool IsPrivate(const struct stat& st) {
    // The mask 077 covers every group and other bit: mode 0700 passes, while 0750 leaves 050 and
    // is refused.
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

std::string AbsoluteFromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    // A relative path counts as unset, because it would name a different folder for each working
    // directory.
    return value && value[0] == '/' ? std::string(value) : std::string();
}

std::string RuntimeFolder() {
    const std::string folder = AbsoluteFromEnvironment("XDG_RUNTIME_DIR");
    struct stat st {};
    // Failure carries no problem text, since ForProgram still has the fallback folder to try.
    if (folder.empty() || ::stat(folder.c_str(), &st) != 0 || !IsPrivate(st)) return {};
    return folder;
}

// A folder of ours in the shared temporary folder. Anyone may create that name first, so
// what is found there is checked on a descriptor opened without following links.
std::string FallbackFolder(std::string* problem) {
    std::string base = AbsoluteFromEnvironment("TMPDIR");
    if (base.empty()) base = "/tmp";
    const std::string folder = base + kFallbackPrefix + std::to_string(::geteuid());
    // EEXIST is the usual result after the first run. It says nothing about who owns the folder,
    // so the checks below run in either case.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        *problem = "cannot create the folder " + folder + ": " + std::strerror(errno);
        return {};
    }
    // O_DIRECTORY and O_NOFOLLOW make the open fail on a file or a link. fstat then judges the
    // opened folder itself, without looking the name up again.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    const bool ok = fd >= 0 && ::fstat(fd, &st) == 0 && IsPrivate(st);
    if (fd >= 0) ::close(fd);
    if (!ok) {
        *problem = folder + " is not a folder of this user alone";
        return {};
    }
    return folder;
}

}  // namespace

SocketName ForProgram(const QString& baseName) {
    SocketName result;
    std::string folder = RuntimeFolder();
    if (folder.empty()) folder = FallbackFolder(&result.problem);
    // With neither folder usable, name stays empty and problem holds the fallback's reason.
    if (!folder.empty()) {
        result.name = QString::fromLocal8Bit(folder) + QLatin1Char('/') + baseName +
                      QLatin1String(kSocketSuffix);
    }
    return result;
}

bool PeerIsThisUser(qintptr socketDescriptor) {
    struct ucred peer {};
    socklen_t size = sizeof peer;
    // The kernel writes the length it filled in back to size; a failed call or a different length
    // counts as another user.
    return socketDescriptor >= 0 &&
           ::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer,
                        &size) == 0 &&
           size == sizeof peer && peer.uid == ::geteuid();
}

}  // namespace kdsp::instance_socket
#endif
