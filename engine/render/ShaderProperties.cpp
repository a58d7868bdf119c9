/*
 * Stores shader values in two places: floats and vectors in a vector sorted by id then kind, the
 * rest in name-keyed maps inside an optional Extras. Setters by name intern the text first, then
 * insert in order, and the merge, compare and subset passes rely on that order to walk two lists
 * together. Extras exists only while it holds at least one entry, because emptiness and resource
 * checks look at the pointer alone. Copies duplicate the maps but share the textures and targets
 * they point to.
 */
#include "engine/render/ShaderProperties.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace eng {

PropertyId PropertyIdOf(std::string_view name) {
  // Names are few (the shaders' values); the table lives for the process.
  static auto* ids = new std::unordered_map<std::string, PropertyId>();
  auto it = ids->find(std::string(name));
  if (it != ids->end()) return it->second;
  // Ids count up from 1 in order of first use, so they depend on call order and hold only within
  // one run.
  const auto id = static_cast<PropertyId>(ids->size() + 1);
  ids->emplace(std::string(name), id);
  return id;
}

// A new map added here must also join Empty, the comparison, MergeFrom and AssignUnion, or its
// values get lost or ignored there.
struct ShaderProperties::Extras {
  std::map<std::string, glm::mat4> matrices;
  std::map<std::string, std::vector<float>> floatArrays;
  std::map<std::string, std::vector<glm::vec4>> vectorArrays;
  TextureMap textures;
  TextureArrayMap textureArrays;
  TargetMap targets;

  bool Empty() const {
    return matrices.empty() && floatArrays.empty() && vectorArrays.empty() && textures.empty() &&
           textureArrays.empty() && targets.empty();
  }
  bool operator==(const Extras& o) const {
    return matrices == o.matrices && floatArrays == o.floatArrays && vectorArrays == o.vectorArrays &&
           textures == o.textures && textureArrays == o.textureArrays && targets == o.targets;
  }
};

// Defined here because delete needs the complete Extras type to destroy its maps.
void ShaderProperties::ExtrasDeleter::operator()(Extras* extras) const { delete extras; }

namespace {

template <class M, class T>
T Lookup(const M& map, const std::string& name, const T& fallback) {
  auto it = map.find(name);
  return it == map.end() ? fallback : it->second;
}

template <class M>
auto Pointer(const M& map, const std::string& name) -> const typename M::mapped_type* {
  auto it = map.find(name);
  return it == map.end() ? nullptr : &it->second;
}

// Overwrites entries already present, unlike the map inserts in AssignUnion, which keep them.
template <class M>
void Overlay(M& into, const M& from) {
  for (const auto& [name, value] : from) into[name] = value;
}

}  // namespace

ShaderProperties::ShaderProperties(const ShaderProperties& other)
    : scalars_(other.scalars_), extras_(other.extras_ ? new Extras(*other.extras_) : nullptr) {}

ShaderProperties& ShaderProperties::operator=(const ShaderProperties& other) {
  if (this == &other) return *this;
  scalars_ = other.scalars_;
  extras_.reset(other.extras_ ? new Extras(*other.extras_) : nullptr);
  return *this;
}

ShaderProperties::ShaderProperties(ShaderProperties&& other) noexcept = default;
ShaderProperties& ShaderProperties::operator=(ShaderProperties&& other) noexcept = default;
ShaderProperties::~ShaderProperties() = default;

void ShaderProperties::SetScalar(PropertyId id, bool isVector, const glm::vec4& value) {
  const uint32_t kind = isVector ? 1 : 0;
  // Finds the first entry not below (id, kind). With floats 2 and 5 stored, vector 2 lands between
  // them: a float and a vector of one name are separate entries.
  auto it = std::lower_bound(scalars_.begin(), scalars_.end(), std::make_pair(id, kind),
                             [](const Scalar& s, const std::pair<PropertyId, uint32_t>& key) {
                               return s.id != key.first ? s.id < key.first : s.isVector < key.second;
                             });
  if (it != scalars_.end() && it->id == id && it->isVector == kind) {
    it->value = value;
    return;
  }
  scalars_.insert(it, Scalar{id, kind, value});
}

const ShaderProperties::Scalar* ShaderProperties::FindScalar(PropertyId id, bool isVector) const {
  const uint32_t kind = isVector ? 1 : 0;
  for (const Scalar& s : scalars_) {
    if (s.id == id && s.isVector == kind) return &s;
    // The list is sorted, so once a larger id appears the wanted one cannot follow.
    if (s.id > id) break;
  }
  return nullptr;
}

bool ShaderProperties::FindFloat(PropertyId id, float& out) const {
  const Scalar* s = FindScalar(id, false);
  // On a miss, out keeps what the caller put there; InstanceValues::Of depends on this for its
  // defaults.
  if (s) out = s->value.x;
  return s != nullptr;
}

