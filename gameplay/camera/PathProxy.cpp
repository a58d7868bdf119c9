/*
 * Skins a parent's children, measures their spread and answers camera message codes. UpdateSkin
 * walks the children once, filling the shared block for each renderer while it gathers the lowest
 * and highest positions for ld and ru. ReadFields fills PosInfos from the template, and
 * UpdateCameraPos checks incoming codes against that list.
 */
#include "gameplay/camera/PathProxy.h"

#include <algorithm>
#include <limits>

#include "engine/base/Log.h"
#include "engine/bus/MessageBus.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateFields.h"
#include "gameplay/scene/ColorUtil.h"

PIXOLET_REGISTER_COMPONENT(PathProxy, "PathProxy")

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("PathProxy");
  return log;
}

// Children stretched wider than a cell are plain strips: no icon layer.
bool IsStrip(const eng::SceneObject& child) { return child.GetTransform().LocalScale().x > 1.0f; }

}  // namespace

// Child 0 takes the path colour and child i takes entry i - 1, so child 3 reads (*colors)[2]. The
// entries carry no leading "#", since it is added here.
glm::vec4 PathProxy::ChildColor(size_t i, const std::vector<std::string>* colors) const {
  if (!colors || i == 0) return color;
  if (i - 1 >= colors->size()) {
    // A short list would read past its end; the child keeps the path colour.
    Log()->warn("no colour for child {} ({} given)", i, colors->size());
    return color;
  }
  return ColorUtil::HexToColor("#" + (*colors)[i - 1]);
}

void PathProxy::UpdateSkin(int /*index*/, const SkinData& currentSkin, const std::vector<std::string>* colors,
                           int layer) {
  eng::SceneObject& self = Object();
  self.SetLayer(layer);
  constexpr float kBig = std::numeric_limits<float>::max();
  // Both corners start inside out, so the first child's position replaces them whatever its sign.
  glm::vec3 lo(kBig), hi(-kBig);
  const size_t count = self.ChildCount();
  for (size_t i = 0; i < count; ++i) {
    eng::SceneObject* child = self.Child(i);
    if (!child) continue;
    child->SetLayer(layer);
    const bool strip = IsStrip(*child);
    // One block serves all children. Without the clear, a KeepIcon child after a strip would still
    // carry the strip's _AddColor.
    block.Clear();
    block.SetInt("_Index", strip ? 0 : currentSkin.Texture2DArrayIndex);
    block.SetInt("_NormalIndex", strip ? 0 : currentSkin.NormalTexture2DArrayIndex);
    const glm::vec4 c = ChildColor(i, colors);
    block.SetColor("_Color", c);
    if (currentSkin.blendMode == BlendMode::KeepIcon && !strip) {
      block.SetFloat("_Mode", 1.0f);
    } else {
      // A strip has no icon to keep, so it is tinted like an increase-colour skin.
      block.SetFloat("_Mode", 0.0f);
      block.SetColor("_AddColor", ColorUtil::AdjustHSV(c));
    }
    block.SetFloat("_Normal", currentSkin.NormalRate);
    if (auto* renderer = child->GetComponent<eng::MeshRenderer>()) renderer->SetPropertyBlock(block);
    const glm::vec3 p = child->GetTransform().Position();
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  if (count == 0) return;  // nothing to span: the corners stay as they were
  // The corners are child positions, not outer edges: children at x 2 and x 5 give ld.x 2 and ru.x
  // 5.
  ld = glm::vec3(lo.x, 0.0f, lo.z);
  ru = glm::vec3(hi.x, 0.0f, hi.z);
}

void PathProxy::SetOffset(const glm::vec3& position) { GetTransform().SetPosition(position); }

void PathProxy::UpdateCameraPos(int messID) {
  // Answered before the list is looked at, so the zoom-out works with no stops at all.
  if (messID == kFadeOutMessage) {
    eng::MessageBus::Get().Send("TryFadeOutCamera");
    return;
  }
  // With no stops, other codes pass silently; an unknown code is an error only when there is a
  // list to miss.
  if (PosInfos.empty()) return;
  const bool known = std::any_of(PosInfos.begin(), PosInfos.end(),
                                 [messID](const PosInfo& info) { return info.MessageIndex == messID; });
  if (!known) Log()->error("没有当前消息{}", messID);
}

void PathProxy::ReadFields(eng::TemplateFields& fields) {
  fields.Read("mapSize", mapSize);
  fields.Read("color", color);
  const eng::json::Json* infos = fields.Raw("PosInfos");
  if (!infos || infos->is_null()) return;
  if (!infos->is_array()) {
    Log()->warn("PosInfos of {} is not a list; kept empty", fields.NodePath());
    return;
  }
  // Collected apart and moved in at the end: a list replaces the old stops even if each entry is
  // skipped, while a missing, null or non-list value leaves them alone.
  std::vector<PosInfo> read;
  for (const auto& entry : *infos) {
    PosInfo info;
    const bool ok = entry.is_object() && entry.contains("MessageIndex") &&
                    eng::json::FromJsonValue(entry["MessageIndex"], info.MessageIndex);
    if (!ok) {
      Log()->warn("PosInfos entry without a MessageIndex in {} skipped", fields.NodePath());
      continue;
    }
    // Pos and Rot share this buffer, but it is copied only after a successful read, so a missing
    // or unreadable one keeps the zeros of PosInfo.
    double v[4] = {0, 0, 0, 1};
    if (auto it = entry.find("Pos"); it != entry.end() && eng::templatevalue::ReadNumbers(*it, v, 3)) {
      info.Pos = glm::vec3(v[0], v[1], v[2]);
    }
    if (auto it = entry.find("Rot"); it != entry.end() && eng::templatevalue::ReadNumbers(*it, v, 3)) {
      info.Rot = glm::vec3(v[0], v[1], v[2]);
    }
    read.push_back(info);
  }
  PosInfos = std::move(read);
}
