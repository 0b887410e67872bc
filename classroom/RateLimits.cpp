// How often each client may ask.
#include "RateLimits.h"

#include <algorithm>
#include <cmath>

namespace classroom {

RateLimits::Bucket& RateLimits::Refilled(const std::string& key, RateLimit limit, long long now) {
  auto found = index_.find(key);
  if (found == index_.end()) {
    if (index_.size() >= most_ && !used_.empty()) {
      index_.erase(used_.back().key);
      used_.pop_back();
    }
    used_.push_front({key, limit.burst, now});
    found = index_.emplace(key, used_.begin()).first;
  } else {
    used_.splice(used_.begin(), used_, found->second);
  }
  Bucket& b = *found->second;
  // A clock that went back fills nothing (and takes nothing).
  const double quiet = static_cast<double>(std::max(0LL, now - b.last));
  b.tokens = std::min(limit.burst, b.tokens + quiet / limit.refillMilliseconds);
  b.last = std::max(b.last, now);
  return b;
}

int RateLimits::WaitOf(const Bucket& bucket, RateLimit limit) {
  if (bucket.tokens >= 1) return 0;
  return std::max(1, static_cast<int>(std::ceil((1 - bucket.tokens) * limit.refillMilliseconds / 1000)));
}

int RateLimits::SecondsToWait(const std::string& key, RateLimit limit, long long now) {
  return WaitOf(Refilled(key, limit, now), limit);
}

int RateLimits::Take(const std::string& key, RateLimit limit, long long now) {
  Bucket& bucket = Refilled(key, limit, now);
  const int wait = WaitOf(bucket, limit);
  if (wait == 0) bucket.tokens -= 1;
  return wait;
}

void RateLimits::Forget(const std::string& key) {
  const auto found = index_.find(key);
  if (found == index_.end()) return;
  used_.erase(found->second);
  index_.erase(found);
}

}  // namespace classroom
