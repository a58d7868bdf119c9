/*
 * Runs the flat iron, both on the board and as a display copy in the shop. The gesture handlers
 * record touch, drag and a smoothed direction, and Tick reads these each frame to lower, lift and
 * turn the iron, while trigger contacts go to IronTile, which clicks the tiles. The creators must
 * set s_IsShop before the component exists, because Load copies it into isShop_. A shop copy takes
 * no gestures, and both Tick and IronTile return at once for it.
 */
#include "gameplay/tools/Flatiron.h"

#include "gameplay/tools/PropLookTint.h"

#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "core/audio/AudioMgr.h"
#include "core/resources/ResourcesManager.h"
#include "engine/base/Clock.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/Tweens.h"
#include "engine/base/ServiceRegistry.h"
#include "gameplay/board/TileProxy.h"
#include "gameplay/data/DataManager.h"
#include "gameplay/ports/ISceneProxy.h"

PIXOLET_REGISTER_COMPONENT(Flatiron, "Flatiron")

namespace {

bool SceneIsIroning() {
  ISceneProxy* scene = eng::ServiceRegistry::Find<ISceneProxy>();
  return scene && scene->IsIroning();
}

bool IsZero(const glm::vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

bool Near(float a, float b) { return std::abs(a - b) < 1e-3f; }

glm::quat LerpRotation(const glm::quat& from, const glm::quat& to, float t) {
  return glm::slerp(from, to, std::clamp(t, 0.0f, 1.0f));
}

}  // namespace

std::string Flatiron::TemplatePath(int id) { return fmt::format("Main/Prefab/Object/Flatiron{}.prefab", id); }

// The built-in model: a sole plate and a handle; a trigger box that reaches the
// pegs below and a kinematic body so the physics sees it move.
eng::SceneObject* Flatiron::BuildModel(const glm::vec3& position) {
  auto* obj = eng::SceneObject::Create("Flatiron");
  obj->GetTransform().SetPosition(position);
  // The tilt is set here because the fallback path passes only a position to the builder.
  obj->GetTransform().SetEulerAngles(SpawnEuler());
  auto metal = std::make_shared<eng::Material>(eng::shaders::kLit, "Flatiron");
  metal->SetColor("_Color", {0.85f, 0.3f, 0.35f, 1.0f});
  auto* plate = eng::SceneObject::Create("Plate", obj);
  auto* r = plate->AddComponent<eng::MeshRenderer>();
  r->SetMesh(eng::MeshFactory::Box({1.6f, 0.35f, 2.2f}));
  r->SetMaterial(metal);
  auto* handle = eng::SceneObject::Create("Handle", obj);
  handle->GetTransform().SetLocalPosition({0, 0.55f, 0});
  auto* hr = handle->AddComponent<eng::MeshRenderer>();
  hr->SetMesh(eng::MeshFactory::Box({0.3f, 0.3f, 1.4f}));
  hr->SetMaterial(metal);
  auto* box = obj->AddComponent<eng::BoxCollider>();
  box->SetSize({1.6f, 3.0f, 2.2f});
  // With a height of 3 and this centre the box spans local y from -2.7 to 0.3, so most of it hangs
  // below the sole plate.
  box->SetCentre({0, -1.2f, 0});
  box->SetTrigger(true);
  auto* body = obj->AddComponent<eng::RigidBody>();
  body->SetKinematic(true);
  body->SetUseGravity(false);
  return obj;
}

Flatiron* Flatiron::Create(const glm::vec3& position) {
  // Reset on each call, since an earlier shop copy leaves the static flag set.
  s_IsShop = false;
  const int id = DataManager::Instance().CurrentFlatironId();
  Flatiron* iron = FromTemplate<Flatiron>(TemplatePath(id), position, SpawnEuler(), nullptr, &BuildModel);
  PropLookTint::Apply(iron->Object(), EProp::Flatiron, id);
  return iron;
}

Flatiron* Flatiron::CreateForShop(eng::SceneObject* parent, int id) {
  s_IsShop = true;
  Flatiron* iron = FromTemplate<Flatiron>(TemplatePath(id), glm::vec3(0.0f), SpawnEuler(), parent, &BuildModel);
  PropLookTint::Apply(iron->Object(), EProp::Flatiron, id);
  // The template path sets a world position, so the local one is zeroed afterwards to put the copy
  // exactly on its parent.
  if (parent) iron->GetTransform().SetLocalPosition(glm::vec3(0.0f));
  iron->SetForShop();
  return iron;
}

void Flatiron::SetForShop() {
  std::vector<eng::MeshRenderer*> renderers;
  Object().GetComponentsInChildren(renderers, true);
  for (auto* r : renderers) r->Object().SetLayer(5);
  // The display copy must not take part in physics, so its collider is switched off and its body
  // removed.
  if (auto* c = Object().GetComponent<eng::Collider>()) c->SetEnabled(false);
  if (auto* b = Object().GetComponent<eng::RigidBody>()) Object().RemoveComponent(b);
  eng::SceneObject* p = Object().Parent();
  // The turning is done by the parent's parent; without one the copy just stands still.
  eng::SceneObject* spinner = p ? p->Parent() : nullptr;
  if (!spinner) return;
  // A full turn ends where it began, so restarting the loop shows no jump, and the linear ease
  // keeps the speed even.
  eng::Tweens::Rotate(spinner->GetTransform(), {0, 360, 0}, 8.4f, eng::RotateMode::LocalAxisAdd)
      .SetLoops(-1, eng::LoopType::Restart)
      .SetEase(eng::Ease::Linear);
}

void Flatiron::Load(const Args& param) {
  // Copied per instance, so creating the other kind later does not change this iron.
  isShop_ = s_IsShop;
  if (!isShop_) BaseTool::Load(param);
  m_OriginPositionY = GetTransform().Position().y;
}

void Flatiron::Unload() {
  // A shop copy never went through BaseTool::Load and has no subscriptions to undo, so only its
  // tween and template are handled here.
  if (isShop_) {
    eng::TweenEngine::Get().KillTarget(&GetTransform());
    if (!m_TemplatePath.empty()) ResourcesManager::UnloadAsset(m_TemplatePath);
  } else {
    BaseTool::Unload();
  }
  if (AudioMgr* audio = AudioMgr::Existing()) audio->StopFlatiron();
}

// For an origin height of 3 the iron counts as pressed at 1.75, give or take 0.001. The tolerance
// is needed because the easing in Tick only creeps toward its target.
bool Flatiron::IsPressedCompletely() const { return Near(GetTransform().Position().y, m_OriginPositionY - PressHeight); }

bool Flatiron::IsRestoreCompletely() const { return Near(GetTransform().Position().y, m_OriginPositionY); }

void Flatiron::OnUpdate() { Tick(static_cast<float>(eng::Clock::Get().DeltaTime())); }

void Flatiron::Tick(float dt) {
  if (isShop_ || !SceneIsIroning()) return;
  eng::Transform& t = GetTransform();
  // The current yaw goes into both target rotations, so pressing and lifting change the tilt but
  // not the heading.
  const float yaw = t.LocalEulerAngles().y;
  // The share of the remaining way covered this frame: with dt 0.02 and speed 5 it is 0.1, so a
  // press from 3 toward 1.75 first reaches 2.875 and then slows down.
  const float k = dt * m_PressSpeed;
  glm::vec3 p = t.Position();
  if (m_IsOnTouch && !IsPressedCompletely()) {
    p.y = glm::mix(p.y, m_OriginPositionY - PressHeight, std::clamp(k, 0.0f, 1.0f));
    t.SetPosition(p);
    t.SetLocalRotation(LerpRotation(t.LocalRotation(), eng::Transform::EulerToQuat({0, yaw, 0}), k));
  } else if (!m_IsOnTouch && !IsRestoreCompletely()) {
    p.y = glm::mix(p.y, m_OriginPositionY, std::clamp(k, 0.0f, 1.0f));
    t.SetPosition(p);
    // Lifting returns to the same -30 degree tilt that SpawnEuler gives.
    t.SetLocalRotation(LerpRotation(t.LocalRotation(), eng::Transform::EulerToQuat({-30, yaw, 0}), k));
  }
  // The zero check keeps normalize from dividing by zero. A direction along +z gives yaw 0 and one
  // along +x gives 90 degrees.
  if (m_IsOnDrag && !IsZero(m_CurDir)) {
    const glm::vec3 dir = glm::normalize(m_CurDir);
    // Look rotation along dir with world up: yaw about y, +z forward.
    const float lookYaw = std::atan2(dir.x, dir.z) * 57.2957795f;
    t.SetRotation(LerpRotation(t.Rotation(), eng::Transform::EulerToQuat({0, lookYaw, 0}), dt * m_DirSpeed));
  }
}

void Flatiron::On_SwipeStart(const eng::Gesture& gesture) {
  // While the tool's own tween runs no drag starts, so the two do not fight over its position.
  if (IsTweening()) return;
  // Tested before the base call, which sets m_IsOnDrag; afterwards a first swipe would look like a
  // repeated one.
  if (!m_IsOnDrag && m_Enabled && IsHoldingFinger(gesture)) {
    if (AudioMgr* audio = AudioMgr::Existing()) audio->StartFlatiron();
  }
  BaseTool::On_SwipeStart(gesture);
}

void Flatiron::On_Swipe(const eng::Gesture& gesture) {
  BaseTool::On_Swipe(gesture);
  if (!IsHoldingFinger(gesture)) return;
  const float k = static_cast<float>(eng::Clock::Get().DeltaTime()) * m_DecreaseSpeed * 1.5f;
  // Screen x and y become board x and z, and only a small share of each new movement is mixed in,
  // so jitter hardly turns the iron. With dt 0.02 the share is 0.03, and a movement of (10, 4)
  // from rest gives (0.3, 0, 0.12).
  m_CurDir = glm::mix(m_CurDir, glm::vec3(gesture.deltaPosition.x, 0.0f, gesture.deltaPosition.y), k);
}

void Flatiron::On_SwipeEnd(const eng::Gesture& gesture) {
  BaseTool::On_SwipeEnd(gesture);
  if (!IsHoldingFinger(gesture)) return;
  // Cleared so that the next drag does not begin by turning toward the old direction.
  m_CurDir = glm::vec3(0.0f);
  if (AudioMgr* audio = AudioMgr::Existing()) audio->StopFlatiron();
}

void Flatiron::IronTile(eng::Collider& other) {
  if (isShop_ || !other.HasObject() || !SceneIsIroning()) return;
  auto* tile = other.Object().GetComponent<DedodiZavo::TileProxy>();
  // Contacts are reported on begin and again on stay, so hasIroned is checked to leave finished
  // tiles alone.
  if (tile && !tile->hasIroned) tile->RayClick();
}
