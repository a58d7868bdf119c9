#pragma once
// The parent of a hand-built set of node objects (the older way of laying out a
// picture): skins its children like the bead skin table does and answers the
// camera messages their marks carry.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/ShaderProperties.h"
#include "engine/scene/Component.h"
#include "gameplay/camera/PosInfo.h"
#include "gameplay/ports/ICameraPosTarget.h"
#include "gameplay/scene/SkinListProxy.h"

class PathProxy : public eng::Component, public ICameraPosTarget {
 public:
  // Message code that ends the path with the zoom-out.
  static constexpr int kFadeOutMessage = 1;

  std::vector<PosInfo> PosInfos;
  int mapSize = 10;
  glm::vec3 ld{0.0f}, ru{0.0f};
  glm::vec4 color{1.0f, 0.357f, 0.457f, 1.0f};
  eng::PropertyBlock block;

  // Puts itself and its children on layer and writes each child's skin values;
  // colors (when given) holds the hex colours of children 1 and on. Then ld and
  // ru are the corners of the children's spread on the ground.
  void UpdateSkin(int index, const SkinData& currentSkin, const std::vector<std::string>* colors, int layer);
  void SetOffset(const glm::vec3& position);
  void UpdateCameraPos(int messID) override;

  void ReadFields(eng::TemplateFields& fields) override;

 private:
  glm::vec4 ChildColor(size_t i, const std::vector<std::string>* colors) const;
};
