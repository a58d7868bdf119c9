// Draw calls follow the kinds of piece (texture, material, clip), not the
// number of elements, while everything that overlaps keeps its order.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiText.h"

namespace {

class UiBatchingTest : public ui_test::UiTest {
 protected:
  // Rows of a list: background sprite, a label and a badge sprite each.
  void Rows(eng::SceneObject* parent, int count, float top) {
    for (int i = 0; i < count; ++i) {
      const glm::vec2 at(0, top - i * 60.0f);
      MakeImage("Row", parent, at, {400, 50})->SetSprite(rowSprite_);
      eng::SceneObject* label = eng::SceneObject::Create("Label", parent);
      auto* r = label->AddComponent<eng::UiRect>();
      r->SetAnchoredPosition(at + glm::vec2(-60, 0));
      r->SetSizeDelta({240, 50});
      label->AddComponent<eng::UiText>()->SetText("Row " + std::to_string(i));
      MakeImage("Badge", parent, at + glm::vec2(160, 0), {40, 40})->SetSprite(badgeSprite_);
    }
  }
  static int DrawCalls() {
    Draw();
    return eng::UiSystem::Get().Stats().drawCalls;
  }
  std::shared_ptr<eng::Sprite> rowSprite_ = eng::Sprite::Create(eng::Texture::Create(8, 8));
  std::shared_ptr<eng::Sprite> badgeSprite_ = eng::Sprite::Create(eng::Texture::Create(8, 8));
};

TEST_F(UiBatchingTest, AListCostsABatchPerKindOfPieceWhateverItsLength) {
  for (int rows : {3, 24}) {
    eng::Canvas* canvas = MakeCanvas("Canvas" + std::to_string(rows));
    Rows(&canvas->Object(), rows, 700);
    // Row backgrounds, then the labels' glyph page and the badges above them.
    EXPECT_EQ(DrawCalls(), 3) << rows;
    eng::DestroyImmediate(&canvas->Object());
  }
}

TEST_F(UiBatchingTest, OverlapsKeepTheirOrderAndClipsSplitBatches) {
  eng::Canvas* canvas = MakeCanvas("Canvas");
  Rows(&canvas->Object(), 6, 700);
  // A row sprite over the first label draws after it: a fourth batch.
  eng::UiImage* cover = MakeImage("Cover", &canvas->Object(), {-60, 700}, {100, 50});
  cover->SetSprite(rowSprite_);
  EXPECT_EQ(DrawCalls(), 4);
  const auto layers = eng::UiSystem::Get().LayersInDrawOrder();
  ASSERT_EQ(layers.size(), 1u);
  const auto& batches = layers[0]->list.Batches();
  ASSERT_EQ(batches.size(), 4u);
  EXPECT_EQ(batches[0].texture, rowSprite_->texture.get());
  EXPECT_EQ(batches[3].texture, rowSprite_->texture.get());
  EXPECT_EQ(batches[3].mesh->TriangleCount(), 2u);  // the cover alone
  EXPECT_NE(batches[1].texture, batches[2].texture);

  // Rows inside a mask batch apart from the same kinds outside it.
  eng::DestroyImmediate(&cover->Object());
  eng::SceneObject* viewport = eng::SceneObject::Create("Viewport", &canvas->Object());
  auto* vr = viewport->AddComponent<eng::UiRect>();
  vr->SetAnchoredPosition({0, -400});
  vr->SetSizeDelta({600, 400});
  viewport->AddComponent<eng::RectMask>();
  Rows(viewport, 6, 150);
  EXPECT_EQ(DrawCalls(), 6);  // three kinds outside, three inside
}

}  // namespace
