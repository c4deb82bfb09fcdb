// kdsp serve: the remote service without the editor, for a small computer beside the
// processor. It keeps its own live image, device link and transmit scheduler, reads the
// processor's current settings whenever one arrives, and runs until it is stopped.
#include <CLI/CLI.hpp>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <iostream>
#include <memory>
#include <unistd.h>

#include "cli/cli_error.h"
#include "cli/device_commands.h"
#include "cli/device_session.h"
#include "device/hid_bus.h"
#include "device/protocol_trace.h"
#include "device/bus_setup.h"
#include "remote/pairing.h"
#include "remote/remote_service.h"
#include "remote/remote_session.h"

namespace kdsp::cli {
namespace {

constexpr char kDefaultListen[] = "127.0.0.1:8642";
constexpr int kMaxPort = 65535;

// The device link's messages go to stderr. The session reads a processor that arrives by
// itself, so the scheduler's question whether to do so is answered No.
class ServePrompter final : public Prompter {
  public:
    void showMessage(std::string_view text) override {
        std::cerr << ErrorLine("serve: " + std::string(text)) << std::endl;
    }
    bool askYesNo(std::string_view, std::string_view) override { return false; }
};

// "ADDR:PORT" or "[v6]:PORT"; "localhost" means the loopback address.
bool ParseListen(const std::string& text, QHostAddress& address, quint16& port) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon + 1 == text.size()) return false;
    std::string host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host == "localhost") host = "127.0.0.1";
    if (!address.setAddress(QString::fromStdString(host))) return false;
    int number = 0;
    for (const char c : text.substr(colon + 1)) {
        if (c < '0' || c > '9' || number > kMaxPort) return false;
        number = number * 10 + (c - '0');
    }
    if (number < 1 || number > kMaxPort) return false;
    port = static_cast<quint16>(number);
    return true;
}

// SIGINT and SIGTERM end the event loop, so that the simulated processor saves its state.
int g_signalPipe[2] = {-1, -1};
void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
}

std::unique_ptr<QSocketNotifier> QuitOnSignals() {
    if (::pipe(g_signalPipe) != 0) return nullptr;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    auto notifier = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, qApp, &QCoreApplication::quit);
    return notifier;
}

struct ServeOptions {
    std::string listen = kDefaultListen;
    bool revokeAll = false;
};

int g_argc = 1;
char g_name[] = "kdsp";
char* g_argv[] = {g_name, nullptr};

void RunServe(const GlobalOptions& options, const ServeOptions& serve) {
    QHostAddress address;
    quint16 port = 0;
    if (!ParseListen(serve.listen, address, port))
        throw CliError(kExitBadInput, "--listen " + serve.listen + ": not ADDRESS:PORT");
    QCoreApplication app(g_argc, g_argv);
    if (serve.revokeAll) {
        remote::Pairing pairing(remote::Pairing::DefaultTokenFile());
        pairing.revokeAll();
        std::cout << "Every paired client was revoked." << std::endl;
        return;
    }
    BusSetup setup = SetUpSessionBus(options);
    ServePrompter prompter;
    remote::RemoteSession session(std::move(setup.bus), prompter, setup.trace.get());
    remote::RemoteOptions remoteOptions;
    remoteOptions.address = address;
    remoteOptions.port = port;
    remote::RemoteService service(session.host(), remoteOptions);
    QString error;
    if (!service.start(&error))
        throw CliError(kExitDeviceFailed, serve.listen + ": " + error.toStdString());
    session.start();
    for (const QString& url : service.urls())
        std::cout << "Remote control at " << url.toStdString() << std::endl;
    if (service.pairingRequired()) {
        std::cout << "Pairing code: " << service.pairing().code().toStdString() << std::endl;
        QObject::connect(&service, &remote::RemoteService::pairingCodeChanged,
                         [](const QString& code) {
                             std::cout << "New pairing code: " << code.toStdString() << std::endl;
                         });
    }
    const auto notifier = QuitOnSignals();
    app.exec();
    service.stop();
}

}  // namespace

void AddServeCommand(CLI::App& app, GlobalOptions& options) {
    auto serve = std::make_shared<ServeOptions>();
    CLI::App* command = app.add_subcommand(
        "serve", "Run the remote control service (HTTP API, events, phone page) until stopped");
    command->add_option("--listen", serve->listen,
                        "Address and port to listen on (default 127.0.0.1:8642); any address "
                        "but the loopback one needs pairing")
        ->type_name("ADDR:PORT");
    command->add_flag("--revoke-all", serve->revokeAll,
                      "Revoke the tokens of every paired client and exit");
    command->callback([&options, serve] { RunServe(options, *serve); });
}

}  // namespace kdsp::cli
