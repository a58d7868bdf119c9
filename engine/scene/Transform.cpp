/*
 * Stores position, rotation and scale relative to the parent and works out world values by walking
 * up the parent chain on each call; no matrix is cached. World setters convert into the parent's
 * space and then go through the local setters. A change of place ends in Moved, which tells this
 * transform's watchers and then those of the subtree, so holders of world-space data can refresh.
 * Euler degrees are only a view: they become a quaternion on the way in and are rebuilt from it on
 * the way out.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/SceneObject.h"

namespace eng {

namespace {

// The turn about one axis. Pieces of a board are turned by a handful of angles
// hundreds of thousands of times: the last angle's sine and cosine are kept
// (the same values the trigonometry gives), and no turn is the identity.
class AxisTurn {
 public:
  explicit AxisTurn(int axis) : axis_(axis) {}
  // False for no turn at all (the quaternion is then the identity).
  bool Of(float degrees, glm::quat& q) {
    if (degrees == 0.0f) return false;
    if (!(degrees == lastDegrees_)) {  // NaN is never kept
      const glm::quat fresh = glm::angleAxis(glm::radians(degrees), Axis());
      lastDegrees_ = degrees;
      last_ = fresh;
    }
    q = last_;
    return true;
  }

 private:
  glm::vec3 Axis() const { return glm::vec3(axis_ == 0, axis_ == 1, axis_ == 2); }
  int axis_;
  // Of returns early for 0, so this starting value matches no request and last_ is computed before
  // its first use.
  float lastDegrees_ = 0.0f;
  glm::quat last_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace

glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
  // Per thread: the kept angle is written on every new one.
  thread_local AxisTurn turnX(0), turnY(1), turnZ(2);
  glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
  bool turned = false;
  glm::quat t;
  // Y * X * Z, leaving out the factors that are no turn.
  if (turnY.Of(degrees.y, t)) {
    q = t;
    turned = true;
  }
  if (turnX.Of(degrees.x, t)) {
    q = turned ? q * t : t;
    turned = true;
  }
  if (turnZ.Of(degrees.z, t)) {
    q = turned ? q * t : t;
    turned = true;
  }
  return turned ? glm::normalize(q) : q;
}

glm::vec3 Transform::QuatToEuler(const glm::quat& qIn) {
  glm::quat q = glm::normalize(qIn);
  // Inverse of Y * X * Z.
  glm::mat3 m = glm::mat3_cast(q);
  // glm indexes by column, then row. The third column of Y * X * Z is (sin y cos x, -sin x, cos y
  // cos x), so x comes from its middle entry and y from the other two.
  float sx = -m[2][1];
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Past a pitch of about 89.2 degrees up or down, cos x nears zero and yaw and roll turn about
  // the same axis. The whole turn is then given to y: (90, 30, 10) reads back as (90, 20, 0).
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    if (deg[i] < 0) deg[i] += 360.0f;
    // A tiny negative angle such as -0.000001 plus 360 rounds to 360 as a float; this brings it
    // back to 0.
    if (deg[i] >= 360.0f) deg[i] -= 360.0f;
  }
  return deg;
}

glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  localRotation_ = EulerToQuat(degrees);
  Moved();
}

void Transform::AddWatcher(TransformWatcher* watcher) {
  // The list link lives inside the watcher, so a watcher can be on one transform at a time, and
  // linking it twice would close the list into a loop.
  for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_) {
    if (w == watcher) return;
  }
  watcher->nextWatcher_ = watchers_;
  watchers_ = watcher;
}

void Transform::RemoveWatcher(TransformWatcher* watcher) {
  for (TransformWatcher** link = &watchers_; *link; link = &(*link)->nextWatcher_) {
    if (*link == watcher) {
      *link = watcher->nextWatcher_;
      watcher->nextWatcher_ = nullptr;
      return;
    }
  }
}

void Transform::NotifyMoved() {
  TellWatchers();
  for (Transform* child : children_) child->Moved();
}

void Transform::TellWatchers() {
  // A watcher may remove itself while told; take the next one first.
  for (TransformWatcher* w = watchers_; w;) {
    TransformWatcher* next = w->nextWatcher_;
    w->OnTransformMoved();
    w = next;
  }
}

glm::mat4 Transform::LocalMatrix() const {
  // A point is scaled first, then rotated, then moved. With scale 2, a yaw of 90 and position (0,
  // 0, 5), the point (1, 0, 0) goes to (2, 0, 0), (0, 0, -2) and ends at (0, 0, 3).
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  m = glm::scale(m, localScale_);
  return m;
}

glm::mat4 Transform::LocalToWorld() const {
  glm::mat4 m = LocalMatrix();
  for (Transform* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
  return m;
}

glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Transform::Position() const {
  if (!parent_) return localPosition_;
  return glm::vec3(parent_->LocalToWorld() * glm::vec4(localPosition_, 1.0f));
}

void Transform::SetPosition(const glm::vec3& world) {
  if (!parent_) {
    SetLocalPosition(world);
    return;
  }
  SetLocalPosition(glm::vec3(parent_->WorldToLocal() * glm::vec4(world, 1.0f)));
}

glm::quat Transform::Rotation() const {
  glm::quat q = localRotation_;
  for (Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

void Transform::SetRotation(const glm::quat& world) {
  if (!parent_) {
    SetLocalRotation(world);
    return;
  }
  SetLocalRotation(glm::inverse(parent_->Rotation()) * world);
}

glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::LossyScale() const {
  glm::vec3 s = localScale_;
  // Scales multiply per axis and rotations between the levels are ignored, so this is exact only
  // while the axes stay aligned or the parents' scales are uniform.
  for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  if (parent && (parent == this || parent->IsChildOf(this))) return;  // no cycles
  // World values are computed through the current parent, so they must be read before detaching.
  glm::vec3 pos = Position();
  glm::quat rot = Rotation();
  glm::vec3 scale = LossyScale();
  bool wasRoot = parent_ == nullptr;
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    SetPosition(pos);
    SetRotation(rot);
    glm::vec3 parentScale = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
    // A world scale of 6 under a parent scale of 2 becomes a local 3. A zero parent scale can't be
    // divided out, so the world value is stored as it is.
    for (int i = 0; i < 3; ++i) localScale_[i] = parentScale[i] != 0 ? scale[i] / parentScale[i] : scale[i];
  }
  Moved();
  owner_.OnParentChanged(wasRoot);
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* node = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty names are skipped: "/A//B" finds the same as "A/B", and an empty path gives this
    // transform itself.
    if (name.empty()) continue;
    const Transform* next = nullptr;
    // The first child with the name is taken for good: with two children "A", "A/B" fails when
    // only the second one has a "B".
    for (Transform* child : node->children_) {
      if (child->owner_.Name() == name) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    node = next;
  }
  return const_cast<Transform*>(node);
}

int Transform::SiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // The index counts positions after the removal: moving a to 2 in (a, b, c) gives (b, c, a).
  // SetAsLastSibling passes the full count and relies on this clamp.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* p = this; p; p = p->parent_) {
    if (p == other) return true;
  }
  return false;
}

}  // namespace eng
