/*
 * Runs the remote service for the editor and shows its state in a dialog. RemoteControl owns at
 * most one service, made by start and dropped by stop, and reports through its changed signal.
 * RemoteDialog takes what it shows from the service: apply starts or stops it, and changed leads
 * back to refresh, which refills the widgets. The service gets a callback that asks for a page
 * reload, and requests arriving close together share one.
 */
#include "ui/remote/remote_control.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdint>

#include "app/edit_history.h"
#include "app/editor_context.h"
#include "app/transmit_scheduler.h"
#include "remote/pairing.h"

namespace kdsp {

RemoteControl::RemoteControl(EditorContext& context, QString tokenFile)
    : context_(context), tokenFile_(std::move(tokenFile)) {}

RemoteControl::~RemoteControl() = default;

bool RemoteControl::start(const QHostAddress& address, quint16 port, QString* error) {
    // A running service is dropped before the new one is made, so a restart on the same port does
    // not meet its own old listener. If the new start fails, no service is left.
    stop();
    remote::RemoteOptions options;
    options.address = address;
    options.port = port;
    options.tokenFile = tokenFile_;
    remote::RemoteHost host{context_.image(), context_.maxVolumes(), context_.device(),
                            context_.scheduler(), context_.link(), [this] { reloadPagesSoon(); }};
    service_ = std::make_unique<remote::RemoteService>(host, options);
    if (!service_->start(error)) {
        service_.reset();
        // Sent on failure too, so that listeners read the state again and find no service.
        emit changed();
        return false;
    }
    // From here on the service's own changes are passed on as changed, so listeners need no
    // connection to a service that may be replaced.
    connect(service_.get(), &remote::RemoteService::clientsChanged, this, &RemoteControl::changed);
    connect(service_.get(), &remote::RemoteService::pairingCodeChanged, this,
            &RemoteControl::changed);
    emit changed();
    return true;
}

void RemoteControl::stop() {
    // With nothing running there is no change to report, so no signal is sent.
    if (!service_) return;
    service_.reset();
    emit changed();
}

// A dragged fader on the phone sends many edits; the pages are reloaded once for all of
// them, from the event loop.
void RemoteControl::reloadPagesSoon() {
    if (reloadQueued_) return;
    reloadQueued_ = true;
    // Zero delay means the next pass of the event loop. With this as the context object, the call
    // is dropped if the RemoteControl is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the reload, so that a request made while the pages reload queues another
        // one.
        reloadQueued_ = false;
        context_.reloadAllPages();
        // A phone's edits are the user's too: undoable, and they mark the preset modified. A
        // dragged slider sends many; they make one step once they pause, as a wheel burst does.
        context_.history().burst(reinterpret_cast<std::uintptr_t>(this));
    });
}

RemoteDialog::RemoteDialog(RemoteControl& control, QWidget* parent)
    : QDialog(parent), control_(control) {
    setWindowTitle(tr("Remote control"));
    enabled = new QCheckBox(tr("Remote control on"));
    address = new QLineEdit(QStringLiteral("127.0.0.1"));
    address->setToolTip(tr("127.0.0.1: this computer only. 0.0.0.0: every network; phones "
                           "then pair with the code shown here."));
    port = new QSpinBox;
    // Leaves out port 0, and the upper end keeps the cast to quint16 in apply free of loss.
    port->setRange(1, 65535);
    port->setValue(remote::kDefaultPort);
    url = new QLabel;
    url->setTextInteractionFlags(Qt::TextSelectableByMouse);
    code = new QLabel;
    error = new QLabel;
    error->setStyleSheet(QStringLiteral("color: #c0392b"));
    clients = new QListWidget;
    paired = new QListWidget;
    revoke = new QPushButton(tr("Revoke"));

    auto* form = new QFormLayout;
    form->addRow(enabled);
    form->addRow(tr("Address"), address);
    form->addRow(tr("Port"), port);
    form->addRow(tr("Page"), url);
    form->addRow(tr("Pairing code"), code);
    form->addRow(error);
    form->addRow(tr("Connected clients"), clients);
    form->addRow(tr("Paired clients"), paired);
    form->addRow(QString(), revoke);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(enabled, &QCheckBox::toggled, this, &RemoteDialog::apply);
    // A new address or port restarts a running service; while the box is off it just waits for the
    // next switch-on.
    connect(address, &QLineEdit::editingFinished, this, [this] {
        if (enabled->isChecked()) apply();
    });
    connect(port, &QSpinBox::editingFinished, this, [this] {
        if (enabled->isChecked()) apply();
    });
    connect(revoke, &QPushButton::clicked, this, [this] {
        // There may be no selected row, and the service may have stopped, so both are checked
        // before the client is revoked by the id stored in its row.
        const QListWidgetItem* item = paired->currentItem();
        if (item && control_.service())
            control_.service()->pairing().revoke(item->data(Qt::UserRole).toString());
        refresh();
    });
    connect(&control_, &RemoteControl::changed, this, &RemoteDialog::refresh);
    // The service may already be running when the dialog opens, so the first fill cannot wait for
    // a signal.
    refresh();
}

void RemoteDialog::apply() {
    error->clear();
    if (!enabled->isChecked()) {
        control_.stop();
        return;
    }
    const QHostAddress host(address->text().trimmed());
    // Preset for text that does not parse as an address; start is given the same string for its
    // own reason. Host names are not resolved, so they end here as well.
    QString reason = tr("not an IP address");
    if (host.isNull() || !control_.start(host, static_cast<quint16>(port->value()), &reason)) {
        error->setText(address->text() + ": " + reason);
        const QSignalBlocker quiet(enabled);
        enabled->setChecked(false);
    }
}

void RemoteDialog::refresh() {
    const remote::RemoteService* service = control_.service();
    {
        // Without the blocker, setChecked would fire toggled and run apply from inside the
        // refresh. A restart shows why that matters: stop sends changed first, the box goes off
        // for a moment, and apply would then act on that passing state.
        const QSignalBlocker quiet(enabled);
        enabled->setChecked(service != nullptr);
    }
    url->setText(service ? service->urls().join('\n') : QString());
    // Three cases: blank without a service, the code where pairing is required, otherwise a note
    // that none is needed.
    code->setText(!service ? QString()
                  : service->pairingRequired() ? service->pairing().code()
                                               : tr("not needed on this address"));
    clients->clear();
    paired->clear();
    // Stays off unless the end of this method finds a paired client in the list.
    revoke->setEnabled(false);
    if (!service) return;
    for (const QString& peer : service->eventClients()) clients->addItem(peer);
    for (const remote::PairedClient& client : service->pairing().clients()) {
        auto* item = new QListWidgetItem(client.name + QStringLiteral(" (") +
                                         client.paired.toLocalTime().toString(Qt::ISODate) + ')');
        // The visible text is only a label; revoking reads this id.
        item->setData(Qt::UserRole, client.id);
        paired->addItem(item);
    }
    revoke->setEnabled(paired->count() > 0);
}

}  // namespace kdsp
