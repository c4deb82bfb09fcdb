// Requests per client and second: a bucket of `rate` tokens per client address that refills
// at `rate` tokens a second, so a client may send a short burst but never more than `rate`
// requests a second over time. The clock is handed in so that tests can stop it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace kdsp::remote {

class RateLimiter {
  public:
    using Clock = std::function<int64_t()>;  // milliseconds, never going back
    RateLimiter(int rate, Clock clock);

    // Takes one token of the client's bucket; false when it is empty.
    bool allow(const std::string& client);

  private:
    struct Bucket {
        double tokens;
        int64_t updated;
    };
    int rate_;
    Clock clock_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace kdsp::remote
