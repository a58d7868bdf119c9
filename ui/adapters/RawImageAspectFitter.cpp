/*
 * Sets a raw image's rect size from its texture's width over height. AdjustAspect refreshes that
 * ratio through CalculateAspectRatio, then compares it with m_rectAspectRatio to choose which side
 * of the box to fill.
 */
#include "ui/adapters/RawImageAspectFitter.h"

#include "engine/base/Log.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/UiRect.h"

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("RawImageAspectFitter");
  return log;
}

}  // namespace

void RawImageAspectFitter::ReadFields(eng::TemplateFields& f) {
  f.Read("m_adjustOnStart", m_adjustOnStart);
  f.Read("m_baseSize", m_baseSize);
}

// The box ratio is taken after the refit at start, so that refit compares
// with the ratio known before (1 on a new component).
void RawImageAspectFitter::OnStart() {
  if (m_adjustOnStart) AdjustAspect();
  if (m_baseSize.y != 0) m_rectAspectRatio = m_baseSize.x / m_baseSize.y;
}

// Without an image, a texture or a texture height, m_aspectRatio keeps its last value, so a rect
// without a texture is still sized by the old ratio.
void RawImageAspectFitter::CalculateAspectRatio() {
  m_image = eng::Ref<eng::RawImage>(Object().GetComponent<eng::RawImage>());
  eng::RawImage* image = m_image.Get();
  if (!image) {
    Log()->info("CalculateAspectRatio: m_image is null");
    return;
  }
  const auto& texture = image->GetTexture();
  if (!texture) {
    Log()->info("CalculateAspectRatio: texture is null");
    return;
  }
  if (texture->Height() > 0) m_aspectRatio = static_cast<float>(texture->Width()) / texture->Height();
}

void RawImageAspectFitter::AdjustAspect() {
  CalculateAspectRatio();
  eng::RawImage* image = m_image.Get();
  if (!image || !(m_aspectRatio > 0)) return;
  auto* rect = Object().GetComponent<eng::UiRect>();
  if (!rect) return;
  // In a 100 x 50 box with box ratio 2, a square texture gives 50 x 50 and one of ratio 4 gives
  // 100 x 25.
  if (m_aspectRatio < m_rectAspectRatio) {
    rect->SetSizeDelta({m_baseSize.y * m_aspectRatio, m_baseSize.y});
  } else {
    rect->SetSizeDelta({m_baseSize.x, m_baseSize.x / m_aspectRatio});
  }
}
