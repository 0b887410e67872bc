// RateLimits - how often each client may ask: a bucket of requests for
// each key (an address, a device, the whole class), filled at its limit's
// pace.  The table holds a bounded number of buckets; when it is full, the
// bucket used longest ago makes room, so that no number of clients can
// fill it and keep a new one out.  A client forgotten that way starts
// again full, which is what a quiet one would have come to anyway, and a
// limit that must hold against many clients at once is kept for the whole
// class under one key of its own.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

namespace classroom {

// A limit on a client's requests: `burst` at once, then one every
// `refillMilliseconds`.
struct RateLimit {
  double burst;
  double refillMilliseconds;
};

class RateLimits {
 public:
  explicit RateLimits(std::size_t most) : most_(most) {}

  // Seconds until the client under `key` may send again; 0: now.
  int SecondsToWait(const std::string& key, RateLimit limit, long long now);
  // A request of the client's counted when it may send now (0); else the
  // seconds to wait, and nothing counted.
  int Take(const std::string& key, RateLimit limit, long long now);
  // The client's bucket full again (a class code made new, say).
  void Forget(const std::string& key);
  std::size_t size() const { return index_.size(); }

 private:
  struct Bucket {
    std::string key;
    double tokens;
    long long last;
  };
  // The client's bucket under `key`, filled up to `now` and made the one
  // used last.
  Bucket& Refilled(const std::string& key, RateLimit limit, long long now);
  static int WaitOf(const Bucket& bucket, RateLimit limit);

  std::size_t most_;
  std::list<Bucket> used_;  // the bucket used last first
  std::unordered_map<std::string, std::list<Bucket>::iterator> index_;
};

}  // namespace classroom
