/*
 * Turns a curled corner by the angle of its own local position and lets the mask and gradient take
 * half that turn. ResetPos ends the curl and restores the x and y that OnStart stored, so it
 * relies on the start having run. CurlEf2 applies the same angles to a handle and a gradient but
 * moves neither.
 */
#include "gameplay/scene/CurlEf.h"

#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

PIXOLET_REGISTER_COMPONENT(CurlEf, "CurlEf");
PIXOLET_REGISTER_COMPONENT(CurlEf2, "CurlEf2");

float CurlEf::FrontAngle(const glm::vec3& p) { return std::atan2(p.y, p.x) * 180.0f / 3.14159265358979f; }

void CurlEf::OnStart() {
  if (_Mask) mask_ori_local_pos = _Mask->GetTransform().LocalPosition();
  transform_ori_local_pos = GetTransform().LocalPosition();
}

void CurlEf::UpdateCurl() {
  auto& self = GetTransform();
  self.SetPosition(_Pos);
  self.SetEulerAngles({90.0f, 0.0f, 0.0f});
  if (!_Front) return;
  const float a = FrontAngle(_Front->GetTransform().LocalPosition());
  // Outside the open range 0 to 90 the front, mask and gradient keep their last pose; a front at
  // the local origin gives 0 and also stops here.
  if (!(a > 0.0f && a < 90.0f)) return;
  // An angle of 60 gives c = -60: the front turns to -60, the mask to -30 and the gradient to 60.
  const float c = FrontTurn(a);
  _Front->GetTransform().SetEulerAngles({90.0f, 0.0f, c});
  if (_Mask) {
    _Mask->GetTransform().SetPosition((self.Position() + _Front->GetTransform().Position()) * 0.5f);
    _Mask->GetTransform().SetEulerAngles({90.0f, 0.0f, c / 2.0f});
  }
  // Moving the front or mask carries along whatever hangs below them, so this object is put back
  // at _Pos.
  self.SetPosition(_Pos);
  self.SetEulerAngles({90.0f, 0.0f, 0.0f});
  if (_GradOutter && _Mask) {
    _GradOutter->GetTransform().SetPosition(_Mask->GetTransform().Position());
    _GradOutter->GetTransform().SetEulerAngles({90.0f, 0.0f, c / 2.0f + 90.0f});
  }
}

void CurlEf::ResetPos() {
  StartUpdate = false;
  if (_Mask) {
    auto& t = _Mask->GetTransform();
    t.SetLocalPosition({mask_ori_local_pos.x, mask_ori_local_pos.y, t.LocalPosition().z});
  }
  auto& self = GetTransform();
  self.SetLocalPosition({transform_ori_local_pos.x, transform_ori_local_pos.y, self.LocalPosition().z});
}

void CurlEf2::UpdateCurl() {
  if (!Handle) return;
  const float a = CurlEf::FrontAngle(Handle->GetTransform().LocalPosition());
  if (!(a > 0.0f && a < 90.0f)) return;
  const float c = CurlEf::FrontTurn(a);
  Handle->GetTransform().SetEulerAngles({90.0f, 0.0f, c});
  if (_GradOutter) _GradOutter->GetTransform().SetEulerAngles({90.0f, 0.0f, c / 2.0f + 90.0f});
}
