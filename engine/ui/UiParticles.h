#pragma once
// Particles drawn by the canvas, in a simple form: quads of a sprite emitted
// from the rect's centre in a cone, at a rate and in bursts, moved by speed and
// gravity, shrinking or growing and fading out over their life. They sort
// within their root canvas by sorting layer and order, as override canvases
// do, and are never hit. Deterministic: a seed and the scaled game time drive
// them, so tests and benchmarks see the same particles every run.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"
#include "engine/ui/UiGraphic.h"

namespace eng {

struct UiParticleSettings {
  float rate = 10.0f;               // per second while playing
  int burst = 0;                    // emitted at once on Play
  float lifetime = 1.0f;            // seconds
  float speedMin = 100.0f, speedMax = 200.0f;  // canvas units per second
  float direction = 90.0f;          // degrees, counter-clockwise from +x (90 is up)
  float spread = 30.0f;             // degrees either side of the direction
  glm::vec2 gravity{0.0f, -200.0f};
  float startSize = 24.0f, endSize = 8.0f;
  bool loop = true;                 // keep emitting at the rate; off: the burst only
  int maxParticles = 256;
  uint32_t seed = 1;
};

class UiParticles : public UiGraphic {
 public:
  UiParticles();

  const UiParticleSettings& Settings() const { return settings_; }
  void SetSettings(const UiParticleSettings& s);
  void SetSprite(std::shared_ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    Touch();
  }
  const std::string& SortingLayer() const { return sortingLayer_; }
  void SetSortingLayer(std::string name) {
    sortingLayer_ = std::move(name);
    Touch();
  }
  int Order() const { return order_; }
  void SetOrder(int order) {
    order_ = order;
    Touch();
  }

  void Play();
  // No more emission; the live particles finish their lives.
  void Stop() { playing_ = false; }
  void Clear();
  void Emit(int count);
  bool IsPlaying() const { return playing_; }
  size_t AliveCount() const { return particles_.size(); }
  // Advances the particles (the update pass calls it with the frame's time).
  void Simulate(float dt);

  void Fill(UiGeometry& out, const RectBox& rect, const glm::vec4& tint) override;
  // Particles fly past their rect: never culled by it.
  bool DrawnBounds(const RectBox&, RectBox&) override { return false; }
  bool SortsOnItsOwn(int& sortingLayerRank, int& order) const override;
  void ReadFields(TemplateFields& fields) override;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  struct Particle {
    glm::vec2 position{0.0f}, velocity{0.0f};
    float age = 0, life = 1;
  };
  float Random01();

  UiParticleSettings settings_;
  std::shared_ptr<Sprite> sprite_;
  std::string sortingLayer_ = "Default";
  int order_ = 0;
  bool playing_ = false;
  bool playOnStart_ = true;
  float emitDebt_ = 0;
  uint32_t state_ = 1;
  std::vector<Particle> particles_;
};

}  // namespace eng
