#pragma once

// Points and rectangles in screen cells. A rectangle's right and bottom edges are exclusive.

namespace tv {

struct TPoint {
    int x = 0;
    int y = 0;

    friend bool operator==(const TPoint&, const TPoint&) = default;
    TPoint& operator+=(const TPoint& p) {
        x += p.x;
        y += p.y;
        return *this;
    }
    TPoint& operator-=(const TPoint& p) {
        x -= p.x;
        y -= p.y;
        return *this;
    }
    friend TPoint operator+(TPoint a, const TPoint& b) { return a += b; }
    friend TPoint operator-(TPoint a, const TPoint& b) { return a -= b; }
};

struct TRect {
    TPoint a;  // top left, inclusive
    TPoint b;  // bottom right, exclusive

    TRect() = default;
    TRect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
    TRect(TPoint topLeft, TPoint bottomRight) : a(topLeft), b(bottomRight) {}

    int Width() const { return b.x - a.x; }
    int Height() const { return b.y - a.y; }
    bool IsEmpty() const { return a.x >= b.x || a.y >= b.y; }
    bool Contains(TPoint p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }

    TRect& Move(int dx, int dy) {
        a += TPoint{dx, dy};
        b += TPoint{dx, dy};
        return *this;
    }
    TRect& Grow(int dx, int dy) {
        a -= TPoint{dx, dy};
        b += TPoint{dx, dy};
        return *this;
    }
    // Shrinks to the common part; an empty result has a == b.
    TRect& Intersect(const TRect& r);
    // Grows to cover both.
    TRect& Union(const TRect& r);

    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect& TRect::Intersect(const TRect& r) {
    a.x = a.x > r.a.x ? a.x : r.a.x;
    a.y = a.y > r.a.y ? a.y : r.a.y;
    b.x = b.x < r.b.x ? b.x : r.b.x;
    b.y = b.y < r.b.y ? b.y : r.b.y;
    if (IsEmpty()) b = a;
    return *this;
}

inline TRect& TRect::Union(const TRect& r) {
    a.x = a.x < r.a.x ? a.x : r.a.x;
    a.y = a.y < r.a.y ? a.y : r.a.y;
    b.x = b.x > r.b.x ? b.x : r.b.x;
    b.y = b.y > r.b.y ? b.y : r.b.y;
    return *this;
}

}  // namespace tv
