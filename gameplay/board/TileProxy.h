#pragma once
// The peg tile of one board cell. Its pick handler turns a tweezer touch or a
// pass of the iron into a placed, removed or ironed bead and reports it on the
// bus to the play loop.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "core/pool/RecycleMono.h"
#include "engine/render/ShaderProperties.h"
#include "engine/tween/Tween.h"

namespace eng {
class BoxCollider;
class DetailLevels;
class Material;
class MeshRenderer;
}  // namespace eng
class IPlanarShadow;

namespace DedodiZavo {

class NodeProxy;
class NodeProxyData;

class TileProxy : public RecycleMono {
 public:
  void Despawn() override;
  void Spawn() override;

  // The collider lies flat on the board: a cell wide in x and z, thin in y. A
  // new tile is built with it and a reused one gets it back.
  static constexpr glm::vec3 kColliderSize{1.0f, 0.2f, 1.0f};

  // Parts found on the object: the ghost bead (child "Ghost"), the planar
  // shadow, the box collider and the tile renderer. The ghost may be missing
  // until it is first shown (GhostModel builds it).
  eng::DetailLevels* BeadLOD = nullptr;
  IPlanarShadow* PlanarShadow = nullptr;
  int Pic_X = -1, Pic_Y = -1;
  NodeProxy* DominoNodeProxy = nullptr;
  std::shared_ptr<NodeProxyData> DominoNodeProxyData;
  int colorIndex = -1;
  int Group = -1;
  eng::BoxCollider* Collider = nullptr;
  eng::MeshRenderer* MeshRenderer = nullptr;
  int BuffID = -1;
  bool IsSVG = false;
  bool IsCustom = false;  // tile of a daily picture
  bool hasFill = false;
  bool hasIroned = false;
  bool isAlpha = false;
  bool isPlayAlpha = false;
  std::optional<eng::Tween> playAlphaTweener;

  // Shared by every tile: the construction block and the ghost bead's colour.
  static std::shared_ptr<eng::PropertyBlock> SharedBlock();
  static std::shared_ptr<eng::PropertyBlock> AlphaBlock();

  // Theme materials come through this (default: the resource manager).
  using MaterialLoader = std::function<std::shared_ptr<eng::Material>(const std::string& path)>;
  static void SetMaterialLoader(MaterialLoader loader);
  // "Main/Material/BeadFloor.mat" and so on; empty for an unknown theme.
  static const std::string& ThemeMaterialPath(int themeId);

  bool IsAlpha() const { return isAlpha; }
  bool HasIroned() const { return hasIroned; }
  bool IsFilled() const { return hasFill; }
  void SetColorIndex(int index) { colorIndex = index; }
  int GetColorIndex() const { return colorIndex; }
  void SetAlpha(bool alpha) { isAlpha = alpha; }

  void Init();
  void UpdateTheme();  // the player's theme, from the data manager
  void EnableCollider();
  void DisableCollider();
  void SetFill();
  void HideText();
  void StopFade();
  void ShowText();
  // The ghost bead, built hidden on first use.
  eng::DetailLevels* GhostModel();
  void RayClick();
  bool IsCanHitDown();

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void FindParts();
  void SetShadow(bool on);
  void PutStep(bool daily);
  void FinishPut(bool daily, const glm::vec3& position, const glm::vec3& rotation);
  bool IroningClick();

  friend struct ThemeListeners;
  size_t themeSlot_ = SIZE_MAX;  // place among the tiles told of a new theme
};

}  // namespace DedodiZavo
