/*
 * Turns a small JSON record into a built-in mesh. Keys are tried in the order box, quad, cylinder,
 * bead, pegTile, and the first one present decides: a bad value under it fails the read, even if a
 * later key would be good.
 */
#include "engine/render/MeshRecord.h"

#include <cmath>

#include "engine/render/MeshFactory.h"

namespace eng {

namespace {

// n positive finite numbers from an array of exactly n.
bool Sizes(const json::Json& j, float* out, int n) {
  // The length must match exactly, so [1, 2] fails for n = 3. Signs are left to the caller, and
  // out may be partly written on failure.
  if (!j.is_array() || static_cast<int>(j.size()) != n) return false;
  for (int i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
    // Checked after narrowing, since a number that is finite as a double can be too large for a
    // float.
    if (!std::isfinite(out[i])) return false;
  }
  return true;
}

std::shared_ptr<const Mesh> Fail(std::string* error, const std::string& why) {
  if (error) *error = "mesh: " + why;
  return nullptr;
}

}  // namespace

std::shared_ptr<const Mesh> ReadMeshRecord(const json::Json& record, std::string* error) {
  if (!record.is_object()) return Fail(error, "not a JSON object");
  float v[3] = {0, 0, 0};
  if (auto it = record.find("box"); it != record.end()) {
    if (!Sizes(*it, v, 3) || v[0] <= 0 || v[1] <= 0 || v[2] <= 0) return Fail(error, "\"box\" is not [x, y, z] > 0");
    return MeshFactory::Box({v[0], v[1], v[2]});
  }
  if (auto it = record.find("quad"); it != record.end()) {
    if (!Sizes(*it, v, 2) || v[0] <= 0 || v[1] <= 0) return Fail(error, "\"quad\" is not [width, height] > 0");
    return MeshFactory::Quad(v[0], v[1]);
  }
  if (auto it = record.find("cylinder"); it != record.end()) {
    // The ends may be negative but must differ in order: [0.5, -1, 1] passes, [0.5, 1, 1] has no
    // height and fails.
    if (!Sizes(*it, v, 3) || v[0] <= 0 || v[2] <= v[1]) return Fail(error, "\"cylinder\" is not [radius, z0, z1]");
    return MeshFactory::Cylinder(v[0], v[1], v[2]);
  }
  if (auto it = record.find("bead"); it != record.end()) {
    const std::string model = it->is_string() ? it->get<std::string>() : "";
    BeadModel kind = BeadModel::Loose;
    if (model == "loose") kind = BeadModel::Loose;
    else if (model == "fused") kind = BeadModel::Fused;
    else if (model == "fusedCircle") kind = BeadModel::FusedCircle;
    else return Fail(error, "\"bead\" is not loose, fused or fusedCircle");
    int level = 0;
    // Optional, 0 when left out; only its type is checked here, not its range.
    if (auto l = record.find("level"); l != record.end()) {
      if (!l->is_number_integer()) return Fail(error, "\"level\" is not a whole number");
      level = l->get<int>();
    }
    return MeshFactory::SharedBead(kind, level);
  }
  if (record.contains("pegTile")) return MeshFactory::SharedPegTile();
  return Fail(error, "names no box, quad, cylinder, bead or pegTile");
}

}  // namespace eng
