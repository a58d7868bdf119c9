#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {

// Sutherland-Hodgman against the four sides of rect, in the x-y plane.
std::vector<UiVertex> ClipPolygon(std::vector<UiVertex> poly, const RectBox& rect) {
  const glm::vec2 lo = rect.min, hi = rect.Max();
  auto clipSide = [&](int axis, float edge, bool keepAbove) {
    std::vector<UiVertex> out;
    if (poly.empty()) return;
    auto inside = [&](const UiVertex& v) { return keepAbove ? v.position[axis] >= edge : v.position[axis] <= edge; };
    for (size_t i = 0; i < poly.size(); ++i) {
      const UiVertex& a = poly[i];
      const UiVertex& b = poly[(i + 1) % poly.size()];
      const bool ia = inside(a), ib = inside(b);
      if (ia) out.push_back(a);
      if (ia != ib) {
        const float t = (edge - a.position[axis]) / (b.position[axis] - a.position[axis]);
        UiVertex m;
        m.position = a.position + (b.position - a.position) * t;
        m.uv = a.uv + (b.uv - a.uv) * t;
        m.color = a.color + (b.color - a.color) * t;
        out.push_back(m);
      }
    }
    poly.swap(out);
  };
  clipSide(0, lo.x, true);
  clipSide(0, hi.x, false);
  clipSide(1, lo.y, true);
  clipSide(1, hi.y, false);
  return poly;
}

bool Inside(const glm::vec3& p, const RectBox& r) { return r.Contains(glm::vec2(p)); }

}  // namespace

const std::shared_ptr<Material>& UiDrawList::DefaultMaterial() {
  static const std::shared_ptr<Material> material = [] {
    auto m = std::make_shared<Material>(shaders::kUnlit, "UI/Default");
    m->MakeTransparent();
    m->SetRenderQueue(render_queue::kOverlay);
    m->SetDepthTest(false);
    m->SetDepthWrite(false);
    m->SetCull(CullMode::Off);
    return m;
  }();
  return material;
}

void UiDrawList::Begin(std::string name) {
  name_ = std::move(name);
  batches_.clear();
  used_ = 0;
  hasOpen_ = false;
  open_ = {};
  itemCount_ = 0;
}

void UiDrawList::Flush() {
  if (!hasOpen_) return;
  hasOpen_ = false;
  if (open_.indices.empty()) return;
  if (used_ == meshPool_.size()) meshPool_.push_back(std::make_shared<Mesh>());
  std::shared_ptr<Mesh> mesh = meshPool_[used_++];
  mesh->SetName(name_ + "#" + std::to_string(batches_.size()));
  mesh->Clear();
  mesh->SetVertices(std::move(open_.positions));
  mesh->SetUvs(std::move(open_.uvs));
  mesh->SetColors(std::move(open_.colors));
  mesh->SetIndices(std::move(open_.indices));
  open_ = {};

  // One textured copy of each base material per texture, kept for the process:
  // the set of atlas pages and sprites is small and rebuilding must not allocate.
  using Key = std::tuple<const Material*, const void*, const void*>;
  static std::map<Key, std::shared_ptr<Material>> textured;
  const Key key{openBase_.get(), openTexture_.get(), openTarget_.get()};
  std::shared_ptr<Material>& material = textured[key];
  if (!material) {
    material = openBase_->Clone();
    if (openTexture_) material->SetTexture("_MainTex", openTexture_);
    if (openTarget_) material->Properties().SetTargetTexture("_MainTex", openTarget_);
  }
  UiBatch batch;
  batch.mesh = std::move(mesh);
  batch.material = material;
  batch.texture = openTexture_.get();
  batch.target = openTarget_.get();
  batch.base = openBase_.get();
  batch.clip = openClip_;
  batches_.push_back(std::move(batch));
}

