#pragma once
// What a bundle or the built-in content folder hands out: a named object of one
// kind, held through a shared handle. The payload's type is kept, so a caller
// asking for another type gets an empty handle rather than a bad cast.
//
// Payload per kind: Template, Material, Shader -> JsonRecord (unless a decoder is
// registered for the kind), Texture -> Texture, AudioClip -> SoundData,
// Text -> TextAsset, VectorPicture -> VectorPicture, Manifest -> BundleManifest,
// SpriteAtlas -> SpriteAtlas.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/assets/AssetKind.h"

namespace eng {

class Texture;

class AssetObject {
 public:
  AssetObject(std::string name, AssetKind kind, std::shared_ptr<void> payload, std::type_index type)
      : name_(std::move(name)), kind_(kind), payload_(std::move(payload)), type_(type) {}

  template <class T>
  static std::shared_ptr<AssetObject> Make(std::string name, AssetKind kind, std::shared_ptr<T> payload) {
    if (!payload) return nullptr;
    return std::make_shared<AssetObject>(std::move(name), kind, std::static_pointer_cast<void>(payload),
                                         std::type_index(typeid(T)));
  }

  const std::string& Name() const { return name_; }
  AssetKind Kind() const { return kind_; }
  std::type_index PayloadType() const { return type_; }

  template <class T>
  bool Is() const {
    return payload_ && type_ == std::type_index(typeid(T));
  }
  // Drops this handle's payload (its bundle was unloaded with its objects): every
  // holder of the handle then reads empty; holders of the payload itself keep it.
  void Release() { payload_.reset(); }
  bool IsReleased() const { return !payload_; }
  // The payload when it is a T, else empty.
  template <class T>
  std::shared_ptr<T> As() const {
    return Is<T>() ? std::static_pointer_cast<T>(payload_) : nullptr;
  }

  // Turns packed bytes of that kind into an object; empty with error on bad data.
  // A sprite atlas reads its page through pages (the file beside it in the same
  // bundle or folder); without one it loads empty.
  using PageLoader = std::function<std::shared_ptr<Texture>(const std::string& fileName)>;
  static std::shared_ptr<AssetObject> Decode(const std::string& name, AssetKind kind, const uint8_t* data,
                                             size_t size, std::string* error = nullptr,
                                             const PageLoader& pages = {});

  // Layers above may turn a kind into their own type (the scene layer's templates,
  // the audio backend's clips). Returns empty with error when the bytes are bad.
  using Decoder = std::function<std::shared_ptr<AssetObject>(const std::string& name, const uint8_t* data,
                                                             size_t size, std::string* error)>;
  static void SetDecoder(AssetKind kind, Decoder decoder);

 private:
  std::string name_;
  AssetKind kind_;
  std::shared_ptr<void> payload_;
  std::type_index type_;
};

}  // namespace eng
