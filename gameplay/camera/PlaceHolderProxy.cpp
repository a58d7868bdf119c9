/*
 * Gesture events drive the marker while it is active. A drag start stores the grab offset, each
 * drag step moves the marker, syncs its colliders and casts down for a tile, and the drag end
 * starts a tween towards lastTile. isMovingBack is true while that tween runs, and a new drag or
 * SetTransform stops it first.
 */
#include "gameplay/camera/PlaceHolderProxy.h"

#include "engine/input/Gesture.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"
#include "engine/tween/Tweens.h"
#include "gameplay/board/TileProxy.h"

PIXOLET_REGISTER_COMPONENT(PlaceHolderProxy, "PlaceHolderProxy")

void PlaceHolderProxy::OnCreated() {
  instance_ = this;
  meshRenderer = Object().GetComponent<eng::MeshRenderer>();
}

void PlaceHolderProxy::OnStart() {
  auto& gestures = eng::GestureRecognizer::Get();
  // The main camera is only a fallback: cameras already added to the recognizer are left as they
  // are.
  if (gestures.CameraCount() == 0) {
    if (eng::Camera* main = eng::Camera::Main()) gestures.AddCamera(main);
  }
}

void PlaceHolderProxy::OnActivated() {
  auto& gestures = eng::GestureRecognizer::Get();
  eng::Component* owner = this;
  using E = eng::GestureEvent;
  // The handlers capture this, so they must not outlive the component; the owner passed along is
  // the key that removes all three together.
  gestures.Subscribe(E::DragStart, [this](const eng::Gesture& g) { On_DragStart(g); }, owner);
  gestures.Subscribe(E::Drag, [this](const eng::Gesture& g) { On_Drag(g); }, owner);
  gestures.Subscribe(E::DragEnd, [this](const eng::Gesture& g) { On_DragEnd(g); }, owner);
}

void PlaceHolderProxy::OnDeactivated() {
  eng::GestureRecognizer::Get().UnsubscribeOwner(static_cast<const eng::Component*>(this));
}

void PlaceHolderProxy::OnDestroyed() {
  // The glide's callbacks capture this too, so it has to end before the component goes.
  StopMoveBack();
  eng::GestureRecognizer::Get().UnsubscribeOwner(static_cast<const eng::Component*>(this));
}

void PlaceHolderProxy::ReadFields(eng::TemplateFields& fields) { fields.Read("moveBackSpeed", moveBackSpeed); }

void PlaceHolderProxy::On_DragStart(const eng::Gesture& gesture) {
  if (isLock) return;
  isDrag = true;
  StopMoveBack();
  const glm::vec3 position = GetTransform().Position();
  // Keeps the marker from jumping under the finger. Grabbed at x 5.2 with the marker at 5.0, the
  // offset is 0.2, and a finger at 7.2 then puts the marker at 7.0.
  deltaPosition = gesture.WorldPointAtDepthOf(position) - position;
}

void PlaceHolderProxy::On_Drag(const eng::Gesture& gesture) {
  // A second finger pauses the movement without ending the drag.
  if (isLock || gesture.touchCount > 1) return;
  eng::Transform& t = GetTransform();
  const glm::vec3 position = t.Position();
  const glm::vec3 p = gesture.WorldPointAtDepthOf(position) - deltaPosition;
  t.SetPosition(glm::vec3(p.x, position.y, p.z));
  SyncColliders();
  Detect();
}

void PlaceHolderProxy::SyncColliders() {
  // The marker has no body, so its collider (what a finger picks to drag it)
  // follows only when told.
  for (const auto& c : Object().Components()) {
    if (auto* collider = dynamic_cast<eng::Collider*>(c.get()); collider && !collider->IsDestroyed()) {
      collider->SyncTransform();
    }
  }
}

void PlaceHolderProxy::Detect() {
  // The marker's own collider does not block the ray: a ray that starts inside
  // a solid shape passes out of it.
  if (!eng::PhysicsWorld::Get().Raycast(GetTransform().Position(), glm::vec3(0.0f, -1.0f, 0.0f), kDetectDistance,
                                        hit)) {
    return;
  }
  auto* found = hit.collider ? hit.collider->Object().GetComponent<DedodiZavo::TileProxy>() : nullptr;
  // A miss, or a hit on something that is no tile, keeps the earlier pick, so a finger lifted off
  // the board still has a tile to glide to. RayClick runs again on each drag step that finds a
  // tile, even the same one.
  if (!found) return;
  tile = found;
  lastTile = found;
  found->RayClick();
}

void PlaceHolderProxy::On_DragEnd(const eng::Gesture&) {
  isDrag = false;
  DedodiZavo::TileProxy* target = lastTile.Get();
  if (!target || isMovingBack) return;
  eng::Transform& t = GetTransform();
  const glm::vec3 tilePos = target->GetTransform().Position();
  // Raised before the tween starts and lowered by completion or kill; while it is up, another drag
  // end starts no second glide.
  isMovingBack = true;
  moveBack = eng::Tweens::Move(t, glm::vec3(tilePos.x, t.Position().y, tilePos.z), moveBackSpeed);
  moveBack.SetEase(eng::Ease::OutQuad)
      .OnUpdate([this] { SyncColliders(); })
      .OnComplete([this] { isMovingBack = false; })
      .OnKill([this] { isMovingBack = false; });
}

void PlaceHolderProxy::StopMoveBack() {
  moveBack.Kill();
  isMovingBack = false;
}

void PlaceHolderProxy::Show() { Object().SetActive(true); }

void PlaceHolderProxy::Hide() { Object().SetActive(false); }

void PlaceHolderProxy::Lock() {
  // Only the drawing and the start and move handlers stop; the object stays active and subscribed.
  if (auto* r = meshRenderer.Get()) r->SetEnabled(false);
  isLock = true;
}

void PlaceHolderProxy::SetColor(const glm::vec4& c) {
  eng::MeshRenderer* r = meshRenderer.Get();
  // Without a renderer or material the colour is dropped, not kept for later.
  if (!r || !r->GetMaterial()) return;
  // Materials are shared between renderers: tint a copy of our own.
  if (!ownMaterial_) {
    r->SetMaterial(r->GetMaterial()->Clone());
    ownMaterial_ = true;
  }
  r->GetMaterial()->SetColor(c);
}

void PlaceHolderProxy::SetTransform(const glm::vec3& position, const glm::vec3& eulerAngles, const glm::vec3& scale) {
  // A running glide would pull the marker away from the new position on its next step.
  StopMoveBack();
  eng::Transform& t = GetTransform();
  t.SetPosition(position);
  t.SetEulerAngles(eulerAngles);
  t.SetLocalScale(scale);
  SyncColliders();
}
