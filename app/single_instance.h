// One running editor per user: a second start hands "activate" to the running copy through
// a local socket and ends; the running copy brings its window to the front. The socket name
// carries the user's identity, so copies of different users do not see each other.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace kdsp {

inline constexpr char kActivateMessage[] = "activate\n";

// "kdsp-edit-<uid>" on Unix, "kdsp-edit-<user name>" elsewhere.
QString SingleInstanceName(const QString& baseName);

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    explicit SingleInstance(QString name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when another copy runs and was told to come to the front: this process should end.
    // Otherwise this copy takes the name (a socket left behind by a crashed copy is removed)
    // and answers later starts. False from then on.
    bool handOverToRunningCopy();
    bool isPrimary() const { return server_ != nullptr; }
    const QString& name() const { return name_; }

  signals:
    // A later start asked this copy to come to the front.
    void activationRequested();

  private:
    bool tellRunningCopy();
    bool listen();
    void onConnection();

    QString name_;
    QLocalServer* server_ = nullptr;
};

// Shows a window in front: restored when minimised, raised and activated; a modal page open
// above it comes along.
void BringToFront(QWidget& window);

}  // namespace kdsp
