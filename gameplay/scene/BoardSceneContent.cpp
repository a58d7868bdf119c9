/*
 * Assembles the whole board scene from generated meshes and plain coloured materials, with no
 * asset loaded. Build creates the object tree under one root, then adds the SceneProxy and hands
 * it the objects it works with, along with MakeTemplate as its source of further objects. Helpers
 * at the top pair a mesh with a material of its own, so recolouring one object leaves the others
 * alone. The order in which children are created matters, because bases and their parts are known
 * by child index.
 */
#include "gameplay/scene/BoardSceneContent.h"

#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/scene/CurlEf.h"
#include "gameplay/scene/PlanarShadow.h"
#include "gameplay/scene/SceneProxy.h"

namespace {

// Pegboard and paper meshes are laid out so that the scales the scene gives
// them per picture (cells x 0.7 across, 7 through) come out one unit per cell.
constexpr float kCellToMesh = 1.0f / 0.7f;

// Returns a new material on each call, even for a repeated name, so a caller may change colour or
// culling without affecting another object.
std::shared_ptr<eng::Material> Lit(const std::string& name, const glm::vec4& color) {
  auto m = std::make_shared<eng::Material>(eng::shaders::kLit, name);
  m->SetColor(color);
  m->SetFloat("_Glossiness", 0.1f);
  return m;
}

// A box whose top face lies at top (mesh space).
std::shared_ptr<eng::Mesh> BoxTopAt(const glm::vec3& size, float top) {
  // The box is centred on its origin, so it is moved by top minus half its height. With height 0.3
  // and top -0.55 the centre goes to -0.7 and the box spans -0.85 to -0.55.
  auto box = eng::MeshFactory::Box(size);
  return eng::Mesh::Combine({{box, glm::translate(glm::mat4(1.0f), glm::vec3(0, top - size.y * 0.5f, 0)), -1}},
                            true, "Box");
}

// Returns the renderer so that Build can hand the floor, its bottom and the plane to the proxy;
// other callers ignore it.
eng::MeshRenderer* Renderer(eng::SceneObject* obj, std::shared_ptr<const eng::Mesh> mesh,
                            std::shared_ptr<eng::Material> material) {
  auto* r = obj->AddComponent<eng::MeshRenderer>();
  r->SetMesh(std::move(mesh));
  r->SetMaterial(std::move(material));
  return r;
}

// Makes one set of three boxes with heights 1, 2 and 3, coloured a, b, a. The spots are the same
// for each set, so sets overlap if more than one is shown.
eng::SceneObject* Decorations(const char* name, eng::SceneObject* parent, const glm::vec4& a, const glm::vec4& b) {
  auto* set = eng::SceneObject::Create(name, parent);
  const glm::vec3 spots[] = {{-14, 0.6f, 4}, {-12, 0.4f, 16}, {150, 0.6f, 40}};
  int i = 0;
  for (const auto& at : spots) {
    auto* o = eng::SceneObject::Create("Decoration", set);
    o->GetTransform().SetPosition(at);
    Renderer(o, eng::MeshFactory::Box({2.0f, 1.0f + i, 2.0f}), Lit(name, i % 2 ? b : a));
    ++i;
  }
  return set;
}

// Theme colours of the built-in materials.
const std::map<std::string, glm::vec4>& ThemeColors() {
  // Built once, on first use. Keys are compared as exact strings, so a path that differs in case
  // or folder is not found.
  static const std::map<std::string, glm::vec4> colors = {
      {"Main/Material/BeadFloor.mat", {0.93f, 0.92f, 0.96f, 1}},  {"Main/Material/PlaneBlue.mat", {0.55f, 0.7f, 0.9f, 1}},
      {"Main/Material/BeadsPurple.mat", {0.55f, 0.45f, 0.75f, 1}}, {"Main/Material/BeadWood.mat", {0.86f, 0.74f, 0.56f, 1}},
      {"Main/Material/wood.mat", {0.6f, 0.42f, 0.26f, 1}},         {"Main/Material/BoardWood.mat", {0.45f, 0.3f, 0.18f, 1}},
      {"Main/Material/BeadOcean.mat", {0.8f, 0.92f, 0.95f, 1}},    {"Main/Material/ocean.mat", {0.25f, 0.55f, 0.75f, 1}},
      {"Main/Material/BoardSand.mat", {0.9f, 0.82f, 0.6f, 1}},     {"Main/Material/BeadPink.mat", {0.98f, 0.88f, 0.92f, 1}},
      {"Main/Material/pink.mat", {0.95f, 0.65f, 0.75f, 1}},        {"Main/Material/BoardPink.mat", {0.85f, 0.5f, 0.62f, 1}},
  };
  return colors;
}

// Builds Paper, then Sheet below it, then Quad and Curl side by side, so whatever is applied to
// Sheet's group covers both the flat page and the curl.
eng::SceneObject* MakePaper(eng::SceneObject* parent) {
  auto* paper = eng::SceneObject::Create("Paper", parent);
  paper->GetTransform().SetLocalPosition({0, 1.3f, 0});
  // The quad is made upright in x and y; a quarter turn about x lays it flat over the board.
  paper->GetTransform().SetLocalEulerAngles({90, 0, 0});
  auto* sheet = eng::SceneObject::Create("Sheet", paper);  // the group whose alpha the scene sets
  auto* quad = eng::SceneObject::Create("Quad", sheet);
  auto paperMaterial = Lit("Paper", {0.97f, 0.96f, 0.9f, 1});
  // Without culling the page can be seen from both faces, whichever way the turn above leaves it
  // pointing.
  paperMaterial->SetCull(eng::CullMode::Off);
  Renderer(quad, eng::MeshFactory::Quad(kCellToMesh, kCellToMesh), paperMaterial);
  auto* curlObj = eng::SceneObject::Create("Curl", sheet);
  auto* curl = curlObj->AddComponent<CurlEf>();
  curl->_Front = eng::SceneObject::Create("Front", curlObj);
  curl->_Mask = eng::SceneObject::Create("Mask", curlObj);
  curl->_GradOutter = eng::SceneObject::Create("GradOutter", curlObj);
  // Must stay equal to the size of the quad above, or the curling page and the flat one would
  // differ in size.
  curl->frontSize = glm::vec2(kCellToMesh, kCellToMesh);
  return paper;
}

eng::SceneObject* MakeFinishCapture(eng::SceneObject* parent) {
  auto* obj = eng::SceneObject::Create("FinishCapture", parent);
  auto material = std::make_shared<eng::Material>(eng::shaders::kUnlit, "FinishCapture");
  // The bead mesh comes from the factory's shared store, while the material is new for each copy
  // and can be changed freely.
  Renderer(obj, eng::MeshFactory::SharedBead(eng::BeadModel::Fused, 1), material);
  return obj;
}

}  // namespace

