#pragma once
// The tweezer: carries one bead of the current colour, follows the finger with
// a speed-up away from the screen centre and a tilt, hands its bead to a tile
// with the put animation, flies to the palette to change colour, and on daily
// pictures arms placing and removing with a long press.
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/step/Step.h"
#include "gameplay/tools/BaseTool.h"
#include "gameplay/ports/ITweezer.h"

namespace eng {
class MeshRenderer;
class Transform;
}  // namespace eng

class Tweezer : public BaseTool, public ITweezer {
 public:
  static constexpr float WAITING_MOVINT_LIMIT_TIME = 0.2f;
  static constexpr float RING_PROCESS_LIMIT_TIME = 0.5f;
  static inline bool s_IsShop = false;
  static inline glm::vec3 removeRatation{0.0f};
  static inline float StationaryTolerance = 15.0f;
  static glm::quat SpawnRotation();
  static glm::vec3 SpawnEuler() { return {0.0f, -20.0f, 0.0f}; }
  static glm::vec3 PutEuler() { return {10.0f, 0.0f, 0.0f}; }

  // The game tweezer at position (template "Main/Prefab/Object/Tweezer<id>.prefab",
  // else the built-in model).
  static Tweezer* Create(const glm::vec3& position);
  // A display copy under parent for the shop and the unlock view.
  static Tweezer* CreateForShop(eng::SceneObject* parent, int id);
  static std::string TemplatePath(int id);
  // The built-in model, used when the template is not among the resources.
  static eng::SceneObject* BuildModel(const glm::vec3& position);

  // Parts of the model.
  bool m_IsFlexible = true;
  eng::Ref<eng::SceneObject> m_TopAnchor, m_LeftAnchor, m_RightAnchor, m_RootTransform;
  eng::Ref<eng::SceneObject> m_BeadObject;  // carries the held bead's renderer

  bool m_IsPuting = false;
  bool m_IsChanging = false;
  int m_CurrentColorIndex = 0;
  float moveFactor = 0.5f;
  bool isEditModel = true;
  bool EnableRaycast = false;
  glm::vec3 touchLastPoint{0.0f};

  void SetForShop();
  void scaleTweezer();
  void SetCurrentColorIndex(int index, const glm::vec2& offset);
  void setEditModel(bool value);
  void SetPutColor(const glm::vec2& offset, bool withAnim);

  // ITweezer
  void Put(const glm::vec3& position, PutCompletion spawnAction) override;
  void SetEnableRaycast(bool on) override { EnableRaycast = on; }
  bool EnablePutAction() const override { return m_enablePutAction; }
  void resetCustom() override;
  void cameraMoveBegin() override { DisableTouch(); }
  void cameraMoveEnd() override;
  bool IsOnTouch() const override { return BaseTool::IsOnTouch(); }
  bool IsChanging() const override { return m_IsChanging; }
  glm::vec3 Position() const override;

  void Load(const Args& param) override;
  void Unload() override;
  // A shop copy is never loaded as a tool, so its debug listener goes here.
  void OnDestroyed() override;
  void On_TouchStart(const eng::Gesture& gesture) override;
  void On_TouchDown(const eng::Gesture& gesture) override;
  void On_TouchUp(const eng::Gesture& gesture) override;
  void On_SwipeStart(const eng::Gesture& gesture) override;
  void On_Swipe(const eng::Gesture& gesture) override;

  // Long-press state (tests read it).
  bool RingShowing() const { return m_enableRingProcessAction; }
  double WaitingBeginTime() const { return waitingMovingBeginTime; }
  glm::vec3 Origin() const { return {m_OriginPositionX, m_OriginPositionY, m_OriginPositionZ}; }
  eng::MeshRenderer* BeadRenderer() const;

 private:
  void FindParts();
  void SetGesturePos(const eng::Gesture& gesture);
  void RotateByCenter();
  void checkCustom(const eng::Gesture& gesture);
  void resetCustomState();
  void ApplyBeadColor();
  bool IsDaily() const;
  eng::Step PutStep(glm::vec3 position, PutCompletion spawnAction);
  eng::Step ChangeColorStep(glm::vec2 offset);

  float m_OriginPositionX = 0, m_OriginPositionY = 0, m_OriginPositionZ = 0;
  // The tweezer rises by a third of its travel up the board from here: the
  // current group's start, so that on a tall board of many groups it never
  // climbs past the camera framing a far group.
  float m_HeightBaseZ = 0;
  eng::StepHandle m_PutCo, m_ChangeColorCo;
  glm::vec2 lastSweepLocation{0.0f};
  bool m_enableRingProcessAction = false;
  bool m_enablePutAction = false;
  double waitingMovingBeginTime = 0.0;
  uint64_t debugListener_ = 0;
  void DropDebugListener();
  bool isShop_ = false;
};
