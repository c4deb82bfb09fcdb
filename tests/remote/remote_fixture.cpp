/*
 * Runs the remote service and its HTTP client on one thread, so waiting for an answer means
 * pumping the event loop through PumpUntil. A Request becomes bytes in Encode, SendAll puts them
 * on a socket, and Complete turns the collected data into a Reply. Start has to come before Send,
 * Patch, OpenEvents and DeviceHas, because they use the service's port or the bus pointer that it
 * sets. Ownership runs from the session to the virtual bus, while the fixture keeps a plain
 * pointer to look at the device side.
 */
#include "remote_fixture.h"

#include <QNetworkRequest>
#include <algorithm>

#include "core/parameter_catalog.h"
#include "remote/state_json.h"

namespace kdsp::test {
namespace {

// The status line and headers are complete, and as much body as Content-Length says.
bool Complete(const QByteArray& data, Reply& reply) {
    const qsizetype end = data.indexOf("\r\n\r\n");
    if (end < 0) return false;
    reply.head = data.left(end).toStdString();
    // The search runs on a lowercased copy, so the header matches in any case and the offset still
    // fits data. The name with its colon and blank is 16 characters long, hence at + 16; without
    // the header the length counts as 0.
    const qsizetype at = data.toLower().indexOf("content-length: ");
    const qsizetype length = at < 0 ? 0 : data.mid(at + 16, data.indexOf("\r\n", at) - at - 16).toLongLong();
    // The four bytes of the blank line belong to neither head nor body. Status is set only after
    // this check, so a partial answer keeps status 0.
    if (data.size() - end - 4 < length) return false;
    // "HTTP/1.1 " takes nine characters, so the three digits of the status code start at offset 9.
    reply.status = data.mid(9, 3).toInt();
    reply.body = data.mid(end + 4, length);
    return true;
}

}  // namespace

Reply SendRaw(quint16 port, const QByteArray& bytes, int ms) {
    return SendAll(port, {bytes}, ms).front();
}

std::vector<Reply> SendAll(quint16 port, const std::vector<QByteArray>& requests, int ms) {
    struct Client {
        QTcpSocket socket;
        QByteArray data;
        bool closed = false;
        Reply reply;
    };
    // Held by pointer because the socket callbacks keep the Client's address, which must not move
    // when the vector grows.
    std::vector<std::unique_ptr<Client>> clients;
    for (const QByteArray& bytes : requests) {
        auto client = std::make_unique<Client>();
        Client* c = client.get();
        QObject::connect(&c->socket, &QTcpSocket::connected, [c, bytes] { c->socket.write(bytes); });
        QObject::connect(&c->socket, &QTcpSocket::readyRead, [c] { c->data += c->socket.readAll(); });
        QObject::connect(&c->socket, &QTcpSocket::disconnected, [c] { c->closed = true; });
        // A refused connection reports an error without ever having been connected; counting it as
        // closed ends the wait early instead of using up the whole time limit.
        QObject::connect(&c->socket, &QTcpSocket::errorOccurred, [c] { c->closed = true; });
        c->socket.connectToHost(QHostAddress::LocalHost, port);
        clients.push_back(std::move(client));
    }
    PumpUntil([&] {
        return std::all_of(clients.begin(), clients.end(), [](const auto& c) {
            return Complete(c->data, c->reply) || c->closed;
        });
    }, ms);
    std::vector<Reply> replies;
    for (const auto& c : clients) {
        Reply reply;
        // A reply cut off after its headers keeps the head that Complete filled in, but status 0
        // marks it as unanswered. Data that was complete before the connection closed counts as an
        // answer.
        if (!Complete(c->data, reply)) reply.status = 0;
        replies.push_back(reply);
    }
    return replies;
}

QByteArray Encode(const Request& request, quint16 port) {
    std::string out = request.method + " " + request.path + " HTTP/1.1\r\n";
    out += "Host: " + (request.host.empty() ? "127.0.0.1:" + std::to_string(port) : request.host) + "\r\n";
    for (const std::string& header : request.headers) out += header + "\r\n";
    // Without a body neither Content-Type nor Content-Length is sent, so a test that needs them on
    // an empty request has to add them as headers.
    if (!request.body.empty()) {
        out += "Content-Type: " + request.contentType + "\r\n";
        out += "Content-Length: " + std::to_string(request.body.size()) + "\r\n";
    }
    out += "Connection: close\r\n\r\n" + request.body;
    return QByteArray::fromStdString(out);
}

void RemoteTest::SetUp() {
    App();
    ASSERT_TRUE(dir.isValid());
    tokenFile = dir.filePath("tokens.json");
}

void RemoteTest::TearDown() {
    // The service was built on session->host(), so it goes first. The bus pointer must not be used
    // after the session is reset.
    service.reset();
    session.reset();
}

void RemoteTest::Start(const QHostAddress& address, SimFaults faults) {
    auto virtualBus = std::make_unique<VirtualBus>(faults);
    // The pointer is taken before ownership moves into the session; afterwards virtualBus is
    // empty.
    bus = virtualBus.get();
    session = std::make_unique<remote::RemoteSession>(std::move(virtualBus), prompter);
    session->link().SetTimeouts({std::chrono::milliseconds(500), std::chrono::milliseconds(500)});
    remote::RemoteOptions options;
    options.address = address;
    // Port 0 lets the system pick a free port, which is then read back with service->port().
    options.port = 0;
    options.tokenFile = tokenFile;
    // The clock reads the fixture's member at each call, so a test moves time by changing now.
    options.clock = [this] { return now; };
    service = std::make_unique<remote::RemoteService>(session->host(), options);
    ASSERT_TRUE(service->start());
    session->start();
    // Greeted, accepted and read: the session is ready like a running `kdsp serve`.
    ASSERT_TRUE(PumpUntil([&] {
        return session->link().IsVersionOk() && !session->link().IsTransferRunning() &&
               session->image() == bus->State().current;
    }));
}

Reply RemoteTest::Patch(const std::string& body, std::vector<std::string> headers) {
    Request request;
    request.method = "PATCH";
    request.path = "/api/v1/state";
    request.body = body;
    request.headers = std::move(headers);
    return Send(request);
}

std::unique_ptr<QWebSocket> RemoteTest::OpenEvents(const QString& query, const QByteArray& cookie) {
    auto socket = std::make_unique<QWebSocket>();
    QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/v1/events%2")
                                     .arg(service->port())
                                     .arg(query)));
    if (!cookie.isEmpty()) request.setRawHeader("Cookie", cookie);
    bool greeted = false;
    QObject::connect(socket.get(), &QWebSocket::textMessageReceived, [&greeted](const QString& m) {
        if (m.contains(QLatin1String("\"hello\""))) greeted = true;
    });
    socket->open(request);
    PumpUntil([&] { return greeted; });
    // The handler writes to the local variable greeted, so it must be disconnected before the
    // function returns; later messages are left to the caller's own handlers.
    socket->disconnect();
    return socket;
}

bool RemoteTest::DeviceHas(const std::string& field, int64_t value, int ms) {
    const catalog::Field* f = catalog::Find(field);
    // An unknown field name fails at once instead of waiting out the time limit.
    if (f == nullptr) return false;
    return PumpUntil([&] { return remote::EditedValue(bus->State().current, *f) == value; }, ms);
}

}  // namespace kdsp::test
