/*
 * Builds the pictures by name, each function painting shapes onto its own canvas from back to
 * front. Most lay down the silhouette, call Outline(1) to darken its edge, then add details that
 * keep their own colour. Colour numbers count from 1 in the palette list, and 0 erases. Rect, Line
 * and Px take cell indexes, while Disc, Ellipse and Poly take points on a plane where cell 0 spans
 * 0 to 1. Motifs ties each name to its function.
 */
#include "Motifs.h"

#include <cmath>

namespace {

using P = std::vector<std::pair<double, double>>;

Canvas Heart() {
  Canvas c(16, 16, {"#8c1c2b", "#e8364a", "#ff8fa0"});
  c.Disc(5, 6, 4, 2);
  c.Disc(11, 6, 4, 2);
  // The discs and this triangle share colour 2, so they merge into one shape and Outline draws no
  // seam where they overlap.
  c.Poly({{1.2, 7}, {14.8, 7}, {8, 14.5}}, 2);
  c.Outline(1);
  c.Rect(4, 4, 5, 5, 3);
  return c;
}

Canvas Star() {
  Canvas c(24, 24, {"#c86a0a", "#ffd23c", "#fff5b0"});
  P pts;
  // Ten corners 36 degrees apart, with radius 11.5 for the points and 5 for the notches. The start
  // at -90 degrees is straight up, as y grows downwards: the first corner is (12, 1.3).
  for (int i = 0; i < 10; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 5, r = (i % 2 == 0) ? 11.5 : 5;
    pts.push_back({12 + r * std::cos(a), 12.8 + r * std::sin(a)});
  }
  c.Poly(pts, 2);
  c.Outline(1);
  c.Rect(9, 9, 10, 11, 3);
  return c;
}

Canvas Flower() {
  Canvas c(32, 32, {"#2f7a2f", "#5cc45c", "#e04f8f", "#ff9cc8", "#ffcf33", "#b06a00"});
  // The stem is painted before the petals, which then cover its top rows.
  c.Rect(15, 16, 16, 31, 1);
  c.Ellipse(10, 24, 5, 2.2, 2);
  c.Ellipse(22, 22, 5, 2.2, 2);
  // Six centres on a circle of radius 6.5 lie 6.5 apart, less than two petal radii of 4.2, so the
  // petals overlap into a closed ring.
  for (int i = 0; i < 6; ++i) {
    const double a = i * M_PI / 3;
    c.Disc(16 + 6.5 * std::cos(a), 11 + 6.5 * std::sin(a), 4.2, 3);
  }
  for (int i = 0; i < 6; ++i) {
    const double a = i * M_PI / 3;
    c.Disc(16 + 6.5 * std::cos(a), 11 + 6.5 * std::sin(a), 2.2, 4);
  }
  c.Disc(16, 11, 4, 5);
  c.Px(15, 10, 6);
  c.Px(17, 12, 6);
  return c;
}

Canvas Fish() {
  Canvas c(32, 24, {"#1f3a5f", "#ff8a1f", "#ffc266", "#ffffff", "#202020"});
  // The tail's tip at (10, 12) lies inside the body ellipse, whose left end is x = 6, so the two
  // join.
  c.Poly({{2, 4}, {10, 12}, {2, 20}}, 2);
  c.Ellipse(18, 12, 12, 8, 2);
  // Drawn before Outline, so the fin's free edge is darkened as well. Where it meets the body no
  // line appears, because Outline looks at transparency and not at colour changes.
  c.Poly({{14, 4.5}, {22, 1}, {22, 5}}, 3);
  c.Outline(1);
  c.Rect(15, 6, 16, 18, 4);
  c.Swap(4, 2, 0, 0, 31, 4);
  c.Rect(21, 7, 22, 17, 4);
  c.Ellipse(18, 16, 7, 2, 3);
  c.Rect(24, 9, 26, 11, 4);
  c.Px(25, 10, 5);
  c.Outline(1);
  return c;
}

Canvas Cat() {
  Canvas c(32, 32, {"#3b2a1a", "#f29a3a", "#ffd9a8", "#ff9fb3", "#3bbf5a", "#111111"});
  // The ears mirror each other about x = 16, and the head painted next covers their inner corners.
  c.Poly({{4, 2}, {13, 10}, {4, 16}}, 2);
  c.Poly({{28, 2}, {19, 10}, {28, 16}}, 2);
  c.Ellipse(16, 18, 13, 11.5, 2);
  c.Outline(1);
  c.Poly({{6.5, 6}, {11, 10}, {6.5, 13}}, 4);
  c.Poly({{25.5, 6}, {21, 10}, {25.5, 13}}, 4);
  c.Ellipse(16, 23, 7, 5, 3);
  c.Ellipse(10.5, 16, 2.6, 3, 5);
  c.Ellipse(21.5, 16, 2.6, 3, 5);
  c.Rect(10, 15, 10, 17, 6);
  c.Rect(21, 15, 21, 17, 6);
  c.Poly({{14, 20}, {18, 20}, {16, 22.5}}, 4);
  c.Line(15, 24, 13, 25, 1);
  c.Line(17, 24, 19, 25, 1);
  // Whiskers come last, so they lie over the face and may leave the head: at row 24 the head
  // starts at cell 5, and the line at cell 3.
  c.Line(3, 20, 9, 21, 1);
  c.Line(3, 24, 9, 23, 1);
  c.Line(29, 20, 23, 21, 1);
  c.Line(29, 24, 23, 23, 1);
  return c;
}

Canvas Mushroom() {
  Canvas c(32, 32, {"#5a1a10", "#e23b2e", "#ffffff", "#f5e6c8", "#c9b48a"});
  c.Rect(11, 16, 20, 29, 4);
  c.Rect(18, 16, 20, 29, 5);
  c.Ellipse(16, 17, 15, 13, 2);
  // Erases the lower half of the ellipse, which leaves a cap with a flat underside. The stem rows
  // go with it, so the stem has to be drawn after this.
  c.Rect(0, 17, 31, 31, 0);
  c.Rect(11, 17, 20, 29, 4);
  c.Rect(18, 17, 20, 29, 5);
  c.Outline(1);
  c.Disc(10, 10, 2.6, 3);
  c.Disc(19, 7, 2.2, 3);
  c.Disc(24, 13, 2.4, 3);
  c.Disc(6, 15, 1.5, 3);
  c.Rect(13, 22, 13, 24, 1);
  c.Rect(18, 22, 18, 24, 1);
  return c;
}

Canvas House() {
  Canvas c(48, 48, {"#3a2418", "#d9534f", "#f3dca8", "#7a4a2a", "#8fd3ff", "#9a9a9a", "#5cb85c"});
  // Painted before the roof, which then covers the chimney's foot along the slope.
  c.Rect(33, 6, 37, 18, 6);
  c.Poly({{2, 23}, {24, 4}, {46, 23}}, 2);
  c.Rect(7, 22, 40, 42, 3);
  c.Outline(1);
  c.Rect(20, 29, 27, 42, 4);
  c.Px(25, 36, 3);
  c.Rect(10, 26, 16, 32, 5);
  c.Rect(31, 26, 37, 32, 5);
  c.Line(13, 26, 13, 32, 1);
  c.Line(34, 26, 34, 32, 1);
  c.Line(10, 29, 16, 29, 1);
  c.Line(31, 29, 37, 29, 1);
  // The ground comes after Outline, so it has no dark edge itself, and the bottom row of the walls
  // was still next to empty cells and got one.
  c.Rect(0, 43, 47, 46, 7);
  c.Disc(24, 14, 3, 5);
  return c;
}

Canvas Tree() {
  Canvas c(32, 48, {"#1f4d1f", "#3fa34d", "#7ad66b", "#6b3e1e", "#e53935"});
  c.Rect(13, 30, 18, 46, 4);
  c.Rect(8, 45, 23, 47, 4);
  // The four discs of the crown merge, and the lowest one, reaching y = 33, covers the top of the
  // trunk from row 30.
  c.Disc(16, 12, 10, 2);
  c.Disc(8, 22, 7.5, 2);
  c.Disc(24, 22, 7.5, 2);
  c.Disc(16, 26, 7, 2);
  c.Outline(1);
  c.Disc(12, 8, 3, 3);
  c.Disc(6, 19, 2, 3);
  for (auto [x, y] : P{{10, 15}, {20, 10}, {22, 24}, {9, 26}, {16, 21}}) c.Disc(x, y, 1.6, 5);
  return c;
}

Canvas Sun() {
  Canvas c(40, 40, {"#d9620b", "#ffb020", "#ffe45c", "#6b3a00", "#ff7f7f"});
  // Twelve rays 30 degrees apart. Each has its base at radius 12, spread by 0.22 radians to both
  // sides, and its tip at 19.5. The disc of radius 12.5 painted afterwards hides the bases.
  for (int i = 0; i < 12; ++i) {
    const double a = i * M_PI / 6, b = 0.22;
    c.Poly({{20 + 12 * std::cos(a - b), 20 + 12 * std::sin(a - b)},
            {20 + 19.5 * std::cos(a), 20 + 19.5 * std::sin(a)},
            {20 + 12 * std::cos(a + b), 20 + 12 * std::sin(a + b)}}, 2);
  }
  c.Disc(20, 20, 12.5, 3);
  c.Outline(1);
  c.Rect(15, 16, 16, 18, 4);
  c.Rect(24, 16, 25, 18, 4);
  c.Ellipse(12.5, 22.5, 2, 1.3, 5);
  c.Ellipse(27.5, 22.5, 2, 1.3, 5);
  c.Line(16, 24, 18, 26, 4);
  c.Line(19, 26, 21, 26, 4);
  c.Line(22, 26, 24, 24, 4);
  return c;
}

Canvas Moon() {
  Canvas c(32, 32, {"#8a6d00", "#ffe066", "#fff6c2", "#ffffff"});
  c.Disc(15, 16, 13, 2);
  // A second canvas serves as a mask: cells it covers are erased from the moon, which leaves a
  // crescent. This happens before Outline, so the inner curve gets a dark edge too.
  Canvas cut(32, 32, {"#000000"});
  cut.Disc(22, 11, 11, 1);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (cut.At(x, y)) c.Px(x, y, 0);
  c.Outline(1);
  c.Disc(8, 20, 1.6, 3);
  c.Disc(12, 25, 1.2, 3);
  // Each star is a plus of five cells. They follow Outline, which would otherwise recolour their
  // arms. P holds doubles, hence the casts for Px.
  for (auto [x, y] : P{{26, 24}, {29, 5}, {23, 28}}) {
    c.Px(int(x), int(y), 4);
    c.Px(int(x) - 1, int(y), 4);
    c.Px(int(x) + 1, int(y), 4);
    c.Px(int(x), int(y) - 1, 4);
    c.Px(int(x), int(y) + 1, 4);
  }
  return c;
}

Canvas Rocket() {
  Canvas c(32, 48, {"#2b2d42", "#edf2f4", "#d62828", "#4cc9f0", "#ff9f1c", "#ffd166"});
  c.Poly({{9, 34}, {3, 42}, {3, 36}, {9, 26}}, 3);
  c.Poly({{23, 34}, {29, 42}, {29, 36}, {23, 26}}, 3);
  c.Ellipse(16, 22, 7.5, 20, 2);
  // The body ellipse runs down to y = 42, and this cuts it off flat below row 35. The fin tips are
  // erased with it, which is why the fins are drawn again.
  c.Rect(0, 36, 31, 47, 0);
  c.Rect(9, 30, 22, 35, 2);
  c.Poly({{9, 34}, {3, 42}, {3, 36}, {9, 26}}, 3);
  c.Poly({{23, 34}, {29, 42}, {29, 36}, {23, 26}}, 3);
  c.Outline(1);
  // Turns the body red in rows 0 to 9 to make the nose. Outline cells hold colour 1, so they stay
  // dark.
  c.Swap(2, 3, 0, 0, 31, 9);
  c.Disc(16, 17, 4, 1);
  c.Disc(16, 17, 2.8, 4);
  c.Px(15, 16, 2);
  // The flames follow Outline, so they have no dark edge and keep their full width down to the
  // tip.
  c.Poly({{10, 36}, {22, 36}, {16, 47}}, 5);
  c.Poly({{13, 36}, {19, 36}, {16, 42}}, 6);
  return c;
}

Canvas Apple() {
  Canvas c(24, 24, {"#6e0f12", "#e02a2a", "#ff7a6b", "#5a3a1a", "#4caf50"});
  c.Disc(8.5, 14, 7.5, 2);
  c.Disc(15.5, 14, 7.5, 2);
  c.Ellipse(12, 17, 9, 6.5, 2);
  c.Outline(1);
  // The stem reaches row 7, where the body begins between the two discs, so it covers the outline
  // there and looks attached.
  c.Rect(11, 2, 12, 7, 4);
  c.Poly({{13, 6}, {17, 2}, {21, 3}, {17, 6.5}}, 5);
  c.Rect(6, 10, 7, 13, 3);
  return c;
}

Canvas Cherry() {
  Canvas c(24, 24, {"#5c0a18", "#d7263d", "#ff8fa3", "#2e7d32", "#66bb6a"});
  c.Line(7, 16, 14, 3, 4);
  c.Line(17, 17, 14, 3, 4);
  c.Line(8, 16, 15, 3, 4);
  c.Poly({{14, 3}, {19, 1}, {23, 3}, {18, 5}}, 5);
  // The stalks end at rows 16 and 17, inside these discs, so painting the fruit afterwards hides
  // their ends.
  c.Disc(7, 18, 5, 2);
  c.Disc(17, 18.5, 5, 2);
  c.Outline(1);
  c.Rect(4, 16, 5, 17, 3);
  c.Rect(14, 16, 15, 17, 3);
  return c;
}

Canvas IceCream() {
  Canvas c(24, 40, {"#6b3d0e", "#e0a458", "#ff8fc7", "#8ef0c6", "#ffffff", "#d1103c", "#5b3a1e"});
  c.Poly({{4, 22}, {20, 22}, {12, 39.5}}, 2);
  c.Disc(12, 17, 8, 4);
  c.Disc(12, 9.5, 6.5, 3);
  // Must come before the lattice, which repaints cells of colour 2 only and so skips the darkened
  // edge. Cell (12, 28) is repainted because 40 is a multiple of 4. The + 40 in the test keeps x -
  // y from going negative.
  c.Outline(1);
  // waffle lattice on the cone only
  for (int y = 22; y < 40; ++y)
    for (int x = 0; x < 24; ++x)
      if (c.At(x, y) == 2 && ((x + y) % 4 == 0 || (x - y + 40) % 4 == 0)) c.Px(x, y, 7);
  c.Rect(8, 6, 9, 8, 5);
  c.Rect(7, 15, 8, 16, 5);
  c.Disc(12.5, 2.5, 2.2, 6);
  return c;
}

Canvas Cupcake() {
  Canvas c(32, 32, {"#4a2c2a", "#5aa9e6", "#a0d2ff", "#ffb3c6", "#ff5d8f", "#ffe066", "#c1121f", "#ffffff"});
  c.Poly({{5, 18}, {27, 18}, {23, 31}, {9, 31}}, 2);
  for (int x = 8; x < 26; x += 4) c.Line(x, 19, x + 1, 30, 3);
  // Three ellipses, each narrower and higher than the last, stack up into the icing; the first
  // also covers the top of the cup's stripes.
  c.Ellipse(16, 17, 12, 5, 4);
  c.Ellipse(16, 12, 9, 5, 4);
  c.Ellipse(16, 8, 5, 3.5, 4);
  c.Outline(1);
  // Each sprinkle is two cells wide and takes its colour from its row: (10, 14) gets colour 6, and
  // (15, 11) gets colour 5.
  for (auto [x, y] : P{{10, 14}, {15, 11}, {20, 15}, {13, 18}, {22, 11}, {17, 7}})
    c.Rect(int(x), int(y), int(x) + 1, int(y), y > 12 ? 6 : 5);
  c.Disc(16.5, 3, 2.5, 7);
  c.Px(16, 2, 8);
  return c;
}

Canvas Butterfly() {
  Canvas c(40, 32, {"#231942", "#9d4edd", "#ff9e00", "#ffd166", "#ffffff", "#3c096c"});
  c.Ellipse(10, 10, 9, 8.5, 2);
  c.Ellipse(12, 23, 7, 6.5, 3);
  // Only the left wings are drawn; column 9, for example, is copied to column 30. Outline follows,
  // so both sides get their edge.
  c.MirrorX();
  c.Outline(1);
  c.Disc(9, 9, 3.5, 4);
  c.Disc(12, 23, 2.5, 5);
  c.Disc(7, 6, 1.2, 5);
  // Copies the wing spots across. This overwrites columns 20 to 39, so the body and the right
  // antenna must be drawn after it.
  c.MirrorX();
  c.Ellipse(20, 16, 2, 12, 6);
  c.Line(19, 5, 15, 0, 1);
  c.Line(20, 5, 24, 0, 1);
  return c;
}

Canvas Robot() {
  Canvas c(40, 48, {"#2d3142", "#9aa5b1", "#cfd8dc", "#00b4d8", "#ef476f", "#ffd166", "#6c757d"});
  c.Rect(19, 1, 20, 5, 7);
  c.Disc(19.5, 2, 2, 5);
  c.Rect(9, 6, 30, 20, 2);
  c.Rect(14, 22, 25, 23, 7);
  c.Rect(6, 24, 33, 38, 2);
  // Columns 5 and 34 stay empty between arms and body, as does row 21 under the head, so Outline
  // gives those parts an edge on every side.
  c.Rect(1, 25, 4, 35, 3);
  c.Rect(35, 25, 38, 35, 3);
  c.Rect(10, 39, 16, 46, 7);
  c.Rect(23, 39, 29, 46, 7);
  c.Outline(1);
  c.Rect(12, 10, 16, 14, 4);
  c.Rect(23, 10, 27, 14, 4);
  c.Rect(14, 12, 14, 12, 1);
  c.Rect(25, 12, 25, 12, 1);
  c.Rect(15, 17, 24, 17, 1);
  c.Rect(10, 27, 29, 35, 3);
  c.Rect(12, 29, 15, 32, 6);
  c.Rect(18, 29, 21, 32, 5);
  c.Rect(24, 29, 27, 32, 4);
  return c;
}

Canvas Ghost() {
  Canvas c(32, 32, {"#3d3d6b", "#f5f5ff", "#cfd0ff", "#22223b", "#ff8fab"});
  c.Disc(16, 13, 11, 2);
  c.Rect(5, 13, 26, 27, 2);
  for (int i = 0; i < 4; ++i) c.Disc(7.6 + i * 5.6, 27, 2.8, 2);
  // Colour 0 bites notches between the four discs of the hem. Done before Outline, so the notches
  // are edged like the rest.
  for (int i = 0; i < 3; ++i) c.Disc(10.4 + i * 5.6, 29.5, 2.4, 0);
  c.Outline(1);
  c.Rect(6, 14, 8, 24, 3);
  c.Ellipse(12, 13, 2, 3, 4);
  c.Ellipse(20, 13, 2, 3, 4);
  c.Ellipse(16, 20, 2, 2.5, 4);
  c.Rect(8, 17, 9, 17, 5);
  c.Rect(23, 17, 24, 17, 5);
  return c;
}

Canvas Crown() {
  Canvas c(32, 24, {"#7a4f01", "#ffc300", "#ffe17d", "#e63946", "#4361ee", "#2ec4b6"});
  c.Poly({{2, 5}, {9, 12}, {16, 2}, {23, 12}, {30, 5}, {28, 18}, {4, 18}}, 2);
  c.Rect(3, 17, 28, 22, 2);
  c.Outline(1);
  c.Rect(5, 19, 26, 20, 3);
  c.Disc(16, 12, 2.2, 4);
  c.Disc(9.5, 15, 1.6, 5);
  c.Disc(22.5, 15, 1.6, 6);
  // These three discs sit on the points of the crown and cover the outline there, so they must
  // follow it.
  c.Disc(2.5, 4.5, 1.7, 4);
  c.Disc(16, 2, 1.7, 4);
  c.Disc(29.5, 4.5, 1.7, 4);
  return c;
}

Canvas Diamond() {
  Canvas c(32, 32, {"#0b3954", "#4fc3f7", "#b3e5fc", "#0288d1", "#ffffff"});
  c.Poly({{2, 11}, {9, 3}, {23, 3}, {30, 11}, {16, 30}}, 2);
  // The facets are layered: the whole gem, then its lower part in a darker blue, then the middle
  // of that part in the base colour again. Another order would hide the smaller pieces.
  c.Poly({{2, 11}, {30, 11}, {16, 30}}, 4);
  c.Poly({{9, 11}, {23, 11}, {16, 30}}, 2);
  c.Poly({{9, 3}, {16, 11}, {23, 3}}, 3);
  c.Outline(1);
  c.Line(2, 11, 29, 11, 1);
  c.Rect(11, 5, 12, 6, 5);
  return c;
}

Canvas Leaf() {
  Canvas c(24, 24, {"#1b5e20", "#43a047", "#81c784", "#795548"});
  P pts;
  // Follows the leaf's diagonal from (4, 20) to (19, 5), pushed sideways by 3.5 * sin(t): halfway,
  // the centre (11.5, 12.5) gives (15, 16) here and (8, 9) in the second loop.
  for (int i = 0; i <= 40; ++i) {
    const double t = i / 40.0 * M_PI;
    pts.push_back({4 + 15 * (1 - std::cos(t)) / 2 + 3.5 * std::sin(t), 20 - 15 * (1 - std::cos(t)) / 2 + 3.5 * std::sin(t)});
  }
  // Runs backwards so that the points go once round the leaf; in forward order the polygon would
  // cross itself.
  for (int i = 40; i >= 0; --i) {
    const double t = i / 40.0 * M_PI;
    pts.push_back({4 + 15 * (1 - std::cos(t)) / 2 - 3.5 * std::sin(t), 20 - 15 * (1 - std::cos(t)) / 2 - 3.5 * std::sin(t)});
  }
  c.Poly(pts, 2);
  c.Outline(1);
  c.Line(1, 23, 18, 6, 4);
  c.Line(8, 16, 8, 11, 1);
  c.Line(12, 12, 12, 8, 1);
  c.Line(8, 16, 13, 16, 1);
  c.Line(12, 12, 16, 12, 1);
  c.Rect(14, 5, 15, 6, 3);
  return c;
}

Canvas Boat() {
  Canvas c(48, 40, {"#1d3557", "#e63946", "#f1faee", "#a8dadc", "#457b9d", "#8d5524", "#ffd166"});
  c.Rect(22, 2, 23, 28, 6);
  c.Poly({{24, 3}, {24, 26}, {42, 26}}, 3);
  c.Poly({{21, 6}, {21, 26}, {7, 26}}, 3);
  c.Poly({{26, 2}, {33, 4}, {26, 6}}, 2);
  c.Poly({{4, 28}, {44, 28}, {38, 35}, {10, 35}}, 2);
  c.Outline(1);
  c.Rect(9, 30, 39, 31, 7);
  // The water's top row is 36 plus a rounded sine: 36 at x = 0, 37 at x = 2, 35 at x = 7. The hull
  // ends at row 34, so the waves never cover it. Coming after Outline, they get no dark edge.
  for (int x = 0; x < 48; ++x) {
    const int y = 36 + int(std::round(1.2 * std::sin(x * 0.7)));
    c.Rect(x, y, x, 39, 4);
    c.Px(x, y, 5);
  }
  return c;
}

Canvas Owl() {
  Canvas c(32, 32, {"#3e2723", "#8d6e63", "#d7ccc8", "#ffffff", "#ffb300", "#212121", "#ff8f00"});
  c.Poly({{5, 2}, {11, 7}, {5, 10}}, 2);
  c.Poly({{27, 2}, {21, 7}, {27, 10}}, 2);
  c.Ellipse(16, 18, 11, 13, 2);
  c.Outline(1);
  c.Ellipse(16, 22, 7, 7.5, 3);
  // The eyes are nested discs, so the larger pale ones must be painted before the amber ones and
  // the pupils.
  c.Disc(11.5, 12, 4.2, 4);
  c.Disc(20.5, 12, 4.2, 4);
  c.Disc(11.5, 12, 2.2, 5);
  c.Disc(20.5, 12, 2.2, 5);
  c.Px(11, 12, 6);
  c.Px(20, 12, 6);
  c.Poly({{14.5, 15}, {17.5, 15}, {16, 19}}, 7);
  for (auto [x, y] : P{{13, 21}, {17, 21}, {15, 24}, {19, 24}, {13, 27}, {17, 27}}) c.Line(int(x), int(y), int(x) + 1, int(y) + 1, 2);
  c.Rect(11, 30, 13, 31, 7);
  c.Rect(18, 30, 20, 31, 7);
  return c;
}

Canvas Rainbow() {
  Canvas c(48, 32, {"#e63946", "#f77f00", "#fcbf49", "#06d6a0", "#118ab2", "#7b2cbf", "#ffffff", "#cfd8dc"});
  // Each disc is 2.6 smaller than the one before and covers its middle, which leaves a band of
  // that width. Radii run from 22.5 to 9.5, in colours 1 to 6.
  for (int band = 0; band < 6; ++band) c.Disc(24, 28, 22.5 - band * 2.6, band + 1);
  c.Disc(24, 28, 22.5 - 6 * 2.6, 0);
  // The discs are centred on y = 28, so erasing from row 28 down leaves the upper half of the
  // ring. The clouds must follow, since they reach into these rows.
  c.Rect(0, 28, 47, 31, 0);
  for (auto [x, y, r] : std::vector<std::tuple<double, double, double>>{{4, 27, 4}, {9, 26, 5}, {14, 28, 3.5}, {34, 28, 3.5}, {39, 26, 5}, {44, 27, 4}})
    c.Disc(x, y, r, 7);
  c.Rect(2, 28, 16, 30, 7);
  c.Rect(32, 28, 46, 30, 7);
  // Shades the underside of the clouds by turning their white to grey in the bottom two rows.
  c.Swap(7, 8, 0, 30, 47, 31);
  return c;
}

Canvas Donut() {
  Canvas c(32, 32, {"#5d3a1a", "#d4a373", "#ff70a6", "#ffffff", "#70d6ff", "#ffd670", "#8ac926"});
  c.Disc(16, 16, 14.5, 2);
  c.Ellipse(16, 15, 12.5, 11.5, 3);
  // The hole is erased before Outline, so its rim gets a dark edge like the outside.
  c.Disc(16, 16, 4.5, 0);
  c.Outline(1);
  const int colours[] = {4, 5, 6, 7};
  int k = 0;
  for (auto [x, y] : P{{9, 8}, {20, 7}, {24, 14}, {7, 16}, {12, 22}, {21, 21}, {15, 6}, {25, 19}, {8, 11}})
    c.Rect(int(x), int(y), int(x) + 1, int(y), colours[k++ % 4]);
  return c;
}

Canvas Watermelon() {
  Canvas c(40, 24, {"#1b4332", "#40916c", "#f1faee", "#ef476f", "#222222"});
  // The three discs are centred near the top edge, so mostly their lower halves show. Each smaller
  // disc leaves a ring of rind around it.
  c.Disc(20, 2, 19.5, 2);
  c.Disc(20, 2, 18, 3);
  c.Disc(20, 2, 16.5, 4);
  c.Rect(0, 0, 39, 2, 0);
  c.Rect(4, 2, 35, 2, 4);
  c.Outline(1);
  // Row 2 lies under empty cells, so Outline has just darkened it. This paints the cut face red
  // again.
  c.Rect(3, 2, 36, 2, 4);
  for (auto [x, y] : P{{12, 7}, {20, 10}, {28, 7}, {16, 14}, {24, 14}, {8, 4}, {32, 4}}) c.Rect(int(x), int(y), int(x), int(y) + 1, 5);
  return c;
}

Canvas Cactus() {
  Canvas c(24, 40, {"#1b4d2b", "#52b788", "#95d5b2", "#bc6c25", "#dda15e", "#ff4d6d"});
  c.Ellipse(12, 16, 4.5, 15, 2);
  c.Rect(7.5, 16, 16, 30, 2);
  c.Ellipse(4.5, 16, 2.5, 6, 2);
  c.Rect(3, 20, 8, 23, 2);
  c.Ellipse(19.5, 12, 2.5, 6, 2);
  c.Rect(15, 15, 21, 18, 2);
  c.Outline(1);
  c.Line(12, 5, 12, 28, 3);
  c.Disc(12, 2, 2, 6);
  // The pot follows Outline and covers the foot of the cactus; its rim, one line below, is painted
  // over it in turn.
  c.Poly({{3, 30}, {21, 30}, {19, 39}, {5, 39}}, 4);
  c.Rect(2, 30, 21, 32, 5);
  return c;
}

Canvas Ladybug() {
  Canvas c(24, 24, {"#111111", "#e5383b", "#ffffff", "#ff8f8f"});
  c.Disc(12, 6, 5, 1);
  // Covers the lower part of the head, which uses the outline colour already and so looks the same
  // after Outline.
  c.Disc(12, 14, 9.5, 2);
  c.Outline(1);
  c.Line(12, 5, 12, 23, 1);
  for (auto [x, y, r] : std::vector<std::tuple<double, double, double>>{{7.5, 11, 1.8}, {16.5, 11, 1.8}, {8, 17, 2}, {16, 17, 2}})
    c.Disc(x, y, r, 1);
  c.Px(10, 4, 3);
  c.Px(14, 4, 3);
  c.Rect(6, 8, 7, 8, 4);
  return c;
}

Canvas Ufo() {
  Canvas c(40, 32, {"#22223b", "#a8dadc", "#e0fbfc", "#9d9d9d", "#d9d9d9", "#ffd60a", "#b8f2e6"});
  c.Ellipse(20, 11, 8, 8, 2);
  // Cuts the dome off below row 12. It has to come before the saucer, which would lose its rows
  // otherwise.
  c.Rect(0, 13, 39, 31, 0);
  c.Ellipse(20, 16, 18, 5, 5);
  c.Ellipse(20, 14.5, 14, 2.5, 4);
  c.Outline(1);
  c.Disc(17, 8, 2, 3);
  for (int i = 0; i < 5; ++i) c.Disc(8 + i * 6, 17, 1.2, 6);
  // The beam starts at row 21, right below the saucer, and comes after Outline so that it stays
  // without an edge.
  c.Poly({{14, 21}, {26, 21}, {33, 31}, {7, 31}}, 7);
  return c;
}

Canvas Castle() {
  Canvas c(64, 64, {"#2b2d42", "#8d99ae", "#bfc8d6", "#6d4c41", "#4361ee", "#e63946", "#ffd166", "#52b788", "#3a86ff"});
  c.Rect(12, 28, 51, 58, 2);
  c.Rect(2, 18, 15, 58, 2);
  c.Rect(48, 18, 61, 58, 2);
  c.Rect(24, 12, 39, 28, 2);
  // Battlements three cells wide with gaps of three, resting on the wall's top row 28. Those that
  // fall inside a tower share its colour and vanish into it.
  for (int x = 12; x <= 50; x += 6) c.Rect(x, 25, x + 2, 27, 2);
  c.Poly({{0, 18}, {8.5, 3}, {17, 18}}, 6);
  c.Poly({{46, 18}, {54.5, 3}, {63, 18}}, 6);
  c.Poly({{22, 12}, {31.5, 1}, {41, 12}}, 5);
  c.Outline(1);
  c.Rect(8, 0, 8, 3, 1);
  c.Poly({{9, 0}, {14, 1.5}, {9, 3}}, 7);
  c.Rect(26, 41, 37, 58, 4);
  c.Disc(31.5, 42, 6, 4);
  c.Rect(26, 58, 37, 58, 4);
  c.Line(31, 37, 31, 58, 1);
  c.Rect(6, 26, 10, 32, 9);
  c.Rect(53, 26, 57, 32, 9);
  c.Rect(29, 16, 34, 22, 9);
  c.Rect(17, 34, 21, 39, 9);
  c.Rect(42, 34, 46, 39, 9);
  // Integer y / 6 is 6, 7, 8, 9 for rows 36, 42, 48, 54, so the rows alternate between starting at
  // x = 3 and x = 6, which staggers the bricks.
  for (int y = 36; y < 58; y += 6)
    for (int x = 3 + (y / 6 % 2) * 3; x < 14; x += 6) c.Rect(x, y, x + 2, y, 3);
  c.Rect(0, 59, 63, 63, 8);
  c.Rect(24, 59, 39, 63, 3);
  return c;
}

Canvas Whale() {
  Canvas c(64, 48, {"#14213d", "#3a6ea5", "#a9d6e5", "#ffffff", "#0b090a", "#90e0ef", "#ff8fab"});
  c.Ellipse(28, 30, 24, 14, 2);
  c.Poly({{48, 30}, {60, 14}, {63, 18}, {56, 26}, {63, 32}, {60, 36}}, 2);
  c.Outline(1);
  c.Ellipse(26, 37, 20, 6, 3);
  // The belly ellipse does not reach the whole underside, so body colour left in rows 38 and below
  // is turned to the belly colour. The outline is another colour and stays.
  c.Swap(2, 3, 0, 38, 63, 47);
  c.Disc(14, 28, 2, 5);
  c.Px(13, 27, 4);
  c.Ellipse(11, 32, 2, 1, 7);
  c.Line(6, 35, 20, 38, 1);
  c.Poly({{24, 40}, {34, 40}, {30, 47}}, 1);
  c.Rect(25, 2, 26, 14, 6);
  c.Disc(22, 4, 2.2, 6);
  c.Disc(29, 4, 2.2, 6);
  c.Disc(25.5, 1.5, 1.6, 6);
  return c;
}

// Daily pictures: small enough for one group.

Canvas Bee() {
  // The guided first daily picture: row 1 from the bottom, columns 4 to 8, must be beads.
  Canvas c(16, 16, {"#1a1a1a", "#ffc300", "#dff6ff", "#ffffff", "#5cb85c"});
  c.Ellipse(5, 4, 3.5, 3, 3);
  c.Ellipse(11, 4, 3.5, 3, 3);
  c.Ellipse(8, 8.5, 6.5, 4.5, 2);
  c.Outline(1);
  c.Rect(5, 5, 5, 12, 1);
  c.Rect(9, 5, 9, 12, 1);
  c.Px(13, 7, 4);
  c.Px(13, 8, 1);
  // Counted from 0, row 1 from the bottom is row 14 here. This strip fills its columns 2 to 13, so
  // columns 4 to 8 hold beads; a change must keep those cells opaque.
  c.Rect(2, 14, 13, 14, 5);
  c.Rect(3, 15, 12, 15, 5);
  return c;
}

Canvas Strawberry() {
  Canvas c(16, 16, {"#7a0b1f", "#e5383b", "#fff3b0", "#2d6a4f", "#74c69d"});
  c.Poly({{1.5, 5}, {14.5, 5}, {11, 13}, {8, 15.5}, {5, 13}}, 2);
  c.Ellipse(8, 6.5, 6.5, 3.5, 2);
  c.Outline(1);
  for (auto [x, y] : P{{5, 7}, {8, 8}, {11, 7}, {6, 10}, {10, 10}, {8, 12}}) c.Px(int(x), int(y), 3);
  // The leaves follow Outline so that they cover the dark edge along the top of the fruit.
  c.Poly({{3, 3}, {13, 3}, {11, 5.5}, {8, 4.5}, {5, 5.5}}, 5);
  c.Rect(7, 0, 8, 3, 4);
  return c;
}

Canvas Frog() {
  Canvas c(20, 20, {"#1b4332", "#52b788", "#b7e4c7", "#ffffff", "#111111", "#ff758f"});
  c.Disc(5.5, 6, 4, 2);
  c.Disc(14.5, 6, 4, 2);
  c.Ellipse(10, 12.5, 9.5, 6.5, 2);
  c.Outline(1);
  // The white of the eyes is smaller than the bulges of radius 4, so a ring of green and the
  // outline remain around it.
  c.Disc(5.5, 6, 2.3, 4);
  c.Disc(14.5, 6, 2.3, 4);
  c.Rect(5, 6, 6, 6, 5);
  c.Rect(14, 6, 15, 6, 5);
  c.Ellipse(10, 16, 5, 2.5, 3);
  c.Line(6, 12, 13, 12, 1);
  c.Rect(3, 13, 4, 13, 6);
  c.Rect(15, 13, 16, 13, 6);
  return c;
}

Canvas Duck() {
  Canvas c(18, 18, {"#7f5539", "#ffd60a", "#ffee99", "#ff8c00", "#111111"});
  c.Disc(7, 5.5, 4.5, 2);
  c.Ellipse(9.5, 12.5, 8, 5, 2);
  c.Poly({{14, 9}, {17.5, 6}, {17, 11}}, 2);
  c.Outline(1);
  c.Ellipse(10, 12.5, 4, 2.5, 3);
  // Overlaps the left edge of the head and follows Outline, so no dark line separates beak and
  // face.
  c.Poly({{1, 5.5}, {3.5, 4}, {3.5, 7}}, 4);
  c.Rect(0, 5, 1, 6, 4);
  c.Px(6, 4, 5);
  return c;
}

Canvas Clover() {
  Canvas c(16, 16, {"#1b4332", "#40916c", "#95d5b2", "#6b4226"});
  c.Disc(5, 6, 3.4, 2);
  c.Disc(11, 6, 3.4, 2);
  c.Disc(8, 10.5, 3.4, 2);
  c.Disc(8, 3.5, 3.2, 2);
  c.Outline(1);
  c.Px(5, 5, 3);
  c.Px(10, 5, 3);
  c.Px(8, 3, 3);
  // A line one cell wide touches empty cells along its length, so Outline would recolour it. Drawn
  // afterwards, the stem stays brown.
  c.Line(8, 13, 11, 15, 4);
  return c;
}

Canvas Snowman() {
  Canvas c(16, 20, {"#3d5a80", "#ffffff", "#222222", "#ff7b00", "#d62828", "#8d5524"});
  c.Disc(8, 13.5, 6, 2);
  c.Disc(8, 6.5, 4, 2);
  c.Outline(1);
  c.Rect(4, 0, 11, 1, 3);
  c.Rect(5, 0, 10, 0, 3);
  c.Rect(3, 2, 12, 2, 3);
  c.Px(6, 5, 3);
  c.Px(9, 5, 3);
  c.Px(8, 7, 4);
  c.Px(9, 7, 4);
  c.Rect(4, 10, 11, 10, 5);
  c.Px(10, 11, 5);
  c.Px(8, 13, 3);
  c.Px(8, 16, 3);
  // The arms mirror each other: on a canvas 16 wide, x = 1 pairs with 14 and 3 with 12.
  c.Line(1, 10, 3, 12, 6);
  c.Line(14, 10, 12, 12, 6);
  return c;
}

Canvas Balloon() {
  Canvas c(16, 21, {"#5a189a", "#c77dff", "#e0aaff", "#ffffff", "#6c757d"});
  c.Ellipse(8, 7, 6.5, 7, 2);
  c.Poly({{6.5, 13}, {9.5, 13}, {8, 15}}, 2);
  c.Outline(1);
  c.Rect(4, 3, 5, 5, 3);
  c.Px(6, 2, 4);
  // The two strokes share cell (7, 18), which makes the string bend without a gap.
  c.Line(8, 16, 7, 18, 5);
  c.Line(7, 18, 9, 20, 5);
  return c;
}

Canvas Candy() {
  Canvas c(21, 16, {"#8b1e3f", "#ff5d8f", "#ffffff", "#ffd6e0"});
  c.Poly({{0, 3}, {5, 8}, {0, 13}}, 4);
  c.Poly({{20.5, 3}, {15.5, 8}, {20.5, 13}}, 4);
  // Centred on x = 10.25, the line about which the two wrapper ends at 0 and 20.5 mirror each
  // other.
  c.Ellipse(10.25, 8, 5.8, 5, 2);
  c.Outline(1);
  c.Line(7, 4, 11, 12, 3);
  c.Line(10, 4, 14, 12, 3);
  return c;
}

// Masks that become vector pictures (one circle per opaque cell).

Canvas DotSmiley() {
  Canvas c(21, 21, {"#e0a100", "#ffd60a", "#3d2c00", "#ff7b9c"});
  c.Disc(10.5, 10.5, 10.3, 2);
  c.Outline(1);
  c.Ellipse(7, 8, 1.5, 2.2, 3);
  c.Ellipse(14, 8, 1.5, 2.2, 3);
  c.Line(6, 13, 8, 15, 3);
  c.Line(9, 15, 12, 15, 3);
  c.Line(13, 15, 15, 13, 3);
  c.Px(4, 12, 4);
  c.Px(16, 12, 4);
  return c;
}

Canvas DotFlower() {
  Canvas c(21, 21, {"#ff006e", "#ff8fab", "#ffbe0b", "#3a86ff", "#8ecae6"});
  // Eight petals 45 degrees apart, even ones in colour 2 and odd ones in colour 1. They overlap,
  // so each later petal covers part of the one before.
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4;
    c.Disc(10.5 + 6 * std::cos(a), 10.5 + 6 * std::sin(a), 3.6, (i % 2) ? 1 : 2);
  }
  c.Disc(10.5, 10.5, 3.5, 3);
  c.Disc(10.5, 10.5, 1.6, 4);
  c.Px(2, 2, 5);
  c.Px(18, 18, 5);
  return c;
}

