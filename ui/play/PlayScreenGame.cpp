// The play screens' calls forwarded to the running bead game, its tweezer and the board scene.
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gameplay/camera/TouchMgr.h"
#include "gameplay/play/BeadColorGame.h"
#include "gameplay/play/GameMgr.h"
#include "gameplay/scene/SceneProxy.h"
#include "gameplay/tools/Tweezer.h"
#include "ui/play/IPlayScreenGame.h"

namespace {

// Looks the game up afresh on each call and keeps no pointer, so a closed or replaced game is not
// held here. It may return null, and the forwards below test for that before use.
BeadColorGame* Game() { return GameMgr::Instance().GetCurrentGame<BeadColorGame>(); }

// Null at any link, whether the scene proxy, its tweezer object or the component, ends the chain
// in null, so callers need just one test.
Tweezer* TheTweezer() {
  SceneProxy* scene = SceneProxy::Instance();
  eng::SceneObject* obj = scene ? scene->TweezerObject() : nullptr;
  return obj ? obj->GetComponent<Tweezer>() : nullptr;
}

// The touch manager's world camera wins; the main camera is the fallback when that reference is
// empty. The result can still be null if neither exists.
eng::Camera* BoardCamera() {
  if (eng::Camera* cam = TouchMgr::Instance().worldCamera.Get()) return cam;
  return eng::Camera::Main();
}

// Holds no state of its own: the game, tweezer and scene are resolved inside each call. That is
// why one shared instance can serve successive games.
class RunningGame : public IPlayScreenGame {
 public:
  bool HasGame() override { return Game() != nullptr; }
  std::string PlayId() override {
    auto* g = Game();
    return g ? g->PlayId() : std::string();
  }
  void SetEditMode(bool placing) override {
    if (auto* g = Game()) g->isEditMode = placing;
  }
  void CustomFinish() override {
    if (auto* g = Game()) g->CustomFinish();
  }
  void ShowCustomPreview() override {
    if (auto* g = Game()) g->showCustomPreview();
  }
  void HideCustomPreview() override {
    if (auto* g = Game()) g->hideCustomPreview();
  }
  std::vector<glm::vec3> GuidePositions() override {
    auto* g = Game();
    return g ? g->getGuidePositions() : std::vector<glm::vec3>{};
  }
  void AutoLocateGuideNodes() override {
    if (auto* g = Game()) g->autoLocateGuideNodes();
  }
  void ShowGuideRemoveTip() override {
    if (auto* g = Game()) g->showGuideRemoveTip();
  }
  void FinishIroningAdComplete() override {
    if (auto* g = Game()) g->FinishIroningAdComplete();
  }
  // Neither step checks for a running game here, so the camera is told to hide even when there was
  // nothing to close.
  void CloseGame() override {
    GameMgr::Instance().Close();
    TouchMgr::Instance().HideCamera();
  }
  bool IsIroning() override {
    SceneProxy* scene = SceneProxy::Instance();
    return scene && scene->IsIroning();
  }
  void TweezerSelect(int entryIndex, const glm::vec2& offset) override {
    if (Tweezer* t = TheTweezer()) t->SetCurrentColorIndex(entryIndex, offset);
  }
  void TweezerEditMode(bool placing) override {
    if (Tweezer* t = TheTweezer()) t->setEditModel(placing);
  }
  // Works on the tweezer's scene object rather than the component, so it needs the object alone,
  // unlike the two calls above.
  void TweezerLayer(int layer) override {
    SceneProxy* scene = SceneProxy::Instance();
    if (eng::SceneObject* obj = scene ? scene->TweezerObject() : nullptr) SceneProxy::changePlayerLayer(*obj, layer);
  }
  // The && stops before the projection when there is no tweezer, leaving out untouched.
  bool TweezerScreenPoint(glm::vec2& out) override {
    Tweezer* t = TheTweezer();
    return t && BoardToScreen(t->GetTransform().Position(), out);
  }
  // True means a camera was found, not that the point lies within the screen. The conversion to
  // vec2 drops the depth, and out is written only on success.
  bool BoardToScreen(const glm::vec3& world, glm::vec2& out) override {
    eng::Camera* cam = BoardCamera();
    if (!cam) return false;
    out = glm::vec2(cam->WorldToScreenPoint(world));
    return true;
  }
  // The move is relative and adds up: -2 followed by +2 restores the height, while -2 twice leaves
  // the plane 4 lower. Callers must pair their lowering and raising.
  void MovePlane(float dy) override {
    SceneProxy* scene = SceneProxy::Instance();
    if (!scene || !scene->Plane) return;
    eng::Transform& t = scene->Plane->GetTransform();
    t.SetPosition(t.Position() + glm::vec3(0.0f, dy, 0.0f));
  }
  void Capture(const std::string& id) override {
    if (SceneProxy* scene = SceneProxy::Instance()) scene->Capture(id);
  }
  // Reads the main camera directly, not BoardCamera(), since the stage is described in that
  // camera's axes. Both objects are checked before the first write, so out is either filled
  // completely or left as it was. A non-null root also proves that scene is non-null for
  // CenterScale().
  bool FinishStageOf(FinishStage& out) override {
    SceneProxy* scene = SceneProxy::Instance();
    eng::SceneObject* root = scene ? scene->FlipRoot() : nullptr;
    eng::Camera* cam = eng::Camera::Main();
    if (!root || !cam) return false;
    out.flipRoot = root->GetTransform().Position();
    out.cameraForward = cam->GetTransform().Forward();
    out.cameraUp = cam->GetTransform().Up();
    out.centerScale = scene->CenterScale();
    return true;
  }
};

}  // namespace

// The static is built on the first call and reused afterwards, so the returned reference stays
// valid between calls.
IPlayScreenGame& eng::NullService<IPlayScreenGame>::Get() {
  static RunningGame running;
  return running;
}
