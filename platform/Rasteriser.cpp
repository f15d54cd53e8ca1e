// Spans, thin and wide strokes, non-zero fills and the flattening of curves
// for the one-bit rasteriser.
#include "platform/Rasteriser.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

// Curves are flattened to within this distance, in pixels.
constexpr double flatness = 0.25;
// Subdivision stops here even for a curve that never gets flat (one with
// coordinates far beyond any bitmap).
constexpr int maxDepth = 40;

// A coordinate as the integer arithmetic of thin lines takes it: far
// enough out to lie beyond every bitmap, near enough that steps and their
// products stay exact.
int64_t toPixel(double v) {
    constexpr double limit = 1LL << 40;
    if (std::isnan(v))
        return 0;
    return static_cast<int64_t>(std::floor(std::clamp(v, -limit, limit) + 0.5));
}

// The first pixel whose centre is at or after the edge v, as a value
// between low and high.
int64_t firstCentreFrom(double v, int64_t low, int64_t high) {
    const double clamped = std::clamp(std::ceil(v - 0.5), double(low), double(high));
    return static_cast<int64_t>(clamped);
}

RasterPoint midpoint(RasterPoint a, RasterPoint b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// Curves this many chords long or shorter are cut evenly; longer ones are
// halved first, so that the halves far from the reach become chords.
constexpr int evenPieces = 16;

void flattenCubicPiece(std::vector<RasterPoint>& points, RasterPoint p0, RasterPoint p1, RasterPoint p2,
                       RasterPoint p3, const RasterBox& reach, int depth) {
    const RasterPoint hull[] = {p0, p1, p2, p3};
    if (depth >= maxDepth || !reach.meetsHullOf(hull, 4)) {
        points.push_back(p3);
        return;
    }
    // Wang's bound: n even pieces keep a cubic within the flatness when
    // n^2 >= 3/4 of its largest second difference over the flatness.
    const double ax = p0.x - 2 * p1.x + p2.x, ay = p0.y - 2 * p1.y + p2.y;
    const double bx = p1.x - 2 * p2.x + p3.x, by = p1.y - 2 * p2.y + p3.y;
    const double secondDifference = std::sqrt(std::max(ax * ax + ay * ay, bx * bx + by * by));
    const double pieces = std::ceil(std::sqrt(0.75 * secondDifference / flatness));
    if (pieces <= evenPieces) {
        const int n = std::max(static_cast<int>(pieces), 1);
        for (int i = 1; i < n; ++i) {
            const double t = double(i) / n, s = 1 - t;
            const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
            points.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
        }
        points.push_back(p3);
        return;
    }
    // de Casteljau at t = 1/2.
    const RasterPoint a = midpoint(p0, p1), b = midpoint(p1, p2), c = midpoint(p2, p3);
    const RasterPoint d = midpoint(a, b), e = midpoint(b, c);
    const RasterPoint m = midpoint(d, e);
    flattenCubicPiece(points, p0, a, d, m, reach, depth + 1);
    flattenCubicPiece(points, m, e, c, p3, reach, depth + 1);
}

struct Ellipse {
    RasterPoint centre;
    double rx, ry;
    RasterPoint at(double t) const { return {centre.x + rx * std::cos(t), centre.y - ry * std::sin(t)}; }
};

void flattenEllipsePiece(std::vector<RasterPoint>& points, const Ellipse& ellipse, double t0, double t1,
                         RasterPoint p0, RasterPoint p1, const RasterBox& reach, int depth) {
    // The piece lies within this distance of its chord: the circle's
    // sagitta, stretched by the larger radius.
    const double sagitta = std::max(ellipse.rx, ellipse.ry) * (1 - std::cos((t1 - t0) / 2));
    const RasterPoint chord[] = {p0, p1};
    if (depth >= maxDepth || sagitta <= flatness || !reach.grownBy(sagitta).meetsHullOf(chord, 2)) {
        points.push_back(p1);
        return;
    }
    const double tm = (t0 + t1) / 2;
    const RasterPoint pm = ellipse.at(tm);
    flattenEllipsePiece(points, ellipse, t0, tm, p0, pm, reach, depth + 1);
    flattenEllipsePiece(points, ellipse, tm, t1, pm, p1, reach, depth + 1);
}

// The part [t0, t1] of the segment from a to b that lies in the box;
// false when none does.
bool clipSegment(RasterPoint a, RasterPoint b, const RasterBox& box, double& t0, double& t1) {
    t0 = 0;
    t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
    }
    return t0 <= t1;
}

