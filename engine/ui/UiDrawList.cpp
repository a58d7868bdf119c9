/*
 * Collects UI geometry in root space and merges it into as few meshes as overlap order allows. A
 * rebuild runs Begin, any number of Add calls, then End. Add clips each piece and records it as an
 * item; End gives the items depths, sorts them and passes them to Emit, which appends to one open
 * batch and calls Flush whenever the texture, target, material or clip changes. Item buffers and
 * meshes are pooled across rebuilds, so the lists are rewound rather than freed.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>

#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {

// Sutherland-Hodgman against the four sides of rect, in the x-y plane.
std::vector<UiVertex> ClipPolygon(std::vector<UiVertex> poly, const RectBox& rect) {
  const glm::vec2 lo = rect.min, hi = rect.Max();
  // Each call cuts the result of the previous one by a single side. Points exactly on the edge
  // count as inside. A triangle with one corner cut off becomes a quad, and four sides can leave
  // at most seven corners.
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
        // The divisor cannot be zero, since a and b lie on different sides of the edge. With a at
        // 4, b at 16 and the edge at 10, t is 0.5, and texture coordinates and color are blended
        // by the same share.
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

// Three contained corners mean the whole triangle is contained, because a rectangle is convex.
bool Inside(const glm::vec3& p, const RectBox& r) { return r.Contains(glm::vec2(p)); }

}  // namespace

// One instance shared by all lists, so a change to it shows everywhere. Depth is neither tested
// nor written, which leaves draw order to decide what is on top, and culling is off so that
// graphics mirrored by a negative scale still show.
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
  // Rewinds the mesh pool: the next batches refill the meshes handed out by the previous rebuild,
  // so a mesh kept from an old batch changes its content.
  used_ = 0;
  hasOpen_ = false;
  open_.positions.clear();
  open_.uvs.clear();
  open_.colors.clear();
  open_.indices.clear();
  itemCount_ = 0;
}

void UiDrawList::Flush() {
  if (!hasOpen_) return;
  hasOpen_ = false;
  if (open_.indices.empty()) return;
  if (used_ == meshPool_.size()) meshPool_.push_back(std::make_shared<Mesh>());
  // Copies the pointer, so the pool still owns the mesh after it is moved into the batch below.
  std::shared_ptr<Mesh> mesh = meshPool_[used_++];
  mesh->SetName(name_ + "#" + std::to_string(batches_.size()));
  mesh->Clear();
  // Copies: the open buffers keep their room for the next batch and rebuild.
  mesh->SetVertices(open_.positions);
  mesh->SetUvs(open_.uvs);
  mesh->SetColors(open_.colors);
  mesh->SetIndices(open_.indices);
  open_.positions.clear();
  open_.uvs.clear();
  open_.colors.clear();
  open_.indices.clear();

  // One textured copy of each base material per texture, kept for the process:
  // the set of atlas pages and sprites is small and rebuilding must not allocate.
  using Key = std::tuple<const Material*, const void*, const void*>;
  static std::map<Key, std::shared_ptr<Material>> textured;
  // The clip is not part of the key, so batches that differ only in clip share one material.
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
                     const RectBox* clip, int clipId, bool kept) {
  const std::shared_ptr<Material>& base = material ? material : DefaultMaterial();
  for (const UiGeometryPiece& piece : geometry.Pieces()) {
    if (piece.indices.empty()) continue;
    // The piece's box in root space: most pieces lie wholly inside or outside
    // their clip and skip the per-triangle work.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    // All four corners are needed because toRoot may rotate. Turned by 45 degrees, a unit square's
    // lo and hi corners both land on x = 0, while the other two reach about -0.71 and 0.71.
    for (const glm::vec2& c : {piece.lo, glm::vec2(piece.lo.x, piece.hi.y), piece.hi, glm::vec2(piece.hi.x, piece.lo.y)}) {
      const glm::vec2 p(toRoot * glm::vec4(c, 0.0f, 1.0f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    const bool outside = clip && (hi.x < clip->min.x || hi.y < clip->min.y || lo.x > clip->Max().x ||
                                  lo.y > clip->Max().y);
    if (outside) continue;
    const bool inside = !clip || (clip->Contains(lo) && clip->Contains(hi));
    // Slots are reused by position, so every field that Emit or End reads must be set again here
    // or below.
    if (itemCount_ == items_.size()) items_.emplace_back();
    Item& item = items_[itemCount_];
    item.base = base;
    item.texture = piece.texture;
    item.target = piece.target;
    item.clip = clipId;
    item.source = nullptr;
    item.lo = lo;
    item.hi = hi;
    Open& out = item.geometry;
    out.positions.clear();
    out.uvs.clear();
    out.colors.clear();
    out.indices.clear();
    // Only the piece's address is stored, so the geometry must neither move nor change before End.
    // Pieces that need clipping are built at once, even when kept is set.
    if (inside && kept) {
      item.source = &piece;
      item.toRoot = toRoot;
      ++itemCount_;
      continue;
    }
    auto emit = [&](const UiVertex& v) {
      out.positions.push_back(v.position);
      out.uvs.push_back(v.uv);
      out.colors.push_back(v.color);
      return static_cast<uint32_t>(out.positions.size() - 1);
    };
    // Leftover indices that do not form a full triangle are ignored: 7 indices give two triangles.
    for (size_t i = 0; i + 2 < piece.indices.size(); i += 3) {
      UiVertex tri[3];
      for (int k = 0; k < 3; ++k) {
        tri[k] = piece.vertices[piece.indices[i + k]];
        tri[k].position = glm::vec3(toRoot * glm::vec4(tri[k].position, 1.0f));
      }
      if (inside || (Inside(tri[0].position, *clip) && Inside(tri[1].position, *clip) &&
                     Inside(tri[2].position, *clip))) {
        // Corners are not shared between triangles here, so a quad of 4 vertices and 6 indices
        // grows to 6 vertices; the kept path preserves the sharing.
        for (const UiVertex& v : tri) out.indices.push_back(emit(v));
        continue;
      }
      const std::vector<UiVertex> poly = ClipPolygon({tri[0], tri[1], tri[2]}, *clip);
      if (poly.size() < 3) continue;
      // Splits the convex polygon into a fan around its first corner: five corners give (0,1,2),
      // (0,2,3) and (0,3,4).
      const uint32_t first = emit(poly[0]);
      uint32_t prev = emit(poly[1]);
      for (size_t k = 2; k < poly.size(); ++k) {
        const uint32_t next = emit(poly[k]);
        out.indices.insert(out.indices.end(), {first, prev, next});
        prev = next;
      }
    }
    // itemCount_ has not advanced, so the next piece takes over this slot.
    if (out.indices.empty()) continue;  // clipped away
    // The box shrinks to what is left after clipping; otherwise hidden parts would count as
    // overlap and cost extra batches.
    item.lo = item.hi = glm::vec2(out.positions.front());
    for (const glm::vec3& p : out.positions) {
      item.lo = glm::min(item.lo, glm::vec2(p));
      item.hi = glm::max(item.hi, glm::vec2(p));
    }
    ++itemCount_;
  }
}

void UiDrawList::Emit(Item& item) {
  // Tests the same fields as SameKind, so neighbours in the sorted order join one batch even when
  // their depths differ.
  if (!hasOpen_ || openBase_ != item.base || openTexture_ != item.texture || openTarget_ != item.target ||
      openClip_ != item.clip) {
    Flush();
    hasOpen_ = true;
    openBase_ = item.base;
    openTexture_ = item.texture;
    openTarget_ = item.target;
    openClip_ = item.clip;
  }
  // Piece indices start at 0 and must be shifted behind the vertices already in the batch: with 4
  // present, 0, 1, 2 become 4, 5, 6.
  const uint32_t offset = static_cast<uint32_t>(open_.positions.size());
  if (const UiGeometryPiece* piece = item.source) {
    const size_t count = piece->vertices.size();
    open_.positions.resize(offset + count);
    open_.uvs.resize(offset + count);
    open_.colors.resize(offset + count);
    for (size_t v = 0; v < count; ++v) {
      const UiVertex& src = piece->vertices[v];
      open_.positions[offset + v] = glm::vec3(item.toRoot * glm::vec4(src.position, 1.0f));
      open_.uvs[offset + v] = src.uv;
      open_.colors[offset + v] = src.color;
    }
    const size_t at = open_.indices.size();
    open_.indices.resize(at + piece->indices.size());
    uint32_t* dst = open_.indices.data() + at;
    for (uint32_t index : piece->indices) *dst++ = offset + index;
    return;
  }
  const Open& g = item.geometry;
  open_.positions.insert(open_.positions.end(), g.positions.begin(), g.positions.end());
  open_.uvs.insert(open_.uvs.end(), g.uvs.begin(), g.uvs.end());
  open_.colors.insert(open_.colors.end(), g.colors.begin(), g.colors.end());
  const size_t at = open_.indices.size();
  open_.indices.resize(at + g.indices.size());
  uint32_t* dst = open_.indices.data() + at;
  for (uint32_t index : g.indices) *dst++ = offset + index;
}

void UiDrawList::End() {
  // Depth of each piece: above every earlier piece it overlaps, on the same
  // level as one of its own kind (they share a batch and keep their order).
  // Earlier pieces are found through a coarse grid over the pieces' extent.
  if (itemCount_ == 0) return;
  // Strict comparisons: boxes that merely touch, such as adjacent rows, do not overlap and can
  // share a depth.
  auto overlaps = [](const Item& a, const Item& b) {
    return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y;
  };
  glm::vec2 lo = items_[0].lo, hi = items_[0].hi;
  for (size_t i = 1; i < itemCount_; ++i) {
    lo = glm::min(lo, items_[i].lo);
    hi = glm::max(hi, items_[i].hi);
  }
  constexpr int kCells = 16;
  // The lower bound avoids dividing by zero when all pieces lie on one line or point.
  const glm::vec2 cell = glm::max((hi - lo) / static_cast<float>(kCells), glm::vec2(1e-3f));
  auto cellOf = [&](const glm::vec2& p) {
    // The far edge needs the clamp: over an extent of 160 a cell is 10 wide, and a point at 160
    // gives 16, which becomes 15.
    return glm::clamp(glm::ivec2((p - lo) / cell), glm::ivec2(0), glm::ivec2(kCells - 1));
  };
  for (auto& bucket : grid_) bucket.clear();
  grid_.resize(kCells * kCells);
  // seen_[j] holds the last item compared with j, so a pair sharing several cells is tested once.
  // SIZE_MAX stands for not compared yet.
  seen_.assign(itemCount_, SIZE_MAX);
  kinds_.clear();
  for (size_t i = 0; i < itemCount_; ++i) {
    Item& item = items_[i];
    item.depth = 0;
    item.kind = i;
    for (size_t k : kinds_) {
      if (items_[k].SameKind(item)) {
        item.kind = k;
        break;
      }
    }
    if (item.kind == i) kinds_.push_back(i);
    const glm::ivec2 a = cellOf(item.lo), b = cellOf(item.hi);
    for (int y = a.y; y <= b.y; ++y) {
      for (int x = a.x; x <= b.x; ++x) {
        auto& bucket = grid_[y * kCells + x];
        for (size_t j : bucket) {
          if (seen_[j] == i) continue;
          seen_[j] = i;
          const Item& earlier = items_[j];
          if (!overlaps(item, earlier)) continue;
          // Two separate rows added as panel, label, panel, label get depths 0, 1, 0, 1. Sorting
          // yields items 0, 2, 1, 3, so both panels form one batch and both labels another.
          item.depth = std::max(item.depth, earlier.depth + (earlier.kind == item.kind ? 0 : 1));
        }
        // Added after the scan, so an item never meets itself, and buckets hold only items added
        // earlier.
        bucket.push_back(i);
      }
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
  // Emit flushes only when the kind changes, so the last batch has to be closed here.
  Flush();
  // The items keep their buffers for the next rebuild, not their resources.
  for (size_t i = 0; i < itemCount_; ++i) {
    items_[i].base.reset();
    items_[i].texture.reset();
    items_[i].target.reset();
    items_[i].source = nullptr;
  }
}

// Counts what the finished batches hold, so it is 0 between Begin and End.
size_t UiDrawList::VertexCount() const {
  size_t n = 0;
  for (const UiBatch& b : batches_) n += b.mesh->Vertices().size();
  return n;
}

}  // namespace eng
