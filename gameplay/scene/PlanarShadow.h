#pragma once
// The planar shadow of a tile or bead: writes the shadow plane "_ShadowPlane"
// into the block its kind shares and applies the block to every renderer below
// it. The block is given by Init (the board clears it right before).
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/ShaderProperties.h"
#include "engine/scene/Component.h"
#include "gameplay/ports/IPlanarShadow.h"
#include "gameplay/scene/CommandBufferAgent.h"

namespace eng {
class MeshRenderer;
}

class PlanarShadow : public eng::Component, public IPlanarShadow {
 public:
  static constexpr const char* kShadowPlane = "_ShadowPlane";

  PlanarShadow() = default;
  ~PlanarShadow() override;

  glm::vec4 m_ShadowPlane{0.0f, 1.0f, 0.0f, 0.1f};

  // Keeps the block and applies it on the next frame.
  void Init(std::shared_ptr<eng::PropertyBlock> block) override;
  bool Enabled() const override { return m_Enabled; }
  void SetEnabled(bool on) override;
  void SetEnabledInBlock(bool on) override;
  void RenderersAdded() override { GatherRenderers(); }
  void UpdateShader();
  // An active draw-agent instance at the first renderer's place.
  MatrixData GetMatrixData() const;

  // Renderers gathered when created; call after building children later.
  void GatherRenderers();
  std::span<eng::MeshRenderer* const> Renderers() const {
    if (m_HasMore) return *m_More;
    return {&m_Single, m_Single ? 1u : 0u};
  }
  const std::shared_ptr<eng::PropertyBlock>& Block() const { return m_Block; }

 protected:
  void OnCreated() override { GatherRenderers(); }

 private:
  void ApplyBlock();
  // The plane, or none while switched off, into the block (which must be set).
  void WritePlane();
  void DropRendererList();

  bool m_Enabled = true;
  bool m_HasMore = false;  // m_More below is the one in use
  // Where this shadow waits for the next frame's apply (none: not waiting);
  // the list holds plain pointers, so a shadow leaving clears its place.
  uint32_t m_WaitSlot = kNotWaiting;
  static constexpr uint32_t kNotWaiting = UINT32_MAX;
  friend struct PlanarShadowWaiting;
  // Nearly every piece has one renderer: it sits here, and a list is made
  // only for more (a board has a hundred thousand shadows: a pointer for the
  // one and another for the list would push each into a bigger allocation).
  union {
    eng::MeshRenderer* m_Single = nullptr;
    std::vector<eng::MeshRenderer*>* m_More;  // owned
  };
  std::shared_ptr<eng::PropertyBlock> m_Block;
};
