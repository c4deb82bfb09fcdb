// One running editor per user: a second start hands "activate" to the running copy through
// a local socket and ends, and with it the preset file it was started with (a file opened
// from the desktop while the editor runs); the running copy brings its window to the front
// and opens the file. The socket lives
// where only this user can reach it, and either end checks that the other runs as this user
// before it trusts it: a copy that finds no safe place, or someone else's socket, runs on
// its own.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "app/instance_socket.h"

class QLocalServer;

namespace kdsp {

inline constexpr char kActivateMessage[] = "activate\n";
// Followed by the file's absolute path, percent-encoded so that any name fits on one line.
inline constexpr char kOpenMessage[] = "open ";

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    // Decides from a connected socket's descriptor whether the other end is this user's.
    using PeerCheck = std::function<bool(qintptr)>;

    // `name` is the socket's, from instance_socket::ForProgram; an empty one leaves every
    // copy on its own.
    explicit SingleInstance(QString name, QObject* parent = nullptr,
                            PeerCheck trusted = instance_socket::PeerIsThisUser);
    ~SingleInstance() override;

    // True when another copy of this user runs and was told to come to the front: this
    // process should end. Otherwise this copy takes the name when it can (a socket left
    // behind by a crashed copy is removed) and answers later starts. False from then on.
    // `file`, when given, is handed over to be opened there.
    bool handOverToRunningCopy(const QString& file = {});
    bool isPrimary() const { return server_ != nullptr; }
    const QString& name() const { return name_; }
    // Why this copy runs on its own though the name may be in use: empty when it is not.
    const std::string& problem() const { return problem_; }

  signals:
    // A later start asked this copy to come to the front.
    void activationRequested();
    // A later start was given this file (an absolute path) to open.
    void openRequested(const QString& file);

  private:
    enum class Answer { Ours, Nobody, Stranger };
    Answer tellRunningCopy(const QString& file);
    bool listen();
    void onConnection();
    void OnLine(const QByteArray& line);

    QString name_;
    PeerCheck trusted_;
    std::string problem_;
    QLocalServer* server_ = nullptr;
};

// Shows a window in front: restored when minimised, raised and activated; a modal page open
// above it comes along.
void BringToFront(QWidget& window);

}  // namespace kdsp
