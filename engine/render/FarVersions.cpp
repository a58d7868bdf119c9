/*
 * Keeps a process-wide table from mesh id to lighter meshes. Set drops empty versions and sorts
 * the rest by falling limit, an order ForPixels relies on. The mutex covers lookups and changes of
 * the table; the pointer Of returns outlives the lock, so Set must not replace that mesh's list
 * while it is in use.
 */
#include "engine/render/FarVersions.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace eng {
namespace {

struct Registry {
  std::mutex mutex;
  std::unordered_map<uint64_t, FarVersions::List> byMesh;
  bool enabled = true;
};

Registry& Get() {
  static auto* registry = new Registry();
  return *registry;
}

}  // namespace

void FarVersions::Set(const Mesh& mesh, List versions) {
  std::erase_if(versions, [](const Version& v) { return !v.mesh || v.mesh->IndexCount() == 0; });
  std::stable_sort(versions.begin(), versions.end(),
                   [](const Version& a, const Version& b) { return a.belowPixels > b.belowPixels; });
  Registry& r = Get();
  std::lock_guard lock(r.mutex);
  if (versions.empty()) {
    r.byMesh.erase(mesh.Id());
  } else {
    r.byMesh[mesh.Id()] = std::move(versions);
  }
}

const FarVersions::List* FarVersions::Of(const Mesh& mesh) {
  Registry& r = Get();
  std::lock_guard lock(r.mutex);
  auto it = r.byMesh.find(mesh.Id());
  return it == r.byMesh.end() ? nullptr : &it->second;
}

const Mesh& FarVersions::ForPixels(const Mesh& mesh, const List& versions, float pixels) {
  const Mesh* out = &mesh;
  for (const Version& v : versions) {
    // With limits 12 and 6, 8 pixels take the first version and 5 the second.
    if (!(pixels < v.belowPixels)) break;
    out = v.mesh.get();
  }
  return *out;
}

void FarVersions::SetEnabled(bool on) { Get().enabled = on; }
bool FarVersions::Enabled() { return Get().enabled; }

}  // namespace eng
