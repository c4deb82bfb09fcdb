#pragma once
// The remote service over a session with a virtual processor, and a small HTTP client that
// waits for its answer in the event loop (the service runs on the same thread).

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebSocket>
#include <memory>
#include <string>

#include "../device/link_test_support.h"
#include "device/virtual_bus.h"
#include "remote/remote_service.h"
#include "remote/remote_session.h"

namespace kdsp::test {

struct Reply {
    int status = 0;  // 0: no answer (the connection closed or the time ran out)
    std::string head;
    QByteArray body;
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    bool hasHeader(const std::string& line) const { return head.find(line) != std::string::npos; }
};

// Sends raw bytes and reads one answer; `Host` and `Content-Length` are added by Request().
Reply SendRaw(quint16 port, const QByteArray& bytes, int ms = 3000);
// Several requests on connections of their own, all sent before any answer is awaited.
std::vector<Reply> SendAll(quint16 port, const std::vector<QByteArray>& requests, int ms = 3000);

struct Request {
    explicit Request(std::string m = "GET", std::string p = "/api/v1/device")
        : method(std::move(m)), path(std::move(p)) {}
    Request& with(std::string header) {
        headers.push_back(std::move(header));
        return *this;
    }
    Request& withBody(std::string text, std::string type = "application/json") {
        body = std::move(text);
        contentType = std::move(type);
        return *this;
    }
    Request& withHost(std::string name) {
        host = std::move(name);
        return *this;
    }
    std::string method;
    std::string path;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::string> headers;  // "Name: value"
    std::string host;                  // empty: 127.0.0.1:port
};
QByteArray Encode(const Request& request, quint16 port);

class RemoteTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // The service on `address` (any free port); the virtual processor greeted and read.
    void Start(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost),
               SimFaults faults = {});

    Reply Send(Request request) { return SendRaw(service->port(), Encode(request, service->port())); }
    Reply Patch(const std::string& body, std::vector<std::string> headers = {});
    // An events client, open and greeted.
    std::unique_ptr<QWebSocket> OpenEvents(const QString& query = {},
                                           const QByteArray& cookie = {});
    // Waits until the virtual processor's current settings hold `value` at the field.
    bool DeviceHas(const std::string& field, int64_t value, int ms = 2000);

    QTemporaryDir dir;
    QString tokenFile;
    FakePrompter prompter;
    VirtualBus* bus = nullptr;
    std::unique_ptr<remote::RemoteSession> session;
    std::unique_ptr<remote::RemoteService> service;
    int64_t now = 0;  // the rate limiter's clock, stopped unless a test moves it
};

}  // namespace kdsp::test
