/*
 * Finds bead skins by id and writes the chosen one's shader values to an object's renderer. The
 * map stores positions in skinDatas, so BuildLookup must run before lookups and again whenever the
 * list changes.
 */
#include "gameplay/scene/SkinListProxy.h"

#include "engine/base/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/scene/ColorUtil.h"

PIXOLET_REGISTER_COMPONENT(SkinListProxy, "SkinListProxy");
PIXOLET_REGISTER_COMPONENT(SkinListProxyEditor, "SkinListProxyEditor");

void SkinListProxy::OnCreated() { instance_ = this; }

void SkinListProxy::BuildLookup() {
  localSkinDic.clear();
  for (size_t i = 0; i < skinDatas.size(); ++i) {
    // Emplace keeps the entry already there: ids 5, 7, 5 leave 5 at index 0 and 7 at index 1.
    if (!localSkinDic.emplace(skinDatas[i].SkinID, static_cast<int>(i)).second) {
      static auto log = eng::GetLogger("SkinListProxy");
      log->warn("skin id {} listed twice; the first entry is used", skinDatas[i].SkinID);
    }
  }
}

const SkinData* SkinListProxy::GetSkin(int id) const {
  auto it = localSkinDic.find(id);
  // Points into skinDatas, so it is valid only until that vector changes.
  return it == localSkinDic.end() ? nullptr : &skinDatas[it->second];
}

std::shared_ptr<eng::Sprite> SkinListProxy::GetIcon(int id) const {
  const SkinData* skin = GetSkin(id);
  return skin ? skin->Icon : nullptr;
}

bool SkinListProxy::UpdateSkin(eng::SceneObject& object, int id) {
  const SkinData* skin = GetSkin(id);
  auto* renderer = object.GetComponent<eng::MeshRenderer>();
  if (!skin || !renderer) return false;
  // The block is reused between calls; without clearing, a KeepIcon skin would inherit the
  // previous skin's _AddColor.
  block.Clear();
  block.SetFloat("_Index", static_cast<float>(skin->Texture2DArrayIndex));
  block.SetFloat("_NormalIndex", static_cast<float>(skin->NormalTexture2DArrayIndex));
  block.SetColor("_Color", skin->DefaultColor);
  if (skin->blendMode == BlendMode::KeepIcon) {
    block.SetFloat("_Mode", 1.0f);
  } else {
    block.SetFloat("_Mode", 0.0f);
    block.SetColor("_AddColor", ColorUtil::AdjustHSV(skin->DefaultColor));
  }
  block.SetFloat("_Normal", skin->NormalRate);
  renderer->SetPropertyBlock(block);
  return true;
}
