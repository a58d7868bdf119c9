#pragma once
// The bead skin table: per skin id the texture-array layers, the blend mode and
// the default colour written into one shared block. The scene fills skinDatas;
// the last proxy created is the instance.
#include <map>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/ShaderProperties.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureArray.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace eng {
class SceneObject;
}

enum class BlendMode { IncreaseColor = 0, KeepIcon = 1 };

struct SkinData {
  int SkinID = 0;
  std::shared_ptr<eng::Sprite> Icon;
  int Texture2DArrayIndex = 0;
  int NormalTexture2DArrayIndex = 0;
  float NormalRate = 0.0f;
  BlendMode blendMode = BlendMode::IncreaseColor;
  glm::vec4 DefaultColor{1.0f};
};

class SkinListProxy : public eng::Component {
 public:
  static SkinListProxy* Instance() { return instance_.Get(); }

  std::vector<SkinData> skinDatas;
  std::shared_ptr<eng::TextureArray> mainRGBTextureArray, mainRGBATextureArray;

  // Rebuilds the id lookup (the start does it; call after changing skinDatas).
  void BuildLookup();
  bool isSkinExist(int id) const { return localSkinDic.count(id) != 0; }
  const SkinData* GetSkin(int id) const;
  std::shared_ptr<eng::Sprite> GetIcon(int id) const;
  // Writes the skin's values into the block and applies it to the object's
  // renderer; false when the skin or the renderer is missing.
  bool UpdateSkin(eng::SceneObject& object, int id);
  const eng::PropertyBlock& Block() const { return block; }

 protected:
  void OnCreated() override;
  void OnStart() override { BuildLookup(); }

 private:
  static inline eng::Ref<SkinListProxy> instance_;
  std::map<int, int> localSkinDic;
  eng::PropertyBlock block;
};

// The editor-side source of the skin table; at run time it only registers itself.
struct SkinEditorData {
  int index = 0;
  int Texture2DArrayIndex = 0;
  int NormalTexture2DArrayIndex = 0;
  std::shared_ptr<eng::Texture> Main, Normal;
  BlendMode blendMode = BlendMode::IncreaseColor;
};

class SkinListProxyEditor : public eng::Component {
 public:
  static SkinListProxyEditor* Instance() { return instance_.Get(); }
  SkinListProxy* skinListProxy = nullptr;
  std::vector<SkinEditorData> skinEditorData;
  std::shared_ptr<eng::TextureArray> mainRGBTextureArray, mainRGBATextureArray, normalTextureArray;
  void Create() {}
  void DisableTexture2DArrayReadable() {}

 protected:
  void OnCreated() override { instance_ = this; }

 private:
  static inline eng::Ref<SkinListProxyEditor> instance_;
};
