#pragma once
// The flat iron: dragged over the board once every bead is placed, it presses
// down while touched, turns toward the drag, hums while it moves and irons each
// tile it passes over (trigger contacts with the tiles' colliders).
#include <glm/glm.hpp>

#include "engine/physics/TriggerListener.h"
#include "gameplay/tools/BaseTool.h"

class Flatiron : public BaseTool, public eng::TriggerListener {
 public:
  static constexpr float PressHeight = 1.25f;
  static inline bool s_IsShop = false;
  static glm::vec3 SpawnEuler() { return {-30.0f, 0.0f, 0.0f}; }

  static Flatiron* Create(const glm::vec3& position);
  static Flatiron* CreateForShop(eng::SceneObject* parent, int id);
  static std::string TemplatePath(int id);
  // The built-in model, used when the template is not among the resources.
  static eng::SceneObject* BuildModel(const glm::vec3& position);

  float m_PressSpeed = 5.0f;
  float m_DirSpeed = 5.0f;
  float m_DecreaseSpeed = 1.0f;
  glm::vec3 m_CurDir{0.0f};

  void SetForShop();
  bool IsPressedCompletely() const;
  bool IsRestoreCompletely() const;
  float OriginY() const { return m_OriginPositionY; }
  // One frame of pressing, lifting and turning (the update pass calls it).
  void Tick(float dt);
  bool IsShopCopy() const { return isShop_; }

  void Load(const Args& param) override;
  void Unload() override;
  void On_SwipeStart(const eng::Gesture& gesture) override;
  void On_Swipe(const eng::Gesture& gesture) override;
  void On_SwipeEnd(const eng::Gesture& gesture) override;

  void OnTriggerBegin(eng::Collider& other) override { IronTile(other); }
  void OnTriggerStay(eng::Collider& other) override { IronTile(other); }

 protected:
  void OnUpdate() override;

 private:
  void IronTile(eng::Collider& other);
  float m_OriginPositionY = 0.0f;
  bool isShop_ = false;
};
