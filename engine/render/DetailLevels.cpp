#include "engine/render/DetailLevels.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneObject.h"

namespace eng {

DetailLevels::DetailLevels() { RenderSystem::Get().AddDetailLevels(this); }
DetailLevels::~DetailLevels() { RenderSystem::Get().RemoveDetailLevels(this); }

void DetailLevels::SetLevels(std::vector<Level> levels) {
  levels_ = std::move(levels);
  Apply();
}

void DetailLevels::AddLevel(std::shared_ptr<const Mesh> mesh, float minScreenHeight) {
  levels_.push_back({std::move(mesh), minScreenHeight});
  Apply();
}

void DetailLevels::ForceLevel(int level) {
  forced_ = level < 0 ? -1 : std::min(level, std::max(static_cast<int>(levels_.size()) - 1, 0));
  Apply();
}

void DetailLevels::Apply() { Show(forced_ >= 0 ? forced_ : current_); }

void DetailLevels::Show(int level) {
  if (levels_.empty() || !HasObject()) return;
  current_ = std::clamp(level, 0, static_cast<int>(levels_.size()) - 1);
  Object().GetOrAddComponent<MeshHolder>()->SetMesh(levels_[current_].mesh);
}

void DetailLevels::UpdateForCamera(const Camera& camera) {
  if (forced_ >= 0 || levels_.empty()) return;
  const auto* holder = Object().GetComponent<MeshHolder>();
  if (!holder || !holder->GetMesh()) return;
  Bounds world = holder->GetMesh()->LocalBounds().Transformed(GetTransform().LocalToWorld());
  float share = camera.ScreenHeightShare(world.Center(), glm::length(world.Size()));
  int level = static_cast<int>(levels_.size()) - 1;
  for (size_t i = 0; i < levels_.size(); ++i) {
    if (share >= levels_[i].minScreenHeight) {
      level = static_cast<int>(i);
      break;
    }
  }
  if (level != current_) Show(level);
}

}  // namespace eng
