/*
 * Emits, moves and draws simple particles around the centre of a rect. Play sends out the burst,
 * then OnUpdate passes the frame's time to Simulate, which ages and moves the particles, drops the
 * dead and emits more while looping. Fill turns the live ones into quads. The random state is
 * shared by all emission, so the order of draws decides what is seen.
 */
#include "engine/ui/UiParticles.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Clock.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/SortingLayers.h"
#include "engine/ui/UiSprites.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(UiParticles, "UI.Particles")

namespace {
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

UiParticles::UiParticles() { SetHitTarget(false); }

// Brings the settings into the ranges the other methods rely on; the minimum lifetime keeps Fill
// from dividing by zero. Live particles stay, but the random sequence starts again from the seed.
void UiParticles::SetSettings(const UiParticleSettings& s) {
  settings_ = s;
  settings_.rate = std::max(0.0f, Finite(s.rate, 0));
  settings_.burst = std::clamp(s.burst, 0, 10000);
  settings_.lifetime = std::max(0.01f, Finite(s.lifetime, 1));
  settings_.maxParticles = std::clamp(s.maxParticles, 0, 10000);
  settings_.speedMin = Finite(s.speedMin, 0);
  settings_.speedMax = std::max(settings_.speedMin, Finite(s.speedMax, 0));
  // A state of 0 would stay 0 through every xorshift step, so seed 0 runs as seed 1.
  state_ = s.seed == 0 ? 1 : s.seed;
  Touch();
}

float UiParticles::Random01() {
  // xorshift32: cheap, and the same sequence on every machine.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
  return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

void UiParticles::Play() {
  playing_ = true;
  emitDebt_ = 0;
  Emit(settings_.burst);
}

void UiParticles::Clear() {
  if (particles_.empty()) return;
  particles_.clear();
  Touch();
}

void UiParticles::Emit(int count) {
  const float toRad = 3.14159265f / 180.0f;
  for (int i = 0; i < count && particles_.size() < static_cast<size_t>(settings_.maxParticles); ++i) {
    Particle p;
    // With direction 90, spread 30 and a draw of 0.75 the angle is 90 + 0.5 * 30 = 105 degrees.
    // The angle is drawn before the speed; swapping them changes every sequence.
    const float angle = (settings_.direction + (Random01() * 2 - 1) * settings_.spread) * toRad;
    const float speed = settings_.speedMin + (settings_.speedMax - settings_.speedMin) * Random01();
    p.velocity = glm::vec2(std::cos(angle), std::sin(angle)) * speed;
    p.life = settings_.lifetime;
    particles_.push_back(p);
  }
  if (count > 0) Touch();
}

void UiParticles::Simulate(float dt) {
  // Written as a negation so that NaN is turned away too.
  if (!(dt > 0) || !std::isfinite(dt)) return;
  const bool had = !particles_.empty();
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += settings_.gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  if (playing_ && settings_.loop) {
    // The fraction of a particle carries over between frames. At rate 10 and steps of 0.016 each
    // adds 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
    emitDebt_ += settings_.rate * dt;
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    // Emitting after the move and the removal lets new particles start at age 0 in the centre.
    Emit(n);
  } else if (playing_ && particles_.empty()) {
    playing_ = false;  // a burst that has played out
  }
  // The had flag covers the step in which the last particle dies, when the canvas still has to
  // drop its quad.
  if (had || !particles_.empty()) Touch();
}

bool UiParticles::SortsOnItsOwn(int& sortingLayerRank, int& order) const {
  sortingLayerRank = SortingLayers::Rank(sortingLayer_);
  order = order_;
  return true;
}

void UiParticles::OnStart() {
  if (playOnStart_) Play();
}

void UiParticles::OnUpdate() { Simulate(static_cast<float>(Clock::Get().DeltaTime())); }

void UiParticles::Fill(UiGeometry& out, const RectBox& rect, const glm::vec4& tint) {
  if (particles_.empty()) return;
  out.Use(sprite_ ? sprite_->texture : nullptr);
  const glm::vec2 uvLo = sprite_ ? glm::vec2(sprite_->U0(), sprite_->V0()) : glm::vec2(0.0f);
  const glm::vec2 uvHi = sprite_ ? glm::vec2(sprite_->U1(), sprite_->V1()) : glm::vec2(1.0f);
  const glm::vec2 centre = rect.Center();
  for (const Particle& p : particles_) {
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    // Halfway through life, sizes 24 and 8 give a quad 16 wide, so half is 8, at half the tint's
    // alpha.
    const float half = 0.5f * (settings_.startSize + (settings_.endSize - settings_.startSize) * t);
    glm::vec4 c = tint;
    c.a *= 1.0f - t;
    const glm::vec2 at = centre + p.position;
    out.AddQuad(at - glm::vec2(half), at + glm::vec2(half), uvLo, uvHi, c);
  }
}

void UiParticles::ReadFields(TemplateFields& f) {
  UiGraphic::ReadFields(f);
  // Read into a copy, so the values pass through SetSettings and its limits before they are used.
  UiParticleSettings s = settings_;
  f.Read("rate", s.rate);
  f.Read("burst", s.burst);
  f.Read("lifetime", s.lifetime);
  f.Read("speedMin", s.speedMin);
  f.Read("speedMax", s.speedMax);
  f.Read("direction", s.direction);
  f.Read("spread", s.spread);
  f.Read("gravity", s.gravity);
  f.Read("startSize", s.startSize);
  f.Read("endSize", s.endSize);
  f.Read("loop", s.loop);
  f.Read("maxParticles", s.maxParticles);
  f.Read("seed", s.seed);
  SetSettings(s);
  f.Read("sortingLayer", sortingLayer_);
  f.Read("order", order_);
  f.Read("playOnStart", playOnStart_);
  std::string path;
  if (f.AssetPath("sprite", path) && !path.empty()) {
    sprite_ = UiSprites::Find(path, f.TemplateName() + ":" + f.NodePath());
  }
}

}  // namespace eng
