/*
 * Turns an entry's raw bytes into an asset object of the given kind. Decode first looks for a
 * decoder registered through SetDecoder and otherwise uses the built-in case for that kind,
 * wrapping the result with Make. The registry is shared by all callers and guarded by a mutex.
 */
#include "engine/assets/AssetObject.h"

#include <map>
#include <mutex>

#include "engine/assets/BundleManifest.h"
#include "engine/assets/JsonRecord.h"
#include "engine/assets/PngCodec.h"
#include "engine/assets/SoundData.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/VectorPicture.h"

namespace eng {

namespace {

std::mutex& DecoderMutex() {
  static std::mutex m;
  return m;
}
// Built on first use, so a decoder can be registered even during static initialisation. Touch it
// only with DecoderMutex held.
std::map<AssetKind, AssetObject::Decoder>& Decoders() {
  static std::map<AssetKind, AssetObject::Decoder> d;
  return d;
}

std::shared_ptr<AssetObject> DecodeRecord(const std::string& name, AssetKind kind, const uint8_t* data, size_t size,
                                          std::string* error) {
  // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested
  // below.
  auto value = json::Json::parse(data, data + size, nullptr, false);
  if (value.is_discarded()) {
    if (error) *error = std::string(AssetKindName(kind)) + " '" + name + "' is not valid JSON";
    return nullptr;
  }
  auto record = std::make_shared<JsonRecord>();
  record->name = name;
  record->kind = kind;
  record->value = std::move(value);
  return AssetObject::Make(name, kind, record);
}

}  // namespace

void AssetObject::SetDecoder(AssetKind kind, Decoder decoder) {
  std::lock_guard lock(DecoderMutex());
  if (decoder) {
    Decoders()[kind] = std::move(decoder);
  } else {
    // An empty decoder removes the entry, which brings the built-in decoding back.
    Decoders().erase(kind);
  }
}

std::shared_ptr<AssetObject> AssetObject::Decode(const std::string& name, AssetKind kind, const uint8_t* data,
                                                 size_t size, std::string* error, const PageLoader& pages) {
  static const uint8_t kEmpty = 0;
  // Gives an empty entry a valid address, so the calls below are not handed a null pointer.
  if (!data) data = &kEmpty;
  // Copied under the lock but called after it is released, so a decoder may itself call Decode or
  // SetDecoder without deadlock.
  Decoder custom;
  {
    std::lock_guard lock(DecoderMutex());
    auto it = Decoders().find(kind);
    if (it != Decoders().end()) custom = it->second;
  }
  // Replaces the built-in path completely, the JPEG test included, and is not given the page
  // loader.
  if (custom) return custom(name, data, size, error);

  switch (kind) {
    case AssetKind::Texture: {
      // ".jpg" files are packed as textures but hold PNG data; JPEG is not decoded.
      if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        if (error) *error = "texture '" + name + "' is JPEG data; only PNG data is decoded";
        return nullptr;
      }
      auto texture = PngCodec::DecodeTexture(data, size, error);
      if (!texture) return nullptr;
      texture->SetName(name);
      return Make(name, kind, texture);
    }
    case AssetKind::AudioClip: {
      auto sound = std::make_shared<SoundData>();
      sound->name = name;
      // The encoded bytes are only copied, so a damaged sound does not fail here.
      sound->bytes.assign(data, data + size);
      return Make(name, kind, sound);
    }
    case AssetKind::Text: {
      auto text = std::make_shared<TextAsset>();
      text->name = name;
      text->text.assign(reinterpret_cast<const char*>(data), size);
      return Make(name, kind, text);
    }
    case AssetKind::VectorPicture: {
      auto picture = std::make_shared<VectorPicture>();
      picture->name = name;
      picture->svg.assign(reinterpret_cast<const char*>(data), size);
      return Make(name, kind, picture);
    }
    case AssetKind::Template:
    case AssetKind::Material:
    // These three share one JSON form; the record keeps the kind to tell them apart.
    case AssetKind::Shader: return DecodeRecord(name, kind, data, size, error);
    case AssetKind::Manifest: {
      auto manifest = BundleManifest::Parse(std::string(reinterpret_cast<const char*>(data), size), error);
      if (!manifest) return nullptr;
      return Make(name, kind, manifest);
    }
    case AssetKind::SpriteAtlas: return Make(name, kind, SpriteAtlas::Decode(name, data, size, pages));
    // Any names no format, so it ends in the error below, as does a value outside the enum.
    case AssetKind::Any: break;
  }
  if (error) *error = "cannot decode '" + name + "': no kind given";
  return nullptr;
}

}  // namespace eng