// Each call with a known path gives a separate material; callers must check for null on other
// paths.
std::shared_ptr<eng::Material> BoardSceneContent::ThemeMaterial(const std::string& path) {
  auto it = ThemeColors().find(path);
  return it == ThemeColors().end() ? nullptr : Lit(path, it->second);
}

// The new object is attached to parent. An unknown path creates nothing and returns null.
eng::SceneObject* BoardSceneContent::MakeTemplate(const std::string& path, eng::SceneObject* parent) {
  if (path == SceneProxy::kPaperTemplate) return MakePaper(parent);
  if (path == SceneProxy::kFinishCaptureTemplate) return MakeFinishCapture(parent);
  return nullptr;
}

// Each child has its own transparent material, so the four can show different textures at once.
// All of them start inactive, and the user of a copy switches on the ones it needs. Keep the order
// of the names, since it fixes the child indices.
eng::SceneObject* BoardSceneContent::MakeHighLight(eng::SceneObject* parent) {
  auto* root = eng::SceneObject::Create("HighLight", parent);
  root->GetTransform().SetEulerAngles({90, 0, 0});  // the board scales x and y: they lie along world x and z
  for (const char* name : {"Hint", "Preview", "Cursor", "Guide"}) {
    auto* child = eng::SceneObject::Create(name, root);
    auto material = std::make_shared<eng::Material>(eng::shaders::kUnlit, std::string("HighLight") + name);
    material->MakeTransparent();
    Renderer(child, eng::MeshFactory::Quad(), material);
    child->SetActive(false);
  }
  return root;
}

