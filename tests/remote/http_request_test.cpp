// The request reader, the Host and Origin checks, the token and the rate limit: the parts
// every request passes before an endpoint sees it.
#include <gtest/gtest.h>

#include <string>

#include "remote/http_request.h"
#include "remote/rate_limiter.h"
#include "remote/request_checks.h"

namespace kdsp::remote {
namespace {

using Kind = ParseOutcome::Kind;

// Holds one row of the parser table. The status column is compared only when the expected kind is
// Refused, so the zeros in the other rows are fillers.
struct ParseCase {
    const char* name;
    std::string bytes;
    Kind kind;
    int status;  // Refused
};

// Each header passed in must bring its own CRLF, because only the blank line that closes the
// header block is added here. Get("") is therefore a complete request; a header without its CRLF
// would use up that ending and leave the request unfinished.
std::string Get(const std::string& headers) {
    return "GET /api/v1/state?x=1 HTTP/1.1\r\nHost: a\r\n" + headers + "\r\n";
}

TEST(HttpRequestParser, AcceptsWaitsOrRefusesByTheBounds) {
    const std::string big(kMaxHeaderBytes, 'a');
    // Several rows sit right at a rule. 65537 is 64 * 1024 + 1, one byte over the body limit, and
    // no body follows, so the refusal has to come from the header alone. The huge length does not
    // fit 64 bits and must still give 413, not 400 or a wrapped small number. Two lengths are
    // refused even though they agree.
    const ParseCase cases[] = {
        {"plain GET", Get(""), Kind::Complete, 0},
        {"header not finished", "GET / HTTP/1.1\r\nHost: a\r\n", Kind::Incomplete, 0},
        {"body not all there", "POST / HTTP/1.1\r\nContent-Length: 5\r\n\r\nabc", Kind::Incomplete, 0},
        {"endless header line", "GET / HTTP/1.1\r\nX: " + big, Kind::Refused, 431},
        {"header block too large", Get("X: " + big + "\r\n"), Kind::Refused, 431},
        {"body over 64 KB", "POST / HTTP/1.1\r\nContent-Length: 65537\r\n\r\n", Kind::Refused, 413},
        {"huge length", "POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n",
         Kind::Refused, 413},
        {"chunked body", Get("Transfer-Encoding: chunked\r\n"), Kind::Refused, 411},
        {"two lengths", Get("Content-Length: 1\r\nContent-Length: 1\r\n"), Kind::Refused, 400},
        {"negative length", Get("Content-Length: -1\r\n"), Kind::Refused, 400},
        {"length with junk", Get("Content-Length: 1x\r\n"), Kind::Refused, 400},
        {"folded header line", Get("X: a\r\n b\r\n"), Kind::Refused, 400},
        {"header without colon", Get("Nothing\r\n"), Kind::Refused, 400},
        {"blank before colon", Get("Host : a\r\n"), Kind::Refused, 400},
        {"control byte in value", Get(std::string("X: a\x01") + "\r\n"), Kind::Refused, 400},
        {"HTTP/2 request line", "GET / HTTP/2\r\n\r\n", Kind::Refused, 400},
        {"target without slash", "GET http://x/ HTTP/1.1\r\n\r\n", Kind::Refused, 400},
        {"no target", "GET HTTP/1.1\r\n\r\n", Kind::Refused, 400},
        {"too many header lines", Get([] {
             std::string h;
             // The <= writes kMaxHeaderLines + 1 lines, and Get puts a Host line before them.
             for (std::size_t i = 0; i <= kMaxHeaderLines; ++i) h += "X: 1\r\n";
             return h;
         }()),
         Kind::Refused, 431},
    };
    for (const ParseCase& c : cases) {
        const ParseOutcome out = ParseHttpRequest(c.bytes);
        // EXPECT lets the remaining rows run after a failure, and the row's name tells which one
        // failed.
        EXPECT_EQ(out.kind, c.kind) << c.name;
        if (c.kind == Kind::Refused) {
            EXPECT_EQ(out.status, c.status) << c.name;
        }
    }
}

TEST(HttpRequestParser, SplitsTheRequestAndCountsOnlyItsOwnBytes) {
    // The body text is five characters long but Content-Length says 4, so the body ends before the
    // closing brace. That brace and the second request must be left over, which is why consumed is
    // expected to be first.size() - 1.
    const std::string first =
        "PATCH /api/v1/state?a=b HTTP/1.1\r\nHOST: x:1\r\nContent-Length: 4\r\n\r\n{\"\":}";
    const ParseOutcome out = ParseHttpRequest(first + "GET / HTTP/1.1\r\n\r\n");
    ASSERT_EQ(out.kind, Kind::Complete);
    EXPECT_EQ(out.request.method, "PATCH");
    EXPECT_EQ(out.request.path, "/api/v1/state");
    EXPECT_EQ(out.request.query, "a=b");
    EXPECT_EQ(out.request.header("host").value_or(""), "x:1");  // names in lower case
    EXPECT_EQ(out.request.body, "{\"\":");
    EXPECT_EQ(out.consumed, first.size() - 1);  // the pipelined request stays in the buffer
}

TEST(HttpRequestParser, KeepAliveAndUpgradeFollowTheHeaders) {
    // Only the request is kept and the outcome's kind is dropped, so the texts passed in have to
    // be complete requests.
    auto parse = [](const std::string& text) { return ParseHttpRequest(text).request; };
    // HTTP/1.1 keeps the connection open by default and HTTP/1.0 closes it; a Connection header
    // overrides either. "Close" and "WebSocket" show that these values are compared without regard
    // to case.
    EXPECT_TRUE(parse("GET / HTTP/1.1\r\n\r\n").keepAlive());
    EXPECT_FALSE(parse("GET / HTTP/1.1\r\nConnection: Close\r\n\r\n").keepAlive());
    EXPECT_FALSE(parse("GET / HTTP/1.0\r\n\r\n").keepAlive());
    EXPECT_TRUE(parse("GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n").keepAlive());
    EXPECT_TRUE(parse("GET / HTTP/1.1\r\nUpgrade: WebSocket\r\n\r\n").wantsWebSocket());
    EXPECT_FALSE(parse("GET / HTTP/1.1\r\nUpgrade: h2c\r\n\r\n").wantsWebSocket());
}

TEST(RequestChecks, HostMustNameThisService) {
    struct Case {
        const char* host;
        const char* local;
        bool allowed;
    };
    // An IPv6 address needs brackets to set it apart from the port, so "[::1]:8642" passes while
    // "::1:8642" does not. The address has to be the local one given beside it, and the port has
    // to match too.
    const Case cases[] = {
        {"127.0.0.1:8642", "127.0.0.1", true},
        {"localhost:8642", "127.0.0.1", true},
        {"LOCALHOST:8642", "127.0.0.1", true},
        {"192.168.1.20:8642", "192.168.1.20", true},
        {"[::1]:8642", "::1", true},
        {"192.168.1.20:8642", "127.0.0.1", false},  // another address of the machine
        {"evil.example:8642", "127.0.0.1", false},  // a rebound name
        {"127.0.0.1:8643", "127.0.0.1", false},
        {"127.0.0.1", "127.0.0.1", false},  // port 80 only without a port
        {"::1:8642", "::1", false},
        {"", "127.0.0.1", false},
    };
    for (const Case& c : cases) EXPECT_EQ(HostAllowed(c.host, c.local, 8642), c.allowed) << c.host;
    // This is the counterpart of the row without a port: 80 is the default for http, so clients
    // leave it out of Host.
    EXPECT_TRUE(HostAllowed("localhost", "127.0.0.1", 80));
}

TEST(RequestChecks, OriginMustBeThisServiceWhenSent) {
    // A missing Origin passes, since clients other than browsers usually send none. The text
    // "null" further down is different: browsers send it for pages without a usable origin, so it
    // must not count as missing.
    EXPECT_TRUE(OriginAllowed(std::nullopt, "127.0.0.1:8642"));
    EXPECT_TRUE(OriginAllowed("http://127.0.0.1:8642", "127.0.0.1:8642"));
    EXPECT_FALSE(OriginAllowed("http://evil.example", "127.0.0.1:8642"));
    // The scheme is part of an origin, so the right host and port under https are still refused.
    EXPECT_FALSE(OriginAllowed("https://127.0.0.1:8642", "127.0.0.1:8642"));
    EXPECT_FALSE(OriginAllowed("null", "127.0.0.1:8642"));
}

TEST(RequestChecks, TokenFromBearerHeaderOrCookie) {
    auto token = [](const std::string& headers) {
        return RequestToken(ParseHttpRequest("GET / HTTP/1.1\r\n" + headers + "\r\n").request);
    };
    EXPECT_EQ(token("Authorization: Bearer abc\r\n").value_or(""), "abc");
    // The scheme name in Authorization is case-insensitive, so "bearer" works like "Bearer".
    EXPECT_EQ(token("Authorization: bearer abc\r\n").value_or(""), "abc");
    EXPECT_EQ(token("Cookie: a=1; kdsp_token=xyz; b=2\r\n").value_or(""), "xyz");
    // The cookie's name has to match as a whole; a plain search for "kdsp_token=" would find it
    // inside this longer name.
    EXPECT_FALSE(token("Cookie: my_kdsp_token=xyz\r\n"));
    EXPECT_FALSE(token("Authorization: Basic abc\r\n"));
    EXPECT_FALSE(token(""));
}

TEST(RateLimiter, AllowsTheRatePerClientAndRefillsWithTime) {
    // The limiter reads this variable as its clock, in milliseconds, so the test moves time by
    // hand and its counts do not depend on the machine's speed.
    int64_t now = 0;
    RateLimiter limiter(50, [&] { return now; });
    int allowed = 0;
    for (int i = 0; i < 80; ++i) allowed += limiter.allow("a") ? 1 : 0;
    EXPECT_EQ(allowed, 50);
    EXPECT_TRUE(limiter.allow("b"));  // each client has its own bucket
    // At 50 a second, 100 ms give back 5. The 30 calls refused above must not have left a debt, or
    // fewer than 5 would pass now.
    now += 100;                       // a tenth of a second: five more
    allowed = 0;
    for (int i = 0; i < 10; ++i) allowed += limiter.allow("a") ? 1 : 0;
    EXPECT_EQ(allowed, 5);
    // A minute would earn 50 * 60 = 3000 calls without the cap.
    now += 60'000;  // never more than a full bucket
    allowed = 0;
    for (int i = 0; i < 80; ++i) allowed += limiter.allow("a") ? 1 : 0;
    EXPECT_EQ(allowed, 50);
}

}  // namespace
}  // namespace kdsp::remote