void UiDrawList::Add(const UiGeometry& geometry, const glm::mat4& toRoot, const std::shared_ptr<Material>& material,
                     const RectBox* clip, int clipId) {
  const std::shared_ptr<Material>& base = material ? material : DefaultMaterial();
  for (const UiGeometryPiece& piece : geometry.Pieces()) {
    if (piece.indices.empty()) continue;
    if (itemCount_ == items_.size()) items_.emplace_back();
    Item& item = items_[itemCount_];
    item.base = base;
    item.texture = piece.texture;
    item.target = piece.target;
    item.clip = clipId;
    Open& out = item.geometry;
    out.positions.clear();
    out.uvs.clear();
    out.colors.clear();
    out.indices.clear();
    auto emit = [&](const UiVertex& v) {
      out.positions.push_back(v.position);
      out.uvs.push_back(v.uv);
      out.colors.push_back(v.color);
      return static_cast<uint32_t>(out.positions.size() - 1);
    };
    for (size_t i = 0; i + 2 < piece.indices.size(); i += 3) {
      UiVertex tri[3];
      for (int k = 0; k < 3; ++k) {
        tri[k] = piece.vertices[piece.indices[i + k]];
        tri[k].position = glm::vec3(toRoot * glm::vec4(tri[k].position, 1.0f));
      }
      if (!clip || (Inside(tri[0].position, *clip) && Inside(tri[1].position, *clip) && Inside(tri[2].position, *clip))) {
        for (const UiVertex& v : tri) out.indices.push_back(emit(v));
        continue;
      }
      const std::vector<UiVertex> poly = ClipPolygon({tri[0], tri[1], tri[2]}, *clip);
      if (poly.size() < 3) continue;
      const uint32_t first = emit(poly[0]);
      uint32_t prev = emit(poly[1]);
      for (size_t k = 2; k < poly.size(); ++k) {
        const uint32_t next = emit(poly[k]);
        out.indices.insert(out.indices.end(), {first, prev, next});
        prev = next;
      }
    }
    if (out.indices.empty()) continue;  // clipped away
    item.lo = item.hi = glm::vec2(out.positions.front());
    for (const glm::vec3& p : out.positions) {
      item.lo = glm::min(item.lo, glm::vec2(p));
      item.hi = glm::max(item.hi, glm::vec2(p));
    }
    ++itemCount_;
  }
}

void UiDrawList::Emit(Item& item) {
  if (!hasOpen_ || openBase_ != item.base || openTexture_ != item.texture || openTarget_ != item.target ||
      openClip_ != item.clip) {
    Flush();
    hasOpen_ = true;
    openBase_ = item.base;
    openTexture_ = item.texture;
    openTarget_ = item.target;
    openClip_ = item.clip;
  }
  const uint32_t offset = static_cast<uint32_t>(open_.positions.size());
  const Open& g = item.geometry;
  open_.positions.insert(open_.positions.end(), g.positions.begin(), g.positions.end());
  open_.uvs.insert(open_.uvs.end(), g.uvs.begin(), g.uvs.end());
  open_.colors.insert(open_.colors.end(), g.colors.begin(), g.colors.end());
  for (uint32_t index : g.indices) open_.indices.push_back(offset + index);
}

void UiDrawList::End() {
  // Depth of each piece: above every earlier piece it overlaps, on the same
  // level as one of its own kind (they share a batch and keep their order).
  auto overlaps = [](const Item& a, const Item& b) {
    return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y;
  };
  for (size_t i = 0; i < itemCount_; ++i) {
    Item& item = items_[i];
    item.depth = 0;
    item.kind = i;
    for (size_t j = 0; j < i; ++j) {
      const Item& earlier = items_[j];
      const bool same = item.SameKind(earlier);
      if (same && item.kind == i) item.kind = earlier.kind;
      if (overlaps(item, earlier)) item.depth = std::max(item.depth, earlier.depth + (same ? 0 : 1));
    }
  }
  // Pieces of one depth and different kinds never overlap, so any order among
  // kinds is right; within a kind the order added is kept.
  order_.resize(itemCount_);
  for (size_t i = 0; i < itemCount_; ++i) order_[i] = i;
  std::stable_sort(order_.begin(), order_.end(), [this](size_t a, size_t b) {
    const Item& x = items_[a];
    const Item& y = items_[b];
    if (x.depth != y.depth) return x.depth < y.depth;
    return x.kind < y.kind;
  });
  for (size_t i : order_) Emit(items_[i]);
  Flush();
  // The items keep their buffers for the next rebuild, not their resources.
  for (size_t i = 0; i < itemCount_; ++i) {
    items_[i].base.reset();
    items_[i].texture.reset();
    items_[i].target.reset();
  }
}

size_t UiDrawList::VertexCount() const {
  size_t n = 0;
  for (const UiBatch& b : batches_) n += b.mesh->Vertices().size();
  return n;
}

}  // namespace eng
