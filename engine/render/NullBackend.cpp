/*
 * Counts texture uploads and, while recording is on, copies views, draws and clears into a frame
 * record. BeginCamera sets the view that the following draws are filed under, and EndFrame moves
 * the finished record to last_. Upload versions and totals outlive the frames, so a texture that
 * has not changed is not counted again in the next one.
 */
#include "engine/render/NullBackend.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureArray.h"
#include "engine/scene/SceneObject.h"

namespace eng {

float DrawRecord::Float(const std::string& name, float fallback) const {
  if (block.HasFloat(name)) return block.GetFloat(name);
  return material ? material->GetFloat(name, fallback) : fallback;
}

glm::vec4 DrawRecord::Vector(const std::string& name, const glm::vec4& fallback) const {
  if (block.HasVector(name)) return block.GetVector(name);
  return material ? material->GetVector(name, fallback) : fallback;
}

// The pointers lead into draws, so they hold only until this record is changed or replaced, as
// EndFrame does with last_.
std::vector<const DrawRecord*> FrameRecord::DrawsOf(const Camera* camera) const {
  std::vector<const DrawRecord*> out;
  for (const auto& d : draws) {
    if (d.camera == camera) out.push_back(&d);
  }
  return out;
}

std::vector<const DrawRecord*> FrameRecord::DrawsOfObject(const SceneObject* object) const {
  std::vector<const DrawRecord*> out;
  for (const auto& d : draws) {
    if (d.object == object) out.push_back(&d);
  }
  return out;
}

void NullBackend::BeginFrame(glm::ivec2, const SceneLighting&) { current_ = FrameRecord{}; }

void NullBackend::BeginCamera(const CameraView& view) {
  view_ = view;
  if (recording_) current_.cameras.push_back(view);
}

void NullBackend::CountUploads(const ShaderProperties& properties) {
  auto upload = [this](const void* key, uint64_t version) {
    // A key seen for the first time counts as an upload, later ones only when the version differs:
    // versions 3, 3, 4 make two uploads.
    auto [it, inserted] = uploadedVersion_.try_emplace(key, version);
    if (!inserted && it->second == version) return;
    it->second = version;
    ++uploadCount_[key];
    ++current_.textureUploads;
  };
  for (const auto& [name, texture] : properties.Textures()) {
    if (!texture) continue;
    upload(texture.get(), texture->Version());
    texture->ClearDirty();
  }
  for (const auto& [name, array] : properties.TextureArrays()) {
    if (array) upload(array.get(), array->Version());
  }
}

void NullBackend::Draw(const DrawItem& item) {
  if (item.material) CountUploads(item.material->Properties());
  if (item.block) CountUploads(*item.block);
  if (recording_) Record(item, -1);
}

// Without recording only the first item is read, which is what NeedsEveryItem promises the caller.
int NullBackend::DrawRun(const DrawItem* items, size_t count) {
  if (count == 0) return 0;
  // A run shares its material and every texture its blocks name.
  if (items[0].material) CountUploads(items[0].material->Properties());
  if (items[0].block) CountUploads(*items[0].block);
  if (!recording_) return 1;
  // The index is taken before the push, so a frame's first run is 0. A run of three adds one entry
  // of 3 to runs and three draws with run 0; single draws carry -1.
  const int run = static_cast<int>(current_.runs.size());
  current_.runs.push_back(static_cast<int>(count));
  for (size_t i = 0; i < count; ++i) Record(items[i], run);
  return 1;
}

// Names, block values and matrices are copied so that they can be read after the frame; the
// object, mesh and material pointers are not owned and may outlast what they point to.
void NullBackend::Record(const DrawItem& item, int run) {
  DrawRecord r;
  r.camera = view_.camera;
  r.cameraName = view_.name;
  r.target = view_.target;
  r.object = item.object;
  if (item.object) {
    r.objectId = item.object->InstanceId();
    r.objectName = item.object->Name();
  }
  r.mesh = item.mesh;
  if (item.mesh) r.meshName = item.mesh->Name();
  r.submesh = item.submesh;
  r.material = item.material;
  if (item.material) {
    r.materialName = item.material->Name();
    r.shader = item.material->Shader();
  }
  r.pass = item.pass;
  // item.block is known only as ShaderProperties, so just that base part of the record's block is
  // assigned.
  if (item.block) static_cast<ShaderProperties&>(r.block) = *item.block;
  r.model = item.Model();
  r.instanceCount = item.instanceCount;
  if (item.instanceMatrices) r.instances.assign(item.instanceMatrices, item.instanceMatrices + item.instanceCount);
  r.sortingOrder = item.sortingOrder;
  r.run = run;
  current_.draws.push_back(std::move(r));
}

void NullBackend::EndFrame() {
  last_ = std::move(current_);
  // Needed after the move: textureUploads is a plain int, which a move leaves at its old count.
  current_ = FrameRecord{};
  ++framesEnded_;
}

void NullBackend::ClearTarget(RenderTarget* target, const glm::vec4& color) {
  if (recording_) current_.clears.push_back({target, color});
}

int NullBackend::UploadsOf(const void* texture) const {
  // A lookup by find adds no entry for a texture that was never uploaded.
  auto it = uploadCount_.find(texture);
  return it == uploadCount_.end() ? 0 : it->second;
}

}  // namespace eng