SceneProxy* BoardSceneContent::Build() {
  auto* root = eng::SceneObject::Create("Scene");
  // The bitmap base must be created under Floor before the vector base, which makes them children
  // 0 and 1.
  auto* floorRoot = eng::SceneObject::Create("Floor", root);

  // Bitmap base: the pegboard (child 0) and a rim under it (child 1).
  auto* bitmapBase = eng::SceneObject::Create("BitmapBase", floorRoot);
  bitmapBase->AddComponent<PlanarShadow>();
  auto* pegboard = eng::SceneObject::Create("Pegboard", bitmapBase);
  pegboard->GetTransform().SetLocalEulerAngles({90, 0, 0});
  // Mesh z runs down once turned: its top 0.36 below the base (just under the tiles).
  auto pegMesh = eng::Mesh::Combine(
      {{eng::MeshFactory::Box({kCellToMesh, kCellToMesh, 0.02f}),
        glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, (0.36f + 0.07f) / 7.0f)), -1}},
      true, "Pegboard");
  // With a scale of 7 through, the centre lies 0.43 below the base and half the thickness is 0.07,
  // so the board spans 0.36 to 0.5 below it.
  Renderer(pegboard, pegMesh, Lit("Pegboard", {0.96f, 0.96f, 0.98f, 1}));
  auto* rim = eng::SceneObject::Create("Rim", bitmapBase);
  // Unscaled, the rim's top at -0.55 leaves 0.05 of space under the pegboard's lower face at -0.5,
  // so the two faces do not flicker against each other.
  Renderer(rim, BoxTopAt({12.0f, 0.3f, 12.0f}, -0.55f / 1.0f), Lit("Rim", {0.8f, 0.8f, 0.86f, 1}));
  // Both bases start hidden, so neither shows until one is chosen for a picture.
  bitmapBase->SetActive(false);

  // Vector base: a round plate (child 0) and two height markers.
  auto* vectorBase = eng::SceneObject::Create("VectorBase", floorRoot);
  vectorBase->AddComponent<PlanarShadow>();
  auto* plate = eng::SceneObject::Create("Plate", vectorBase);
  auto plateMesh = eng::Mesh::Combine(
      {{eng::MeshFactory::Cylinder(0.9f, 0.0f, 0.02f, 48),
        glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0, -0.026f, 0)), glm::radians(-90.0f), glm::vec3(1, 0, 0)),
        -1}},
      true, "Plate");
  // In the plate's matrix the translation stands left of the rotation, so the mesh is turned first
  // and then lowered by 0.026 along the plate's own y.
  Renderer(plate, plateMesh, Lit("Plate", {0.96f, 0.96f, 0.98f, 1}));
  // The markers are empty objects that draw nothing; they serve only as transforms and must follow
  // the plate to keep child indices 1 and 2.
  eng::SceneObject::Create("MarkerLow", vectorBase);
  eng::SceneObject::Create("MarkerHigh", vectorBase);
  vectorBase->SetActive(false);

  auto* floorObj = eng::SceneObject::Create("floor", root);
  // The three large surfaces have their tops at different heights, 0 for the floor, -0.3 for its
  // bottom and -0.4 for the plane, so no two tops share a depth. The plane is 800 wide against
  // 600, which leaves it visible for 100 units beyond each edge.
  auto* floorRenderer = Renderer(floorObj, BoxTopAt({600, 0.2f, 600}, 0.0f), Lit("floor", {0.93f, 0.92f, 0.96f, 1}));
  auto* bottomObj = eng::SceneObject::Create("floorBottom", root);
  auto* bottomRenderer =
      Renderer(bottomObj, BoxTopAt({600, 0.2f, 600}, -0.3f), Lit("floorBottom", {0.55f, 0.45f, 0.75f, 1}));
  auto* planeObj = eng::SceneObject::Create("Plane", root);
  planeObj->GetTransform().SetPosition({0, -0.4f, 0});
  auto* planeRenderer = Renderer(planeObj, BoxTopAt({800, 0.2f, 800}, 0.0f), Lit("Plane", {0.55f, 0.7f, 0.9f, 1}));

  auto* highLight = MakeHighLight(root);
  highLight->SetActive(false);
  // An empty parent, hidden until ironing needs it; the page itself comes from MakeTemplate.
  auto* paper = eng::SceneObject::Create("IroningPaper", root);
  paper->SetActive(false);
  auto* start = eng::SceneObject::Create("FlatironStartTrans", root);
  start->GetTransform().SetPosition({0, 2.5f, 0});

  auto* captureObj = eng::SceneObject::Create("CaptureCamera", root);
  auto* capture = captureObj->AddComponent<eng::Camera>();
  // Only objects on the capture layer are drawn by this camera, so the rest of the board stays out
  // of a captured picture.
  capture->SetCullingMask(eng::LayerMask::Bit(SceneProxy::kCaptureLayer));
  capture->SetFieldOfView(30.0f);
  capture->SetClearFlags(eng::ClearFlags::DepthOnly);
  capture->SetEnabled(false);  // draws only when a capture asks

  // The proxy is added last, when everything it refers to already exists.
  auto* proxy = root->AddComponent<SceneProxy>();
  proxy->BeadBase = bitmapBase;
  proxy->captureCamera = capture;
  proxy->HighLight = highLight;
  proxy->Plane = planeRenderer;
  proxy->IroningPaper = paper;
  proxy->FlatironStartTrans = start;
  proxy->floorBottom = bottomRenderer;
  proxy->floor = floorRenderer;
  proxy->objectsDefault = Decorations("objectsDefault", root, {0.6f, 0.5f, 0.85f, 1}, {0.95f, 0.8f, 0.4f, 1});
  proxy->objectsWood = Decorations("objectsWood", root, {0.55f, 0.38f, 0.2f, 1}, {0.35f, 0.6f, 0.3f, 1});
  proxy->objectsOcean = Decorations("objectsOcean", root, {0.2f, 0.5f, 0.8f, 1}, {0.95f, 0.85f, 0.6f, 1});
  proxy->objectsPink = Decorations("objectsPink", root, {0.95f, 0.55f, 0.7f, 1}, {1.0f, 0.9f, 0.95f, 1});
  // MakeTemplate is static, so the proxy holds a plain function and depends on no object's
  // lifetime.
  proxy->SetTemplateMaker(&BoardSceneContent::MakeTemplate);
  return proxy;
}