RasterPoint along(RasterPoint a, RasterPoint b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

} // namespace

bool RasterBox::meetsHullOf(const RasterPoint* points, int count) const {
    double x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, points[i].x);
        x1 = std::max(x1, points[i].x);
        y0 = std::min(y0, points[i].y);
        y1 = std::max(y1, points[i].y);
    }
    return x1 >= left && x0 <= right && y1 >= top && y0 <= bottom;
}

Rasteriser::Rasteriser(Bitmap& bitmap, const DeviceRect* clip)
    : bitmap_(bitmap), left_(0), top_(0), right_(bitmap.width()), bottom_(bitmap.height()) {
    if (clip != nullptr) {
        left_ = std::max(left_, clip->left);
        top_ = std::max(top_, clip->top);
        right_ = std::min(right_, clip->right);
        bottom_ = std::min(bottom_, clip->bottom);
    }
}

void Rasteriser::setPixel(int64_t x, int64_t y, bool black) {
    if (x >= left_ && x < right_ && y >= top_ && y < bottom_)
        bitmap_.set(static_cast<int>(x), static_cast<int>(y), black);
}

void Rasteriser::fillRectangle(int64_t left, int64_t top, int64_t right, int64_t bottom, bool black) {
    left = std::max<int64_t>(left, left_);
    right = std::min<int64_t>(right, right_);
    top = std::max<int64_t>(top, top_);
    bottom = std::min<int64_t>(bottom, bottom_);
    if (left >= right || top >= bottom)
        return;
    bitmap_.fillBox(static_cast<int>(top), static_cast<int>(bottom), static_cast<int>(left), static_cast<int>(right),
                    black);
}

void Rasteriser::span(int64_t y, double fromX, double toX, bool black) {
    const int64_t x0 = firstCentreFrom(fromX, left_, right_);
    const int64_t x1 = firstCentreFrom(toX, left_, right_);
    if (x0 < x1)
        bitmap_.fillSpan(static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1), black);
}

RasterBox Rasteriser::strokeReach(int width) const {
    return visibleBox().grownBy(std::max(width, 1) / 2.0 + 2);
}

RasterBox Rasteriser::fillReach() const {
    return {double(left_), double(top_), double(right_), double(bottom_)};
}

void Rasteriser::stroke(const std::vector<RasterPoint>& figure, bool closed, const StrokeStyle& style) {
    const std::size_t n = figure.size();
    if (n < 2 || isEmpty())
        return;
    if (style.width <= 1) {
        int64_t phase = 0;
        for (std::size_t i = 0; i + 1 < n; ++i)
            thinLine(toPixel(figure[i].x), toPixel(figure[i].y), toPixel(figure[i + 1].x),
                     toPixel(figure[i + 1].y), phase, style);
        if (closed)
            thinLine(toPixel(figure[n - 1].x), toPixel(figure[n - 1].y), toPixel(figure[0].x),
                     toPixel(figure[0].y), phase, style);
        return;
    }
    // On pixel edges from here: the band is centred on the pixel centres.
    std::vector<RasterPoint> path;
    path.reserve(n + 1);
    for (const RasterPoint& p : figure)
        path.push_back({p.x + 0.5, p.y + 0.5});
    if (closed)
        path.push_back(path.front());
    const double width = style.width;
    const double radius = width / 2;
    if (!style.dashed) {
        for (std::size_t i = 0; i + 1 < path.size(); ++i)
            wideSegment(path[i], path[i + 1], width, style.black);
        for (const RasterPoint& p : path)
            disc(p, radius, style.black);
        return;
    }
    const double dash = 3 * width;
    const double period = 2 * dash;
    const RasterBox reach = fillReach().grownBy(radius + 1);
    double walked = 0;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const RasterPoint a = path[i], b = path[i + 1];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        double t0, t1;
        if (length > 0 && clipSegment(a, b, reach, t0, t1)) {
            // Only the dashes of the part that can be seen.
            const double from = walked + t0 * length, to = walked + t1 * length;
            for (double start = std::floor(from / period) * period; start < to; start += period) {
                const double dashFrom = std::max(start, from), dashTo = std::min(start + dash, to);
                if (dashFrom > dashTo)
                    continue;
                const RasterPoint p = along(a, b, (dashFrom - walked) / length);
                const RasterPoint q = along(a, b, (dashTo - walked) / length);
                wideSegment(p, q, width, style.black);
                disc(p, radius, style.black);
                disc(q, radius, style.black);
            }
        }
        walked += length;
    }
}