Canvas DotPlanet() {
  Canvas c(21, 21, {"#5a189a", "#9d4edd", "#c77dff", "#f72585", "#ffffff"});
  c.Disc(10.5, 10.5, 6.5, 2);
  c.Ellipse(8.5, 8.5, 3, 2, 3);
  // The ring falls from row 16 at x = 0 to row 9 at x = 20. Outside the planet it is solid; across
  // columns 5 to 15 only even columns are painted, so the planet shows through.
  for (int x = 0; x < 21; ++x) {
    const double y = 12.5 - (x - 10.5) * 0.35;
    const int yi = int(std::round(y));
    if (c.At(x, yi) == 0 || x < 5 || x > 15) c.Px(x, yi, 4);
    else if (x % 2 == 0) c.Px(x, yi, 4);
  }
  c.Px(2, 3, 5);
  c.Px(18, 2, 5);
  c.Px(17, 18, 5);
  return c;
}

Canvas DotTurtle() {
  Canvas c(21, 21, {"#2d6a4f", "#52b788", "#95d5b2", "#774936", "#111111"});
  c.Disc(4, 6, 2, 2);
  c.Disc(17, 6, 2, 2);
  c.Disc(4, 15, 2, 2);
  c.Disc(17, 15, 2, 2);
  c.Disc(10.5, 2.5, 2.5, 2);
  c.Disc(10.5, 19, 1.2, 2);
  // The shell follows the legs and head and covers their inner parts; the two smaller discs then
  // leave rings of it visible.
  c.Disc(10.5, 10.5, 7, 4);
  c.Disc(10.5, 10.5, 5, 1);
  c.Disc(10.5, 10.5, 2.2, 3);
  c.Px(9, 1, 5);
  c.Px(12, 1, 5);
  return c;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. Iteration goes in alphabetical order, not in the order listed. The drawing functions
// are private to this source, so a new motif needs an entry here to be reachable.
const std::map<std::string, MotifFn>& Motifs() {
  static const std::map<std::string, MotifFn> all = {
      {"heart", Heart},       {"star", Star},         {"flower", Flower},     {"fish", Fish},
      {"cat", Cat},           {"mushroom", Mushroom}, {"house", House},       {"tree", Tree},
      {"sun", Sun},           {"moon", Moon},         {"rocket", Rocket},     {"apple", Apple},
      {"cherry", Cherry},     {"icecream", IceCream}, {"cupcake", Cupcake},   {"butterfly", Butterfly},
      {"robot", Robot},       {"ghost", Ghost},       {"crown", Crown},       {"diamond", Diamond},
      {"leaf", Leaf},         {"boat", Boat},         {"owl", Owl},           {"rainbow", Rainbow},
      {"donut", Donut},       {"watermelon", Watermelon}, {"cactus", Cactus}, {"ladybug", Ladybug},
      {"ufo", Ufo},           {"castle", Castle},     {"whale", Whale},
      {"bee", Bee},           {"strawberry", Strawberry}, {"frog", Frog},     {"duck", Duck},
      {"clover", Clover},     {"snowman", Snowman},   {"balloon", Balloon},   {"candy", Candy},
      {"dotsmiley", DotSmiley}, {"dotflower", DotFlower}, {"dotplanet", DotPlanet}, {"dotturtle", DotTurtle},
  };
  return all;
}
