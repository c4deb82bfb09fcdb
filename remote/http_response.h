// The answers of the remote service: a status, a body and its type, a few extra headers.
// Every answer carries its length and forbids caching and type guessing.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kdsp::remote {

struct HttpResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

std::string_view StatusText(int status);

// The bytes on the wire; `keepAlive` false adds "Connection: close".
std::string SerializeResponse(const HttpResponse& response, bool keepAlive);

// {"error": message} with the field it is about when there is one.
HttpResponse JsonError(int status, std::string_view message, std::string_view field = {});
HttpResponse JsonBody(int status, std::string body);

}  // namespace kdsp::remote
