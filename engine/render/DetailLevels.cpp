/*
 * Chooses which mesh of a shared, unchanging level list an object's MeshHolder shows. New lists
 * and forced levels go through Apply, and automatic choices come from UpdateIfMoved by way of
 * UpdateForCamera; both end in Show, which clamps the index, keeps it in current_ and hands the
 * mesh over. UpdateListing must run after a change of forced_ or active_, because listed_ is what
 * keeps the watcher and the render system's entry added and removed in pairs.
 */
#include "engine/render/DetailLevels.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneObject.h"

namespace eng {
namespace {

using LevelList = std::vector<DetailLevels::Level>;

bool SameLevels(const LevelList& a, const LevelList& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].mesh != b[i].mesh || a[i].minScreenHeight != b[i].minScreenHeight) return false;
  }
  return true;
}

// The shared copy of a list: the lists handed out last are handed out again.
std::shared_ptr<const LevelList> Share(LevelList levels) {
  if (levels.empty()) return nullptr;
  static std::array<std::shared_ptr<const LevelList>, 16> recent;
  static size_t next = 0;
  for (const auto& r : recent) {
    if (r && SameLevels(*r, levels)) return r;
  }
  auto made = std::make_shared<const LevelList>(std::move(levels));
  // This overwrites the oldest of the sixteen entries; components that hold that list keep it
  // alive.
  recent[next] = made;
  next = (next + 1) % recent.size();
  return made;
}

}  // namespace

const std::vector<DetailLevels::Level>& DetailLevels::Levels() const {
  static const LevelList none;
  return levels_ ? *levels_ : none;
}

DetailLevels::DetailLevels() = default;
DetailLevels::~DetailLevels() { RenderSystem::Get().RemoveDetailLevels(this); }

void DetailLevels::UpdateListing() {
  const bool want = forced_ < 0 && active_;
  if (want == listed_) return;
  listed_ = want;
  if (want) {
    GetTransform().AddWatcher(this);
    RenderSystem::Get().AddDetailLevels(this);
    // Moves made while unlisted went unwatched, so the next UpdateIfMoved has to choose afresh.
    moved_ = true;
  } else {
    GetTransform().RemoveWatcher(this);
    RenderSystem::Get().RemoveDetailLevels(this);
  }
}

void DetailLevels::SetLevels(std::vector<Level> levels) {
  levels_ = Share(std::move(levels));
  Apply();
}

void DetailLevels::AddLevel(std::shared_ptr<const Mesh> mesh, float minScreenHeight) {
  LevelList levels = Levels();
  levels.push_back({std::move(mesh), minScreenHeight});
  levels_ = Share(std::move(levels));
  Apply();
}

void DetailLevels::ForceLevel(int level) {
  // With three levels, 7 becomes 2 and -5 becomes -1; with no levels yet, 7 becomes 0.
  forced_ = level < 0 ? -1 : std::min(level, std::max(static_cast<int>(Levels().size()) - 1, 0));
  Apply();
  UpdateListing();
}

void DetailLevels::Apply() { Show(forced_ >= 0 ? forced_ : current_); }

void DetailLevels::Show(int level) {
  const LevelList& levels = Levels();
  if (levels.empty() || !HasObject()) return;
  current_ = std::clamp(level, 0, static_cast<int>(levels.size()) - 1);
  Object().GetOrAddComponent<MeshHolder>()->SetMesh(levels[current_].mesh);
}

void DetailLevels::UpdateForCamera(const Camera& camera) {
  const LevelList& levels = Levels();
  if (forced_ >= 0 || levels.empty()) return;
  const auto* holder = Object().GetComponent<MeshHolder>();
  if (!holder || !holder->GetMesh()) return;
  Bounds world = holder->GetMesh()->LocalBounds().Transformed(GetTransform().LocalToWorld());
  float share = camera.ScreenHeightShare(world.Center(), glm::length(world.Size()));
  int level = static_cast<int>(levels.size()) - 1;
  for (size_t i = 0; i < levels.size(); ++i) {
    // The first limit met wins, so limits are expected from large to small: with 0.5, 0.2 and 0.1,
    // a share of 0.3 picks level 1, and 0.05 meets none and keeps the last, level 2.
    if (share >= levels[i].minScreenHeight) {
      level = static_cast<int>(i);
      break;
    }
  }
  if (level != current_) Show(level);
}

void DetailLevels::UpdateIfMoved(const Camera& camera, uint64_t viewStamp) {
  if (!moved_ && lastCamera_ == &camera && lastViewStamp_ == viewStamp) return;
  moved_ = false;
  lastCamera_ = &camera;
  lastViewStamp_ = viewStamp;
  UpdateForCamera(camera);
}

}  // namespace eng
