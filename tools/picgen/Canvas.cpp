/*
 * Draws indexed-colour pictures: the shapes choose cells and hand most of them to Px, which clips
 * to the grid and checks the colour number. Cells hold palette positions until ToRgba looks them
 * up. Later calls overwrite earlier ones, so drawing order matters.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

Rgba Rgba::Hex(const char* text) {
  unsigned r = 0, g = 0, b = 0;
  // Needs three two-digit hex fields after the #, or it throws. Text after them is ignored.
  if (std::sscanf(text, "#%02x%02x%02x", &r, &g, &b) != 3) {
    throw std::runtime_error(std::string("bad colour ") + text);
  }
  return Rgba{uint8_t(r), uint8_t(g), uint8_t(b), 255};
}

std::string Rgba::ToHex() const {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", r, g, b);
  return buf;
}

Canvas::Canvas(int width, int height, std::vector<std::string> palette)
    : width_(width), height_(height), cells_(size_t(width) * height, 0) {
  // Transparent goes in first, so the first colour in the list becomes index 1.
  palette_.push_back(Rgba{});
  for (const auto& p : palette) palette_.push_back(Rgba::Hex(p.c_str()));
}

uint8_t Canvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return cells_[size_t(y) * width_ + x];
}

// Cells outside the grid are dropped before the colour is checked, so shapes may overhang the
// edges.
void Canvas::Px(int x, int y, int c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  if (c < 0 || c >= int(palette_.size())) throw std::runtime_error("colour index out of palette");
  cells_[size_t(y) * width_ + x] = uint8_t(c);
}

void Canvas::Rect(int x0, int y0, int x1, int y1, int c) {
  for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Px(x, y, c);
}

void Canvas::Ellipse(double cx, double cy, double rx, double ry, int c) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      // Tests the cell centre. For centre 5 and radius 4, cell 1 gives (1.5 - 5) / 4 = -0.875 and
      // can be inside; cell 0 gives -1.125 and cannot.
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) Px(x, y, c);
    }
}

void Canvas::Poly(const std::vector<std::pair<double, double>>& pts, int c) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      bool inside = false;
      for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const auto [xi, yi] = pts[i];
        const auto [xj, yj] = pts[j];
        // Even-odd rule: each edge crossed to the right of the centre flips the answer. The first
        // test also rules out yi == yj, so the division is never by zero.
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
      }
      if (inside) Px(x, y, c);
    }
}

void Canvas::Line(int x0, int y0, int x1, int y1, int c) {
  // Bresenham's line with dy kept negative; both end cells are painted.
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Px(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
}

void Canvas::Outline(int c) {
  // Changes go to a copy, so the neighbour tests see the picture as it was. Diagonal neighbours do
  // not count.
  std::vector<uint8_t> next = cells_;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      if (At(x, y) == 0) continue;
      const bool edge = x == 0 || y == 0 || x == width_ - 1 || y == height_ - 1 ||
                        At(x - 1, y) == 0 || At(x + 1, y) == 0 || At(x, y - 1) == 0 || At(x, y + 1) == 0;
      if (edge) next[size_t(y) * width_ + x] = uint8_t(c);
    }
  cells_ = std::move(next);
}

void Canvas::ClipEllipse(double cx, double cy, double rx, double ry) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy > 1.0) cells_[size_t(y) * width_ + x] = 0;
    }
}

void Canvas::MirrorX() {
  // Transparent cells are copied too, so the old right half is lost. With an odd width the middle
  // column stays.
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_ / 2; ++x) cells_[size_t(y) * width_ + (width_ - 1 - x)] = At(x, y);
}

// Unlike Rect, this needs its corners in ascending order; otherwise nothing is repainted.
void Canvas::Swap(int from, int to, int x0, int y0, int x1, int y1) {
  for (int y = std::max(0, y0); y <= std::min(height_ - 1, y1); ++y)
    for (int x = std::max(0, x0); x <= std::min(width_ - 1, x1); ++x)
      if (At(x, y) == from) Px(x, y, to);
}

int Canvas::OpaqueCount() const {
  return int(std::count_if(cells_.begin(), cells_.end(), [](uint8_t v) { return v != 0; }));
}

std::vector<Rgba> Canvas::ToRgba() const {
  std::vector<Rgba> out(cells_.size());
  for (size_t i = 0; i < cells_.size(); ++i) out[i] = palette_[cells_[i]];
  return out;
}
