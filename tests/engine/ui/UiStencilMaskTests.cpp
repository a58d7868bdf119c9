// Stencil masks in the draw record: each mask raises the stencil inside the
// masks above it, its subtree draws where it is raised, it lowers it again
// after, and what follows draws free; hits below a mask need its rect.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/StencilMask.h"

namespace {

struct Stencil {
  int comp, ref, op, colour;
  bool operator==(const Stencil&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Stencil& s) {
  return os << "{comp " << s.comp << " ref " << s.ref << " op " << s.op << " colour " << s.colour << "}";
}

class UiStencilMaskTest : public ui_test::UiTest {
 protected:
  static std::vector<Stencil> DrawnStencils() {
    std::vector<Stencil> out;
    for (const eng::DrawRecord& d : Null().LastFrame().draws) {
      if (d.meshName.rfind("UI/", 0) != 0) continue;
      out.push_back({static_cast<int>(d.Float("_StencilComp")), static_cast<int>(d.Float("_Stencil")),
                     static_cast<int>(d.Float("_StencilOp")), static_cast<int>(d.Float("_ColorMask", 15))});
    }
    return out;
  }
};

constexpr int kEqual = static_cast<int>(eng::StencilCompare::Equal);
constexpr int kKeep = static_cast<int>(eng::StencilOp::Keep);
constexpr int kRaise = static_cast<int>(eng::StencilOp::IncrementSaturate);
constexpr int kLower = static_cast<int>(eng::StencilOp::DecrementSaturate);

TEST_F(UiStencilMaskTest, NestedMasksRaiseAndLowerAroundTheirSubtrees) {
  eng::Canvas* canvas = MakeCanvas("Canvas");
  eng::UiImage* mask = MakeImage("Mask", &canvas->Object(), {0, 0}, {200, 200});
  mask->Object().AddComponent<eng::StencilMask>();
  MakeImage("Inside", &mask->Object(), {0, 0}, {400, 400});
  eng::UiImage* inner = MakeImage("InnerMask", &mask->Object(), {0, 0}, {50, 50});
  auto* innerMask = inner->Object().AddComponent<eng::StencilMask>();
  MakeImage("Deep", &inner->Object());
  MakeImage("After", &canvas->Object(), {0, 400});
  Draw();
  const std::vector<Stencil> expected = {
      {kEqual, 0, kRaise, 15},  // the mask, inside nothing
      {kEqual, 1, kKeep, 15},   // inside it
      {kEqual, 1, kRaise, 15},  // the inner mask, inside the first
      {kEqual, 2, kKeep, 15},   // inside both
      {kEqual, 2, kLower, 0},   // the inner mask takes its shape back out
      {kEqual, 1, kLower, 0},   // then the outer one
  };
  // A sibling that overlaps none of them draws free; batching may draw it
  // earlier, as nothing it covers is masked.
  auto masked = [this] {
    std::vector<Stencil> out;
    int free = 0;
    for (const Stencil& s : DrawnStencils()) {
      if (s == Stencil{0, 0, 0, 15}) {
        ++free;
      } else {
        out.push_back(s);
      }
    }
    EXPECT_EQ(free, 1);
    return out;
  };
  EXPECT_EQ(masked(), expected);

  // A hidden mask graphic still masks.
  innerMask->SetShowMaskGraphic(false);
  Draw();
  EXPECT_EQ(masked()[2], (Stencil{kEqual, 1, kRaise, 0}));

  // "Inside" is larger than its mask: outside the mask's rect it is not hit.
  auto hit = [](glm::vec2 at) {
    eng::SceneObject* o = eng::UiSystem::Get().Pick(at);
    return o ? o->Name() : std::string("none");
  };
  EXPECT_EQ(hit({500, 1000}), "Deep");
  EXPECT_EQ(hit({580, 1000}), "Inside");
  EXPECT_EQ(hit({650, 1000}), "none");
  innerMask->SetEnabled(false);
  mask->Object().GetComponent<eng::StencilMask>()->SetEnabled(false);
  Draw();
  EXPECT_EQ(hit({650, 1000}), "Inside");
  for (const Stencil& s : DrawnStencils()) EXPECT_EQ(s.comp, 0) << "no mask, no stencil";
}

}  // namespace
