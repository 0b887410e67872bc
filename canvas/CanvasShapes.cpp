// Shapes on the canvas, rasterised here rather than by QPainter so that the
// pixel rules hold exactly and far-away points cost nothing:
//   lines     - one pixel per step along the major axis, the end point left out;
//   polygons  - odd-even rule, a pixel filled when its centre is inside;
//   ellipses  - a pixel belongs to the shape when its centre is inside the
//               ellipse inscribed in the box; the outline is the shape's rim.
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace canvas {

namespace {

// Lines whose coordinates stay within this bound are drawn with exact
// integer steps; farther ends are first pulled in along the line.
constexpr long long kExactLimit = 1LL << 28;

// Clips the segment (x1,y1)-(x2,y2) to a square of half-size `limit` around
// the origin by moving its ends along the line (Liang-Barsky).  Returns false
// when nothing of it is left.
bool PullIn(double& x1, double& y1, double& x2, double& y2, double limit) {
  double t0 = 0.0, t1 = 1.0;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 + limit, limit - x1, y1 + limit, limit - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
    } else {
      const double t = q[i] / p[i];
      if (p[i] < 0.0) t0 = std::max(t0, t);
      else t1 = std::min(t1, t);
    }
  }
  if (t0 > t1) return false;
  const double nx1 = x1 + t0 * dx, ny1 = y1 + t0 * dy;
  x2 = x1 + t1 * dx;
  y2 = y1 + t1 * dy;
  x1 = nx1;
  y1 = ny1;
  return true;
}

}  // namespace

void Canvas::polyline(int x1, int y1, int x2, int y2) {
  if (penStyle == PenStyle::Clear) return;
  prepare();
  long long ax = x1, ay = y1, bx = x2, by = y2;
  if (std::llabs(ax) > kExactLimit || std::llabs(ay) > kExactLimit || std::llabs(bx) > kExactLimit ||
      std::llabs(by) > kExactLimit) {
    double fx1 = ax, fy1 = ay, fx2 = bx, fy2 = by;
    if (!PullIn(fx1, fy1, fx2, fy2, static_cast<double>(kExactLimit))) return;
    ax = std::llround(fx1);
    ay = std::llround(fy1);
    bx = std::llround(fx2);
    by = std::llround(fy2);
  }
  const long long dx = bx - ax, dy = by - ay;
  const long long adx = std::llabs(dx), ady = std::llabs(dy);
  if (adx == 0 && ady == 0) return;
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  const bool xMajor = adx >= ady;
  const long long steps = xMajor ? adx : ady;  // points 0 .. steps-1; the end is left out
  const long long major0 = xMajor ? ax : ay;
  const long long extent = xMajor ? width() : height();
  const int majorSign = xMajor ? sx : sy;
  // Only the steps whose major coordinate lies on the image matter.
  long long first = 0, last = steps - 1;
  if (majorSign > 0) {
    first = std::max(first, -major0);
    last = std::min(last, extent - 1 - major0);
  } else {
    first = std::max(first, major0 - (extent - 1));
    last = std::min(last, major0);
  }
  if (first > last) return;
  const long long minorDelta = xMajor ? ady : adx;
  const int minorSign = xMajor ? sy : sx;
  const long long minor0 = xMajor ? ay : ax;
  // The minor offset of step i is (2 i minorDelta + steps) / (2 steps), that
  // is i * minorDelta / steps rounded with halves away from the start.  It
  // grows by at most one a step (minorDelta <= steps), so it is carried
  // along rather than divided out for every pixel.
  const long long denominator = 2 * steps;
  long long numerator = 2 * first * minorDelta + steps;
  long long offset = numerator / denominator;
  long long nextAt = (offset + 1) * denominator;  // the numerator at which the offset grows
  for (long long i = first; i <= last; ++i, numerator += 2 * minorDelta) {
    if (numerator >= nextAt) {
      ++offset;
      nextAt += denominator;
    }
    const long long major = major0 + majorSign * i;
    const long long minor = minor0 + minorSign * offset;
    const long long px = xMajor ? major : minor;
    const long long py = xMajor ? minor : major;
    if (px < 0 || py < 0 || px >= width() || py >= height()) continue;
    plot(static_cast<int>(px), static_cast<int>(py), penColor);
  }
}

