#include "SpanQueue.h"

#include <algorithm>

namespace canvas {

const std::vector<SpanQueue::Span>& SpanQueue::settle() {
  pieces_.clear();
  if (spans_.empty()) return pieces_;
  // A counting sort by row keeps the drawing order within each row.
  const int rows = bottom_ - top_ + 1;
  rowStart_.assign(static_cast<std::size_t>(rows) + 1, 0);
  for (const Span& s : spans_) ++rowStart_[static_cast<std::size_t>(s.y - top_) + 1];
  for (int r = 0; r < rows; ++r) rowStart_[r + 1] += rowStart_[r];
  byRow_.resize(spans_.size());
  for (const Span& s : spans_) byRow_[static_cast<std::size_t>(rowStart_[s.y - top_]++)] = s;
  // rowStart_[r] now holds where row r ends, and so where row r + 1 begins.
  std::size_t begin = 0;
  for (int r = 0; r < rows; ++r) {
    const auto end = static_cast<std::size_t>(rowStart_[r]);
    if (end > begin) settleRow(&byRow_[begin], end - begin);
    begin = end;
  }
  spans_.clear();
  return pieces_;
}

void SpanQueue::settleRow(const Span* first, std::size_t count) {
  if (count == 1) {
    pieces_.push_back(*first);
    return;
  }
  // Last span first: what it paints stays, so earlier spans keep only the
  // columns no later one covers.
  covered_.clear();
  for (std::size_t i = count; i-- > 0;) {
    const Span& s = first[i];
    int x = s.x0;
    auto at = covered_.begin();
    for (; at != covered_.end() && at->first <= s.x1; ++at) {
      if (at->second < x) continue;
      if (at->first > x) pieces_.push_back({s.y, x, at->first - 1, s.value});
      x = at->second + 1;
      if (x > s.x1) break;
    }
    if (x <= s.x1) pieces_.push_back({s.y, x, s.x1, s.value});
    // Add the span to the covered columns, joining those it touches.
    auto from = std::lower_bound(covered_.begin(), covered_.end(), s.x0 - 1,
                                 [](const std::pair<int, int>& c, int v) { return c.second < v; });
    auto to = from;
    int lo = s.x0, hi = s.x1;
    while (to != covered_.end() && to->first <= s.x1 + 1) {
      lo = std::min(lo, to->first);
      hi = std::max(hi, to->second);
      ++to;
    }
    from = covered_.erase(from, to);
    covered_.insert(from, {lo, hi});
  }
}

}  // namespace canvas
