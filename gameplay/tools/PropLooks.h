#pragma once
// How each prop looks, one table per kind and id: a name and three colours.
// The interface art tool draws the shop icons from it and the tools tint their
// models by it, so an icon and its 3D copy agree; theme colours follow the
// board's theme materials. Header only: the art tool includes it alone.
#include <cstdint>

#include "gameplay/data/EProp.h"

namespace proplooks {

struct Rgb {
  uint8_t r, g, b;
};

// Tweezer: main = the arms, second = the grip block, accent = the tips.
// Flat iron: main = the body, second = the sole plate, accent = the handle.
// Theme: main = the floor, second = the board, accent = the decorations.
// Box: main = the box, second and accent = its bead colours.
struct PropLook {
  const char* name;
  Rgb main, second, accent;
};

struct Entry {
  int id;
  PropLook look;
};

inline constexpr Entry kTweezers[] = {
    {7, {"Coral", {255, 122, 89}, {255, 200, 170}, {120, 60, 50}}},
    {8, {"Mint", {72, 196, 150}, {190, 240, 215}, {40, 100, 80}}},
    {9, {"Steel", {196, 202, 214}, {120, 128, 144}, {80, 86, 100}}},
    {10, {"Sky", {90, 170, 240}, {200, 230, 255}, {40, 80, 140}}},
    {11, {"Gold", {246, 190, 60}, {255, 236, 170}, {150, 100, 30}}},
    {12, {"Grape", {150, 100, 220}, {220, 200, 250}, {80, 50, 130}}},
};

inline constexpr Entry kFlatirons[] = {
    {0, {"Cherry", {220, 76, 90}, {210, 214, 222}, {90, 40, 50}}},
    {1, {"Ocean", {60, 140, 220}, {210, 214, 222}, {30, 60, 110}}},
    {2, {"Lime", {130, 200, 70}, {210, 214, 222}, {60, 100, 40}}},
    {3, {"Sunset", {250, 150, 60}, {210, 214, 222}, {130, 70, 30}}},
    {4, {"Violet", {160, 100, 210}, {210, 214, 222}, {80, 50, 120}}},
};

// The board's theme materials: floor, board and the decorations' first colour.
inline constexpr Entry kThemes[] = {
    {0, {"Classic", {237, 235, 245}, {140, 115, 191}, {242, 204, 102}}},
    {1, {"Wood", {219, 189, 143}, {153, 107, 66}, {89, 153, 77}}},
    {2, {"Ocean", {204, 235, 242}, {64, 140, 191}, {242, 217, 153}}},
    {3, {"Pink", {250, 224, 235}, {242, 166, 191}, {255, 230, 242}}},
};

inline constexpr Entry kBoxes[] = {
    {1, {"Rainbow", {255, 122, 89}, {255, 197, 61}, {90, 170, 240}}},
    {2, {"Candy", {246, 140, 190}, {255, 220, 235}, {150, 100, 220}}},
    {3, {"Forest", {80, 160, 90}, {200, 230, 150}, {150, 100, 60}}},
    {4, {"Sea", {50, 130, 200}, {130, 210, 230}, {250, 250, 255}}},
    {5, {"Sunny", {250, 200, 60}, {255, 140, 60}, {255, 250, 210}}},
    {6, {"Berry", {160, 50, 90}, {230, 90, 120}, {250, 190, 200}}},
    {7, {"Night", {60, 60, 110}, {140, 130, 220}, {255, 230, 120}}},
};

template <size_t N>
constexpr const PropLook* Find(const Entry (&table)[N], int id) {
  for (const Entry& e : table)
    if (e.id == id) return &e.look;
  return nullptr;
}

// A hue round the wheel for an id no table names, so every id still differs.
constexpr Rgb HueOf(int id, int salt) {
  const int h = ((id * 97 + salt * 31) % 360 + 360) % 360;
  const int sector = h / 60, f = (h % 60) * 255 / 60;
  const uint8_t hi = 230, lo = 90;
  const uint8_t up = static_cast<uint8_t>(lo + (hi - lo) * f / 255), down = static_cast<uint8_t>(hi - (hi - lo) * f / 255);
  switch (sector) {
    case 0: return {hi, up, lo};
    case 1: return {down, hi, lo};
    case 2: return {lo, hi, up};
    case 3: return {lo, down, hi};
    case 4: return {up, lo, hi};
    default: return {hi, lo, down};
  }
}

constexpr Rgb Mix(Rgb a, Rgb b, int percentB) {
  return {static_cast<uint8_t>((a.r * (100 - percentB) + b.r * percentB) / 100),
          static_cast<uint8_t>((a.g * (100 - percentB) + b.g * percentB) / 100),
          static_cast<uint8_t>((a.b * (100 - percentB) + b.b * percentB) / 100)};
}

// Never none: an id outside the table gets a generated look named "".
constexpr PropLook LookOf(EProp kind, int id) {
  const PropLook* found = nullptr;
  switch (kind) {
    case EProp::Tweezer: found = Find(kTweezers, id); break;
    case EProp::Flatiron: found = Find(kFlatirons, id); break;
    case EProp::Theme: found = Find(kThemes, id); break;
    case EProp::Box: found = Find(kBoxes, id); break;
  }
  if (found) return *found;
  const Rgb main = HueOf(id, static_cast<int>(kind));
  return {"", main, Mix(main, {255, 255, 255}, 60), Mix(main, {0, 0, 0}, 45)};
}

}  // namespace proplooks
