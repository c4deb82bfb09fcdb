// The editor's remote control: the remote service over the editor's own live image, device
// and scheduler, switched on and off from the "Remote control…" dialog of the preset menu.
// A phone edits the same image the pages show; its edits reload the pages, the pages' edits
// reach the phone as events.
#pragma once

#include <QDialog>
#include <QHostAddress>
#include <QString>
#include <memory>

#include "remote/remote_service.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace kdsp {

class EditorContext;

inline constexpr char kRemoteControlCaption[] = "Remote control…";

class RemoteControl : public QObject {
    Q_OBJECT
  public:
    // `tokenFile` empty: the user's configuration folder.
    explicit RemoteControl(EditorContext& context, QString tokenFile = {});
    ~RemoteControl() override;

    // Starts (or restarts) the service on the address; false with the reason in `error`.
    bool start(const QHostAddress& address, quint16 port, QString* error = nullptr);
    void stop();
    // Null while switched off.
    remote::RemoteService* service() const { return service_.get(); }

  signals:
    void changed();  // switched on or off, a client came or went, a new pairing code

  private:
    void reloadPagesSoon();

    EditorContext& context_;
    QString tokenFile_;
    std::unique_ptr<remote::RemoteService> service_;
    bool reloadQueued_ = false;
};

// The dialog: on/off, the address and port, the page's address, the pairing code, the
// clients listening now and the paired clients (with Revoke).
class RemoteDialog : public QDialog {
    Q_OBJECT
  public:
    explicit RemoteDialog(RemoteControl& control, QWidget* parent = nullptr);

    QCheckBox* enabled;
    QLineEdit* address;
    QSpinBox* port;
    QLabel* url;
    QLabel* code;
    QLabel* error;
    QListWidget* clients;
    QListWidget* paired;
    QPushButton* revoke;

  private:
    void apply();
    void refresh();

    RemoteControl& control_;
};

}  // namespace kdsp