bool ShaderProperties::FindVector(PropertyId id, glm::vec4& out) const {
  const Scalar* s = FindScalar(id, true);
  if (s) out = s->value;
  return s != nullptr;
}

// Callers must add an entry right after, or call DropExtrasIfEmpty, so that an empty Extras never
// remains.
ShaderProperties::Extras& ShaderProperties::MakeExtras() {
  if (!extras_) extras_.reset(new Extras());
  return *extras_;
}

void ShaderProperties::DropExtrasIfEmpty() {
  if (extras_ && extras_->Empty()) extras_.reset();
}

void ShaderProperties::SetMatrix(const std::string& name, const glm::mat4& value) { MakeExtras().matrices[name] = value; }
void ShaderProperties::SetFloatArray(const std::string& name, std::vector<float> values) {
  MakeExtras().floatArrays[name] = std::move(values);
}
void ShaderProperties::SetVectorArray(const std::string& name, std::vector<glm::vec4> values) {
  MakeExtras().vectorArrays[name] = std::move(values);
}
// A null texture is stored too: the name then counts as set, HasTexture returns true and
// GetTexture returns null.
void ShaderProperties::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
  MakeExtras().textures[name] = std::move(texture);
}
void ShaderProperties::SetTextureArray(const std::string& name, std::shared_ptr<TextureArray> array) {
  MakeExtras().textureArrays[name] = std::move(array);
}
void ShaderProperties::SetTargetTexture(const std::string& name, std::shared_ptr<RenderTarget> target) {
  MakeExtras().targets[name] = std::move(target);
}

bool ShaderProperties::HasMatrix(const std::string& name) const { return extras_ && extras_->matrices.count(name) != 0; }
bool ShaderProperties::HasTexture(const std::string& name) const { return extras_ && extras_->textures.count(name) != 0; }
bool ShaderProperties::HasTextureArray(const std::string& name) const {
  return extras_ && extras_->textureArrays.count(name) != 0;
}

float ShaderProperties::GetFloat(const std::string& name, float fallback) const {
  const Scalar* s = FindScalar(PropertyIdOf(name), false);
  return s ? s->value.x : fallback;
}

int ShaderProperties::GetInt(const std::string& name, int fallback) const {
  const Scalar* s = FindScalar(PropertyIdOf(name), false);
  // Ints are stored as floats, so this rounds to the nearest rather than truncating: 2.9999 gives
  // 3, and 2.5 also gives 3.
  return s ? static_cast<int>(std::lround(s->value.x)) : fallback;
}

glm::vec4 ShaderProperties::GetVector(const std::string& name, const glm::vec4& fallback) const {
  const Scalar* s = FindScalar(PropertyIdOf(name), true);
  return s ? s->value : fallback;
}

glm::mat4 ShaderProperties::GetMatrix(const std::string& name, const glm::mat4& fallback) const {
  return extras_ ? Lookup(extras_->matrices, name, fallback) : fallback;
}

// The pointer leads into the map itself: it is valid until this set is cleared, assigned or
// destroyed, and setting the same name again changes what it shows.
const std::vector<float>* ShaderProperties::GetFloatArray(const std::string& name) const {
  return extras_ ? Pointer(extras_->floatArrays, name) : nullptr;
}

const std::vector<glm::vec4>* ShaderProperties::GetVectorArray(const std::string& name) const {
  return extras_ ? Pointer(extras_->vectorArrays, name) : nullptr;
}

std::shared_ptr<Texture> ShaderProperties::GetTexture(const std::string& name) const {
  return extras_ ? Lookup(extras_->textures, name, std::shared_ptr<Texture>()) : nullptr;
}

std::shared_ptr<TextureArray> ShaderProperties::GetTextureArray(const std::string& name) const {
  return extras_ ? Lookup(extras_->textureArrays, name, std::shared_ptr<TextureArray>()) : nullptr;
}

std::shared_ptr<RenderTarget> ShaderProperties::GetTargetTexture(const std::string& name) const {
  return extras_ ? Lookup(extras_->targets, name, std::shared_ptr<RenderTarget>()) : nullptr;
}

// Without Extras a shared empty map is returned, so callers can iterate without a null check.
const ShaderProperties::TextureMap& ShaderProperties::Textures() const {
  static const TextureMap none;
  return extras_ ? extras_->textures : none;
}

const ShaderProperties::TextureArrayMap& ShaderProperties::TextureArrays() const {
  static const TextureArrayMap none;
  return extras_ ? extras_->textureArrays : none;
}

const ShaderProperties::TargetMap& ShaderProperties::TargetTextures() const {
  static const TargetMap none;
  return extras_ ? extras_->targets : none;
}

void ShaderProperties::Clear() {
  // The vector keeps its capacity, so refilling a cleared block with as many scalars need not
  // allocate.
  scalars_.clear();
  extras_.reset();
}

