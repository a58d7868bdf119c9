#pragma once
// An endless drift: the image wanders to random points within m_BaseShowyFlo
// (50) of where it started, each move lasting m_MinTime to m_MaxTime seconds.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

class ShowyUI : public eng::Component {
 public:
  float m_BaseShowyFlo = 50;
  float m_MinTime = 2;
  float m_MaxTime = 3;

  glm::vec2 StartPosition() const { return m_ShowyImgStartV2Pos; }

  // "m_BaseShowyFlo", "m_MinTime", "m_MaxTime".
  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnStart() override;
  void OnDestroyed() override;

 private:
  void Drift();

  eng::Ref<eng::UiImage> m_ShowyImg;
  glm::vec2 m_ShowyImgStartV2Pos{0.0f};
  eng::Ref<eng::UiRect> m_ShowyRect;
};
