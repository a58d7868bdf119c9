#pragma once
// A small indexed-colour canvas for drawing bead pictures cell by cell.
// Index 0 is always transparent; every other index is a palette entry, so a
// picture never holds a colour that is not in its palette (beads match exactly).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  static Rgba Hex(const char* text);  // "#rrggbb"
  std::string ToHex() const;
  bool operator==(const Rgba&) const = default;
};

class Canvas {
 public:
  Canvas(int width, int height, std::vector<std::string> palette);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<Rgba>& Palette() const { return palette_; }

  uint8_t At(int x, int y) const;
  void Px(int x, int y, int c);
  void Rect(int x0, int y0, int x1, int y1, int c);        // inclusive corners
  void Ellipse(double cx, double cy, double rx, double ry, int c);
  void Disc(double cx, double cy, double r, int c) { Ellipse(cx, cy, r, r, c); }
  void Poly(const std::vector<std::pair<double, double>>& pts, int c);
  void Line(int x0, int y0, int x1, int y1, int c);
  // Recolours opaque cells that touch a transparent cell or the border.
  void Outline(int c);
  // Keeps only the cells inside the ellipse (clips a shape to a round frame).
  void ClipEllipse(double cx, double cy, double rx, double ry);
  void MirrorX();  // copies the left half onto the right half
  // Repaints cells of colour `from` to `to` inside the rectangle.
  void Swap(int from, int to, int x0, int y0, int x1, int y1);

  int OpaqueCount() const;
  std::vector<Rgba> ToRgba() const;  // row-major, top row first

 private:
  int width_, height_;
  std::vector<Rgba> palette_;  // palette_[0] transparent
  std::vector<uint8_t> cells_;
};
