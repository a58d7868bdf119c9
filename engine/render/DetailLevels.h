#pragma once
// Mesh levels of detail of one renderer: level 0 is the finest. Switching is
// fixed (ForceLevel) or, when not forced, by the share of the screen height the
// object covers for the camera that draws it.
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace eng {

class Camera;

class DetailLevels : public Component {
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
  size_t LevelCount() const { return levels_.size(); }
  const Level* LevelAt(size_t index) const { return index < levels_.size() ? &levels_[index] : nullptr; }

  // Fixes the level (clamped to the levels there are); -1 switches back to automatic.
  void ForceLevel(int level);
  int ForcedLevel() const { return forced_; }
  bool IsForced() const { return forced_ >= 0; }
  // The level the holder's mesh shows now.
  int CurrentLevel() const { return current_; }

  // Automatic switching for one camera; nothing when a level is forced.
  void UpdateForCamera(const Camera& camera);

 protected:
  void OnCreated() override { Apply(); }

 private:
  void Show(int level);
  void Apply();

  std::vector<Level> levels_;
  int forced_ = -1;
  int current_ = 0;
};

}  // namespace eng