void Rasteriser::thinLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t& phase, const StrokeStyle& style) {
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const int64_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    // Pixels i = 0 to steps - 1: the end point is left out.
    const int64_t steps = major;
    const int64_t firstPhase = phase;
    phase += steps;
    if (steps == 0)
        return;
    const int64_t u0 = xMajor ? x0 : y0, v0 = xMajor ? y0 : x0;
    const int64_t su = (xMajor ? dx : dy) < 0 ? -1 : 1, sv = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t uLow = xMajor ? left_ : top_, uHigh = (xMajor ? right_ : bottom_) - 1;
    const int64_t vLow = xMajor ? top_ : left_, vHigh = (xMajor ? bottom_ : right_) - 1;

    // The steps whose major coordinate is visible, exactly.
    int64_t first = su > 0 ? uLow - u0 : u0 - uHigh;
    int64_t last = su > 0 ? uHigh - u0 : u0 - uLow;
    // Those whose minor one may be: the minor coordinate moves by about
    // minor / major a step, so a margin of a step or two holds them all.
    const int64_t mLow = sv > 0 ? vLow - v0 : v0 - vHigh;
    const int64_t mHigh = sv > 0 ? vHigh - v0 : v0 - vLow;
    if (minor == 0) {
        if (mLow > 0 || mHigh < 0)
            return;
    } else {
        const double stepsPerMinor = double(major) / double(minor);
        // Far beyond any step count, and still inside int64.
        constexpr double bound = 0x1p62;
        const auto step = [&](double v) { return static_cast<int64_t>(std::clamp(v, -bound, bound)); };
        first = std::max<int64_t>(first, step(std::floor((double(mLow) - 1) * stepsPerMinor)) - 2);
        last = std::min<int64_t>(last, step(std::ceil((double(mHigh) + 1) * stepsPerMinor)) + 2);
    }
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, steps - 1);
    if (first > last)
        return;

    // Step i lands on minor offset floor((2 i minor + major) / (2 major)):
    // the nearest pixel to the line, halves rounded away from the start.
    __extension__ using Wide = __int128;
    const int64_t twiceMajor = 2 * major, twiceMinor = 2 * minor;
    const Wide numerator = Wide(2) * first * minor + major;
    int64_t m = static_cast<int64_t>(numerator / twiceMajor);
    int64_t remainder = static_cast<int64_t>(numerator % twiceMajor);
    if (!style.dashed) {
        runs(xMajor, u0, su, v0 + sv * m, sv, first, last, major, minor, remainder, style.black);
        return;
    }
    const int64_t dashLength = 3 * std::max<int64_t>(style.width, 1);
    for (int64_t i = first; i <= last; ++i) {
        if (!style.dashed || (firstPhase + i) / dashLength % 2 == 0) {
            const int64_t u = u0 + su * i, v = v0 + sv * m;
            if (xMajor)
                setPixel(u, v, style.black);
            else
                setPixel(v, u, style.black);
        }
        remainder += twiceMinor;
        if (remainder >= twiceMajor) {
            remainder -= twiceMajor;
            ++m;
        }
    }
}

