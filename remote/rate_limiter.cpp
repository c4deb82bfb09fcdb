/*
 * Keeps one token bucket per client and refills it when that client calls again, from the time
 * passed since its last call.
 */
#include "remote/rate_limiter.h"

#include <algorithm>

namespace kdsp::remote {
namespace {

// Buckets of clients quiet this long are full again and need not be kept.
constexpr int64_t kForgetAfterMs = 60'000;
constexpr std::size_t kPruneAbove = 1024;
constexpr double kMsPerSecond = 1000.0;

}  // namespace

RateLimiter::RateLimiter(int rate, Clock clock) : rate_(rate), clock_(std::move(clock)) {}

bool RateLimiter::allow(const std::string& client) {
    const int64_t now = clock_();
    if (buckets_.size() > kPruneAbove) {
        std::erase_if(buckets_,
                      [now](const auto& entry) { return now - entry.second.updated > kForgetAfterMs; });
    }
    auto [it, added] = buckets_.try_emplace(client, Bucket{double(rate_), now});
    Bucket& bucket = it->second;
    // At rate 50, 100 ms give 100 * 50 / 1000 = 5 tokens, and the sum is capped at 50.
    const double refill = double(now - bucket.updated) * rate_ / kMsPerSecond;
    bucket.tokens = std::min<double>(rate_, bucket.tokens + std::max(0.0, refill));
    bucket.updated = now;
    // A refused call keeps its fraction of a token, so frequent retries lose no refill.
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}

}  // namespace kdsp::remote