void ShaderProperties::MergeFrom(const ShaderProperties& other) {
  if (&other == this) return;
  // SetScalar replaces a match or inserts in order, so the list stays sorted whatever it held
  // before.
  for (const Scalar& s : other.scalars_) SetScalar(s.id, s.isVector != 0, s.value);
  if (!other.extras_) return;
  Extras& mine = MakeExtras();
  Overlay(mine.matrices, other.extras_->matrices);
  Overlay(mine.floatArrays, other.extras_->floatArrays);
  Overlay(mine.vectorArrays, other.extras_->vectorArrays);
  Overlay(mine.textures, other.extras_->textures);
  Overlay(mine.textureArrays, other.extras_->textureArrays);
  Overlay(mine.targets, other.extras_->targets);
  DropExtrasIfEmpty();
}

void ShaderProperties::AssignUnion(const ShaderProperties& first, const ShaderProperties& second) {
  if (&first == this || &second == this) {
    // The code below overwrites this object's list and frees its Extras while still reading both
    // sources, so an aliased source is read from a copy. The nested call sees no alias and goes
    // straight to the merge.
    const ShaderProperties copy(*this);
    AssignUnion(&first == this ? copy : first, &second == this ? copy : second);
    return;
  }
  // Both lists are sorted by id, then kind: a merge, first winning a tie.
  auto before = [](const Scalar& x, const Scalar& y) {
    return x.id != y.id ? x.id < y.id : x.isVector < y.isVector;
  };
  const std::vector<Scalar>& a = first.scalars_;
  const std::vector<Scalar>& b = second.scalars_;
  // Merged in a scratch list, then copied at its exact size: a board keeps
  // one such list per renderer.
  static thread_local std::vector<Scalar> merged;
  merged.clear();
  for (size_t i = 0, j = 0; i < a.size() || j < b.size();) {
    // With ids 1 and 4 in a, and 2 and 4 in b, all floats, this yields 1, 2, 4, the 4 coming from
    // a while b's is skipped.
    if (j == b.size() || (i < a.size() && before(a[i], b[j]))) {
      merged.push_back(a[i++]);
    } else if (i == a.size() || before(b[j], a[i])) {
      merged.push_back(b[j++]);
    } else {
      merged.push_back(a[i++]);
      ++j;
    }
  }
  scalars_.assign(merged.begin(), merged.end());
  // Starts from a copy of first's maps, or from none, which also drops whatever this object held
  // before.
  extras_.reset(first.extras_ ? new Extras(*first.extras_) : nullptr);
  if (!second.extras_) return;
  Extras& mine = MakeExtras();
  // map::insert keeps what is there.
  mine.matrices.insert(second.extras_->matrices.begin(), second.extras_->matrices.end());
  mine.floatArrays.insert(second.extras_->floatArrays.begin(), second.extras_->floatArrays.end());
  mine.vectorArrays.insert(second.extras_->vectorArrays.begin(), second.extras_->vectorArrays.end());
  mine.textures.insert(second.extras_->textures.begin(), second.extras_->textures.end());
  mine.textureArrays.insert(second.extras_->textureArrays.begin(), second.extras_->textureArrays.end());
  mine.targets.insert(second.extras_->targets.begin(), second.extras_->targets.end());
  DropExtrasIfEmpty();
}

bool ShaderProperties::SameValues(const ShaderProperties& other) const {
  if (scalars_.size() != other.scalars_.size()) return false;
  // Sorted order puts equal sets in the same positions, so comparing index by index is enough.
  // Values must match exactly, with no tolerance.
  for (size_t i = 0; i < scalars_.size(); ++i) {
    const Scalar& a = scalars_[i];
    const Scalar& b = other.scalars_[i];
    if (a.id != b.id || a.isVector != b.isVector || a.value != b.value) return false;
  }
  // Extras is never kept empty, so when just one side has it the sets differ.
  if (!extras_ || !other.extras_) return !extras_ && !other.extras_;
  return *extras_ == *other.extras_;
}

bool ShaderProperties::SetsEveryScalarOf(const ShaderProperties& other) const {
  if (other.extras_) return false;
  // Both sorted by id, then kind: one pass.
  size_t i = 0;
  for (const Scalar& want : other.scalars_) {
    // The index never moves back, since wanted keys only grow. Holding floats 1, 3, 5 and asked
    // for 3 and 4, it stops at 3, then at 5, and 5 is not 4, so the answer is false.
    while (i < scalars_.size() && (scalars_[i].id != want.id ? scalars_[i].id < want.id
                                                             : scalars_[i].isVector < want.isVector)) {
      ++i;
    }
    if (i == scalars_.size() || scalars_[i].id != want.id || scalars_[i].isVector != want.isVector) return false;
  }
  return true;
}

}  // namespace eng
