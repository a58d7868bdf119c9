#pragma once
// Mesh levels of detail of one renderer: level 0 is the finest. Switching is
// fixed (ForceLevel) or, when not forced, by the share of the screen height the
// object covers for the camera that draws it; that share is worked out again
// only when the camera or the object moved. It holds the mesh of the level
// shown, for the object's renderer (no separate holder per bead model).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/MeshHolder.h"
#include "engine/scene/Transform.h"

namespace eng {

class Camera;

class DetailLevels : public MeshHolder, private TransformWatcher {
 public:
  DetailLevels();
  ~DetailLevels() override;

  struct Level {
    std::shared_ptr<const Mesh> mesh;
    // Used while this level covers at least this share of the screen height.
    float minScreenHeight = 0.0f;
  };

  void SetLevels(std::vector<Level> levels);
  void AddLevel(std::shared_ptr<const Mesh> mesh, float minScreenHeight = 0.0f);
  size_t LevelCount() const { return Levels().size(); }
  const Level* LevelAt(size_t index) const { return index < Levels().size() ? &Levels()[index] : nullptr; }

  // Fixes the level (clamped to the levels there are); -1 switches back to automatic.
  void ForceLevel(int level);
  int ForcedLevel() const { return forced_; }
  bool IsForced() const { return forced_ >= 0; }
  // The level the holder's mesh shows now.
  int CurrentLevel() const { return current_; }

  // Automatic switching for one camera; nothing when a level is forced.
  void UpdateForCamera(const Camera& camera);
  // The same, skipped when neither this camera's view (viewStamp grows with
  // every change of it) nor the object moved since the last choice.
  void UpdateIfMoved(const Camera& camera, uint64_t viewStamp);

 protected:
  void OnCreated() override { Apply(); }
  void OnActivated() override {
    active_ = true;
    UpdateListing();
  }
  void OnDeactivated() override {
    active_ = false;
    UpdateListing();
  }

 private:
  const std::vector<Level>& Levels() const;
  void Show(int level);
  void Apply();
  void OnTransformMoved() override { moved_ = true; }
  // Listed with the render system (and watching the transform) while active
  // and automatic: forced levels, all a board's beads have, cost no frame work.
  void UpdateListing();

  // Shared with the other detail levels holding the same list (every bead of a
  // board holds the same three meshes).
  std::shared_ptr<const std::vector<Level>> levels_;
  int forced_ = -1;
  int current_ = 0;
  bool active_ = false;
  bool listed_ = false;
  bool moved_ = true;
  const Camera* lastCamera_ = nullptr;
  uint64_t lastViewStamp_ = 0;
};

}  // namespace eng