void Rasteriser::runs(bool xMajor, int64_t u0, int64_t su, int64_t v, int64_t sv, int64_t first, int64_t last,
                      int64_t major, int64_t minor, int64_t remainder, bool black) {
    // The steps that share a minor coordinate are painted as one span. A
    // run lasts until the remainder reaches twice the major; after the
    // first, every run is q or q + 1 steps long.
    const int64_t twiceMajor = 2 * major, twiceMinor = 2 * minor;
    const int64_t q = minor == 0 ? 0 : twiceMajor / twiceMinor;
    const int64_t rest = minor == 0 ? 0 : twiceMajor - q * twiceMinor;
    const int64_t vLow = xMajor ? top_ : left_, vHigh = (xMajor ? bottom_ : right_) - 1;
    const std::size_t stride = bitmap_.rowBytes();
    const uint8_t ink = black ? 0xff : 0x00;
    const auto paint = [ink](uint8_t& byte, uint8_t bits) { byte = static_cast<uint8_t>((byte & ~bits) | (bits & ink)); };
    int64_t length = minor == 0 ? last - first + 1 : (twiceMajor - remainder + twiceMinor - 1) / twiceMinor;
    for (int64_t i = first; i <= last;) {
        const int64_t end = std::min(i + length - 1, last);
        if (v >= vLow && v <= vHigh) {
            // Inside the visible pixels, which lie inside the bitmap.
            const int64_t a = u0 + su * i, b = u0 + su * end;
            const int from = static_cast<int>(std::min(a, b)), to = static_cast<int>(std::max(a, b));
            const int at = static_cast<int>(v);
            if (!xMajor) {
                uint8_t* byte = bitmap_.row(from) + (at >> 3);
                const uint8_t bit = static_cast<uint8_t>(0x80 >> (at & 7));
                for (int y = from; y <= to; ++y, byte += stride)
                    paint(*byte, bit);
            } else if (from >> 3 == to >> 3) {
                paint(bitmap_.row(at)[from >> 3],
                      static_cast<uint8_t>((0xff >> (from & 7)) & (0xff << (7 - (to & 7)))));
            } else {
                bitmap_.fillSpan(at, from, to + 1, black);
            }
        }
        if (minor == 0)
            return;
        remainder += length * twiceMinor - twiceMajor;
        i += length;
        v += sv;
        length = q + (rest > remainder ? 1 : 0);
    }
}

void Rasteriser::wideSegment(RasterPoint from, RasterPoint to, double width, bool black) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    if (!(length > 0))
        return;
    const double nx = -dy / length * width / 2, ny = dx / length * width / 2;
    const RasterPoint band[] = {
        {from.x + nx, from.y + ny}, {to.x + nx, to.y + ny}, {to.x - nx, to.y - ny}, {from.x - nx, from.y - ny}};
    convex(band, 4, black);
}

void Rasteriser::disc(RasterPoint centre, double radius, bool black) {
    if (centre.x + radius < left_ || centre.x - radius > right_)
        return;
    const int64_t y0 = firstCentreFrom(centre.y - radius, top_, bottom_);
    const int64_t y1 = firstCentreFrom(centre.y + radius, top_, bottom_);
    for (int64_t y = y0; y < y1; ++y) {
        const double dy = y + 0.5 - centre.y;
        const double half = std::sqrt(std::max(radius * radius - dy * dy, 0.0));
        span(y, centre.x - half, centre.x + half, black);
    }
}

void Rasteriser::convex(const RasterPoint* points, int count, bool black) {
    double yMin = points[0].y, yMax = yMin;
    for (int i = 1; i < count; ++i) {
        yMin = std::min(yMin, points[i].y);
        yMax = std::max(yMax, points[i].y);
    }
    const int64_t y0 = firstCentreFrom(yMin, top_, bottom_);
    const int64_t y1 = firstCentreFrom(yMax, top_, bottom_);
    for (int64_t y = y0; y < y1; ++y) {
        const double yc = y + 0.5;
        double xMin = HUGE_VAL, xMax = -HUGE_VAL;
        for (int i = 0; i < count; ++i) {
            const RasterPoint a = points[i], b = points[(i + 1) % count];
            if ((a.y <= yc && yc < b.y) || (b.y <= yc && yc < a.y)) {
                const double x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
                xMin = std::min(xMin, x);
                xMax = std::max(xMax, x);
            }
        }
        if (xMin < xMax)
            span(y, xMin, xMax, black);
    }
}

void Rasteriser::Path::moveTo(RasterPoint to) {
    close();
    start_ = current_ = to;
    open_ = true;
}

void Rasteriser::Path::lineTo(RasterPoint to) {
    if (!open_)
        moveTo(current_);
    addEdge(current_, to);
    current_ = to;
}

