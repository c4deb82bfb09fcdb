/*
 * Builds answers and turns them into HTTP/1.1 bytes. JsonError makes an error object and passes it
 * to JsonBody, which relies on HttpResponse's default content type; SerializeResponse writes the
 * status line, the fixed headers, the extra ones and the body in that order.
 */
#include "remote/http_response.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace kdsp::remote {

std::string_view StatusText(int status) {
    switch (status) {
        case 200: return "OK";
        case 202: return "Accepted";
        case 204: return "No Content";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 409: return "Conflict";
        case 411: return "Length Required";
        case 413: return "Content Too Large";
        case 415: return "Unsupported Media Type";
        case 421: return "Misdirected Request";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 503: return "Service Unavailable";
        // A status not listed here still goes out with its number; only the phrase is generic.
        default: return "Error";
    }
}

std::string SerializeResponse(const HttpResponse& response, bool keepAlive) {
    std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " +
                      std::string(StatusText(response.status)) + "\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    // Counts bytes, not characters; the peer finds the end of the answer by it when the connection
    // stays open. The body {"error":"x"} gives 13.
    out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    out += "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n";
    for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
    if (!keepAlive) out += "Connection: close\r\n";
    out += "\r\n";
    out += response.body;
    return out;
}

HttpResponse JsonError(int status, std::string_view message, std::string_view field) {
    // QJsonDocument escapes quotes and control characters, so message needs no escaping by the
    // caller.
    QJsonObject object{{"error", QString::fromUtf8(message.data(), qsizetype(message.size()))}};
    if (!field.empty()) object["field"] = QString::fromUtf8(field.data(), qsizetype(field.size()));
    return JsonBody(status, QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString());
}

HttpResponse JsonBody(int status, std::string body) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

}  // namespace kdsp::remote