void Canvas::polygon(const Point* points, int count) {
  if (count < 2 || points == nullptr) return;
  prepare();
  if (brushStyle == BrushStyle::Solid && count >= 3) {
    double minY = points[0].y, maxY = points[0].y;
    for (int i = 1; i < count; ++i) {
      minY = std::min<double>(minY, points[i].y);
      maxY = std::max<double>(maxY, points[i].y);
    }
    const int rowFirst = static_cast<int>(std::max(0.0, std::ceil(minY - 0.5)));
    const int rowLast = static_cast<int>(std::min<double>(height() - 1, std::ceil(maxY - 0.5) - 1));
    std::vector<double> crossings;
    for (int y = rowFirst; y <= rowLast; ++y) {
      const double yc = y + 0.5;
      crossings.clear();
      for (int i = 0; i < count; ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % count];
        // Half-open in y, so a vertex on the sampling row counts once.
        if ((a.y <= yc && yc < b.y) || (b.y <= yc && yc < a.y)) {
          const double t = (yc - a.y) / (static_cast<double>(b.y) - a.y);
          crossings.push_back(a.x + t * (static_cast<double>(b.x) - a.x));
        }
      }
      std::sort(crossings.begin(), crossings.end());
      for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
        // Pixels whose centre x + 0.5 lies in [left, right).
        const double left = std::ceil(crossings[k] - 0.5);
        const double right = std::ceil(crossings[k + 1] - 0.5) - 1;
        const int x0 = static_cast<int>(std::max(left, 0.0));
        const int x1 = static_cast<int>(std::min<double>(right, width() - 1));
        if (x0 > x1) continue;
        spanWith(y, x0, x1, brushColor);
      }
    }
  }
  if (penStyle == PenStyle::Solid) {
    for (int i = 0; i < count; ++i) {
      const Point& a = points[i];
      const Point& b = points[(i + 1) % count];
      polyline(a.x, a.y, b.x, b.y);
    }
  }
}

namespace {

// Largest u >= 0 with u * u <= value.
long long IntegerSqrt(long long value) {
  if (value <= 0) return 0;
  auto root = static_cast<long long>(std::sqrt(static_cast<double>(value)));
  while (root > 0 && root * root > value) --root;
  while ((root + 1) * (root + 1) <= value) ++root;
  return root;
}

// Columns (relative to the box's left edge) of an ellipse row inside a box of
// w x h pixels, row index r from the top; false when the row is empty.
// A pixel is inside when its centre satisfies
//   (2c + 1 - w)^2 * h^2 + (2r + 1 - h)^2 * w^2 <= w^2 * h^2.
bool EllipseRowSpan(long long w, long long h, long long r, long long& first, long long& last) {
  const long long v = 2 * r + 1 - h;
  long long maxU;  // largest |2c + 1 - w| inside
  if (w <= 46340 && h <= 46340 && w * h <= (1LL << 30)) {
    const long long room = w * w * (h * h - v * v);
    if (room < 0) return false;
    maxU = IntegerSqrt(room / (h * h));
    while ((maxU + 1) * (maxU + 1) * h * h <= room) ++maxU;
    while (maxU > 0 && maxU * maxU * h * h > room) --maxU;
  } else {
    const double q = 1.0 - (static_cast<double>(v) * v) / (static_cast<double>(h) * h);
    if (q < 0) return false;
    maxU = static_cast<long long>(std::floor(static_cast<double>(w) * std::sqrt(q)));
  }
  // |2c + 1 - w| <= maxU  <=>  (w - 1 - maxU) / 2 <= c <= (w - 1 + maxU) / 2
  const long long lo = w - 1 - maxU;
  first = lo >= 0 ? (lo + 1) / 2 : -((-lo) / 2);
  const long long hi = w - 1 + maxU;
  last = hi >= 0 ? hi / 2 : -((-hi + 1) / 2);
  if (first < 0) first = 0;
  if (last > w - 1) last = w - 1;
  return first <= last;
}

}  // namespace

void Canvas::ellipse(int left, int top, int right, int bottom) {
  long long l = left, t = top, r = right, b = bottom;
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  const long long w = r - l, h = b - t;
  if (w <= 0 || h <= 0) return;
  prepare();
  // Only rows on the image matter; the neighbours of each row decide its rim.
  const long long rowFirst = std::max(0LL, t), rowLast = std::min<long long>(height() - 1, b - 1);
  if (rowFirst > rowLast) return;
  auto span = [&](long long row, long long& a, long long& z) {
    if (row < t || row >= b) return false;
    if (!EllipseRowSpan(w, h, row - t, a, z)) return false;
    a += l;
    z += l;
    return true;
  };
  const bool outline = penStyle == PenStyle::Solid;
  const bool fill = brushStyle == BrushStyle::Solid;
  auto clampX = [&](long long x) { return static_cast<int>(std::clamp<long long>(x, -1, width())); };
  for (long long y = rowFirst; y <= rowLast; ++y) {
    long long a, z;
    if (!span(y, a, z)) continue;
    const int row = static_cast<int>(y);
    if (!outline) {
      if (fill) spanWith(row, clampX(a), clampX(z), brushColor);
      continue;
    }
    // Interior pixels have all four neighbours inside the shape.
    long long ia = a + 1, iz = z - 1, pa, pz, na, nz;
    if (span(y - 1, pa, pz) && span(y + 1, na, nz)) {
      ia = std::max({ia, pa, na});
      iz = std::min({iz, pz, nz});
    } else {
      ia = 1, iz = 0;  // a top or bottom row is all rim
    }
    if (ia > iz) {
      spanWith(row, clampX(a), clampX(z), penColor);
    } else {
      spanWith(row, clampX(a), clampX(ia - 1), penColor);
      if (fill) spanWith(row, clampX(ia), clampX(iz), brushColor);
      spanWith(row, clampX(iz + 1), clampX(z), penColor);
    }
  }
}

}  // namespace canvas