void Rasteriser::Path::quadraticTo(RasterPoint control, RasterPoint to) {
    // The same curve as a cubic.
    const RasterPoint from = current_;
    cubicTo({from.x + 2 * (control.x - from.x) / 3, from.y + 2 * (control.y - from.y) / 3},
            {to.x + 2 * (control.x - to.x) / 3, to.y + 2 * (control.y - to.y) / 3}, to);
}

void Rasteriser::Path::cubicTo(RasterPoint control1, RasterPoint control2, RasterPoint to) {
    flattened_.clear();
    flattenCubic(flattened_, current_, control1, control2, to, reach_);
    for (const RasterPoint& p : flattened_)
        lineTo(p);
}

void Rasteriser::Path::close() {
    if (open_) {
        addEdge(current_, start_);
        current_ = start_;
        open_ = false;
    }
}

void Rasteriser::Path::addEdge(RasterPoint from, RasterPoint to) {
    if (from.y == to.y)
        return;
    const int direction = from.y < to.y ? 1 : -1;
    if (direction < 0)
        std::swap(from, to);
    // Rows outside the reach never see the edge, and an edge right of it
    // has no visible pixel right of it to count in.
    if (to.y <= reach_.top || from.y >= reach_.bottom || std::min(from.x, to.x) >= reach_.right)
        return;
    // Left of it, only its rows matter.
    if (std::max(from.x, to.x) < reach_.left)
        from.x = to.x = reach_.left - 1;
    edges_.push_back({from.x, from.y, to.x, to.y, direction});
}

void Rasteriser::fill(Path& path, bool black) {
    path.close();
    std::vector<Path::Edge>& edges = path.edges_;
    if (edges.empty() || isEmpty())
        return;
    std::sort(edges.begin(), edges.end(), [](const Path::Edge& a, const Path::Edge& b) { return a.y0 < b.y0; });
    double yMax = edges[0].y1;
    for (const Path::Edge& e : edges)
        yMax = std::max(yMax, e.y1);
    const int64_t y0 = firstCentreFrom(edges[0].y0, top_, bottom_);
    const int64_t y1 = firstCentreFrom(yMax, top_, bottom_);
    std::vector<const Path::Edge*> active;
    struct Crossing {
        double x;
        int direction;
    };
    std::vector<Crossing> crossings;
    std::size_t next = 0;
    for (int64_t y = y0; y < y1; ++y) {
        const double yc = y + 0.5;
        while (next < edges.size() && edges[next].y0 <= yc)
            active.push_back(&edges[next++]);
        std::erase_if(active, [yc](const Path::Edge* e) { return e->y1 <= yc; });
        crossings.clear();
        for (const Path::Edge* e : active)
            crossings.push_back({e->x0 + (yc - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0), e->direction});
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        int winding = 0;
        double spanStart = 0;
        for (const Crossing& c : crossings) {
            const int before = winding;
            winding += c.direction;
            if (before == 0 && winding != 0)
                spanStart = c.x;
            else if (before != 0 && winding == 0)
                span(y, spanStart, c.x, black);
        }
        // The edges that would close it lie right of the reach.
        if (winding != 0)
            span(y, spanStart, HUGE_VAL, black);
    }
}

void flattenCubic(std::vector<RasterPoint>& points, RasterPoint p0, RasterPoint p1, RasterPoint p2, RasterPoint p3,
                  const RasterBox& reach) {
    flattenCubicPiece(points, p0, p1, p2, p3, reach, 0);
}

void flattenEllipseArc(std::vector<RasterPoint>& points, RasterPoint centre, double rx, double ry, double t0,
                       double t1, const RasterBox& reach) {
    const Ellipse ellipse{centre, rx, ry};
    constexpr double quarter = std::numbers::pi / 2;
    double from = t0;
    RasterPoint p = ellipse.at(from);
    points.push_back(p);
    // Quarter turns counted as integers, so that a boundary is never met
    // twice through rounding.
    for (double k = std::floor(t0 / quarter) + 1; from < t1; ++k) {
        const double to = std::min(k * quarter, t1);
        if (to <= from)
            continue;
        const RasterPoint q = ellipse.at(to);
        flattenEllipsePiece(points, ellipse, from, to, p, q, reach, 0);
        from = to;
        p = q;
    }
}

} // namespace platform
