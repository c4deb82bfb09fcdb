// The checks every request passes before it reaches an endpoint: the Host it names must be
// this service (a web page on another site that rebinds its name to this machine still says
// its own name), a browser's Origin must be this service too, and the token of a paired
// client is read from the bearer header or the cookie the pairing set.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kdsp::remote {

struct HttpRequest;

inline constexpr std::string_view kTokenCookie = "kdsp_token";

// Whether `host` (the Host header) names the service: "localhost", or the address the
// connection came in on (`localAddress`, an IP literal, IPv6 without brackets), with the
// service's port; the port may be left out only when it is 80.
bool HostAllowed(std::string_view host, std::string_view localAddress, uint16_t port);

// A missing Origin (curl, scripts) passes; a browser's must be "http://" + the Host header.
bool OriginAllowed(std::optional<std::string_view> origin, std::string_view host);

// The token from "Authorization: Bearer TOKEN", or else from the kdsp_token cookie.
std::optional<std::string> RequestToken(const HttpRequest& request);

}  // namespace kdsp::remote
