/*
 * Decides from header text alone whether a request names this service and comes from its own page,
 * and pulls out the token it carries. HostAllowed relies on SplitHost to part name and port, while
 * OriginAllowed only compares with the Host text it is given, so its answer means something only
 * for a Host that HostAllowed accepts. RequestToken extracts the token without judging it.
 */
#include "remote/request_checks.h"

#include <algorithm>
#include <cctype>

#include "remote/http_request.h"

namespace kdsp::remote {
namespace {

constexpr std::string_view kBearer = "bearer ";
constexpr std::string_view kHttpScheme = "http://";

// Splits "name:port", "[v6]:port", "name" into the name (brackets removed) and the port text.
bool SplitHost(std::string_view host, std::string_view& name, std::string_view& port) {
    // "[::1]:8080" gives "::1" and "8080"; after the bracket only a port or nothing may follow.
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos) return false;
        name = host.substr(1, close - 1);
        const std::string_view rest = host.substr(close + 1);
        if (rest.empty()) {
            port = {};
            return true;
        }
        if (rest.front() != ':') return false;
        port = rest.substr(1);
        return true;
    }
    const std::size_t colon = host.find(':');
    if (colon != host.rfind(':')) return false;  // a bare IPv6 address needs brackets
    name = host.substr(0, colon);
    port = colon == std::string_view::npos ? std::string_view{} : host.substr(colon + 1);
    return true;
}

}  // namespace

bool HostAllowed(std::string_view host, std::string_view localAddress, uint16_t port) {
    std::string_view name;
    std::string_view portText;
    if (!SplitHost(host, name, portText)) return false;
    const std::string wanted = std::to_string(port);
    // The port is compared as text, so "08080" does not match 8080. "localhost:" counts as having
    // no port.
    if (portText.empty() ? port != 80 : portText != wanted) return false;
    const std::string lowerName = Lower(name);
    return lowerName == "localhost" || lowerName == Lower(localAddress);
}

bool OriginAllowed(std::optional<std::string_view> origin, std::string_view host) {
    if (!origin) return true;
    return Lower(*origin) == Lower(std::string(kHttpScheme) + std::string(host));
}

std::optional<std::string> RequestToken(const HttpRequest& request) {
    if (const auto auth = request.header("authorization")) {
        // An Authorization header settles the matter: another scheme, or "Bearer " with nothing
        // after it, yields no token even if a cookie holds one.
        if (auth->size() > kBearer.size() && Lower(auth->substr(0, kBearer.size())) == kBearer)
            return std::string(auth->substr(kBearer.size()));
        return std::nullopt;
    }
    for (const auto& [name, value] : request.headers) {
        if (name != "cookie") continue;
        std::string_view rest = value;
        while (!rest.empty()) {
            const std::size_t semi = rest.find(';');
            // Without a semicolon, substr takes all that is left. "a=1; kdsp_token=xyz" yields
            // "a=1", then " kdsp_token=xyz", whose leading space must go before the name can
            // match.
            std::string_view pair = rest.substr(0, semi);
            while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
            const std::size_t eq = pair.find('=');
            if (eq != std::string_view::npos && pair.substr(0, eq) == kTokenCookie)
                return std::string(pair.substr(eq + 1));
            if (semi == std::string_view::npos) break;
            rest.remove_prefix(semi + 1);
        }
    }
    return std::nullopt;
}

}  // namespace kdsp::remote
