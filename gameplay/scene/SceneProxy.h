#pragma once
// The single 3D board scene: floor and table with the theme's decorations, the
// pegboard base sized to each picture, the highlight template the board copies,
// the ironing paper and the two tools, which it creates, slides in and removes.
// It runs the two scripted sequences of a picture's end, builds a flat copy of
// the finished beads for the capture camera and writes a daily picture's capture
// into the image cache. The play loop drives it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/step/Step.h"
#include "engine/tween/Tween.h"
#include "gameplay/picture/MapType.h"
#include "gameplay/ports/ISceneProxy.h"
#include "gameplay/ports/ISceneTools.h"

namespace eng {
class Camera;
class MeshRenderer;
}
namespace DedodiZavo {
class TileProxy;
}
class CurlEf;
class ITweezer;

class SceneProxy : public eng::Component, public ISceneProxy {
 public:
  static constexpr int kCaptureLayer = 8;
  // The smallest tweezer scale a board sets: the tips closed as far as they go.
  static constexpr float kMinTweezerScale = 0.05f;
  // The iron is sized for a board at least this many cells across.
  static constexpr float kMinIronCells = 3.0f;
  static constexpr int kCaptureSize = 256;
  static constexpr const char* kPaperTemplate = "Main/Prefab/Object/Paper.prefab";
  static constexpr const char* kFinishCaptureTemplate = "Main/Prefab/FinishCapture.prefab";

  static SceneProxy* Instance() { return instance_.Get(); }

  // Scene-set references.
  eng::SceneObject* BeadBase = nullptr;
  eng::SceneObject* HighLight = nullptr;
  eng::MeshRenderer* Plane = nullptr;
  eng::SceneObject* IroningPaper = nullptr;
  eng::SceneObject* FlatironStartTrans = nullptr;
  eng::MeshRenderer* floorBottom = nullptr;
  eng::MeshRenderer* floor = nullptr;
  eng::SceneObject* objectsDefault = nullptr;
  eng::SceneObject* objectsWood = nullptr;
  eng::SceneObject* objectsOcean = nullptr;
  eng::SceneObject* objectsPink = nullptr;
  // The camera of "CaptureCamera" (looked up by name when not set).
  eng::Camera* captureCamera = nullptr;

  // Run-time state.
  glm::vec3 paperStartPosition{0.0f}, beadBaseStartPosition{0.0f};
  std::optional<eng::Sequence> flipSeq;
  CurlEf* curl = nullptr;
  glm::vec3 LD{0.0f}, RU{0.0f};
  float flatironMoveOffset = 20.0f;
  float finalDisplayHeight = 3.0f;
  eng::SceneObject* paperObject = nullptr;
  bool isSVG = false;
  glm::vec3 Center{0.0f};

  // The play loop's tools and group (none: a stand-in). Not owned.
  void SetTools(ISceneTools* tools) { tools_ = tools; }
  ISceneTools& Tools();
  // Theme materials and templates come through these (defaults: the resource
  // manager, falling back to the scene's own built-in pieces).
  using MaterialLoader = std::function<std::shared_ptr<eng::Material>(const std::string& path)>;
  void SetMaterialLoader(MaterialLoader loader) { materialLoader_ = std::move(loader); }
  using TemplateMaker = std::function<eng::SceneObject*(const std::string& path, eng::SceneObject* parent)>;
  void SetTemplateMaker(TemplateMaker maker) { templateMaker_ = std::move(maker); }

  // ISceneProxy
  bool IsIroning() const override { return ironing_; }
  eng::SceneObject* CreateHighLight() override;
  ITweezer* Tweezer() override;

  void SetIroning(bool on) { ironing_ = on; }
  eng::SceneObject* FlatironObject() const { return flatiron_.Get(); }
  eng::SceneObject* TweezerObject() const { return tweezer_.Get(); }
  eng::SceneObject* FlipRoot() const { return flipRoot_.Get(); }
  glm::vec3 CenterScale() const;
  bool IsDragIroning() const;
  eng::Bounds GetBaseBounds() const;

  // Theme table: floor, table and floor-bottom materials and one decoration set.
  static const char* const* ThemeMaterials(int themeId);  // 3 paths, or none
  void UpdateTheme();  // the player's theme, from the data manager
  void UpdateTheme(int themeId);
  int UpdateFloor(MapType mapType, int mapSize, float width, float far, const glm::vec3& ld, const glm::vec3& ru);
  void ResetConfig();
  void StartFillColor();
  void StartIroning();
  void FinishIroning(bool withAnim, std::vector<DedodiZavo::TileProxy*> tiles = {},
                     std::function<void()> callback = nullptr);
  void FinishFillColor();
  void UpdateFlatiron();
  void Reset();
  // Renders the capture copy into a 256 x 256 image and stores it in the image
  // cache under name. False (nothing stored) when the renderer draws no pixels
  // or there is no capture camera.
  bool Capture(const std::string& name);
  static void changePlayerLayer(eng::SceneObject& object, int layer) { object.SetLayerRecursively(layer); }

  // The capture copy of the finished beads (FinishIroning builds it).
  void BuildCaptureCopy(const std::vector<DedodiZavo::TileProxy*>& tiles);
  eng::SceneObject* CaptureRoot() const { return captureRoot_.Get(); }
  // Where the capture camera goes for an a x b board seen with that aspect and field of view.
  static glm::vec3 CapturePosition(int a, int b, float aspect, float fieldOfView);

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  eng::Step IroningSteps();
  eng::Step FinishSteps(std::vector<DedodiZavo::TileProxy*> tiles, std::function<void()> callback);
  eng::Step TweezerExit();
  eng::SceneObject* Floor() const;
  eng::SceneObject* Pegboard() const;
  eng::Camera* CaptureCam() const;
  std::shared_ptr<eng::Material> LoadMaterial(const std::string& path);
  eng::SceneObject* MakeTemplate(const std::string& path, eng::SceneObject* parent);
  void SetBaseShadow(bool on);
  void DestroyPaper();
  void DestroyFlatiron();
  void SlideIn(eng::SceneObject& tool, float duration);

  static inline eng::Ref<SceneProxy> instance_;
  ISceneTools* tools_ = nullptr;
  MaterialLoader materialLoader_;
  TemplateMaker templateMaker_;
  eng::Ref<eng::SceneObject> flatiron_, tweezer_, flipRoot_, captureRoot_, paper_;
  bool ironing_ = false;
};
