/*
 * Builds a small object tree away from the main scene: a root, a spinner with a scaled holder for
 * each tool, a look centre, and a camera that clears to transparent and draws into its own render
 * target. Callers hang copies under the holders and show the target. The tree lives until the
 * destructor.
 */
#include "ui/shop/ShopDisplayRig.h"

#include "engine/render/Layers.h"
#include "engine/tween/TweenEngine.h"

namespace {
int g_rigs = 0;
}  // namespace

ShopDisplayRig::ShopDisplayRig() {
  // The counter only rises, so x runs from 1000 in steps of 100 to 2500 for slot 15, and slot 16
  // starts at 1000 again.
  const int slot = g_rigs++;
  auto* root = eng::SceneObject::Create("ShopDisplayRig");
  root->GetTransform().SetPosition({1000.0f + 100.0f * (slot % 16), -1000.0f, 0.0f});
  root_ = root;
  auto spinnerWith = [root](const char* spinnerName, const char* rootName) {
    auto* spinner = eng::SceneObject::Create(spinnerName, root);
    auto* holder = eng::SceneObject::Create(rootName, spinner);
    return holder;
  };
  // The tools stand about three units tall: scaled so they fill the camera's view at its distance.
  tweezerRoot_ = spinnerWith("TweezerSpinner", "TweezerObjRoot");
  tweezerRoot_->GetTransform().SetLocalScale(glm::vec3(kTweezerScale));
  flatironRoot_ = spinnerWith("FlatironSpinner", "FlatironObjRoot");
  flatironRoot_->GetTransform().SetLocalScale(glm::vec3(kFlatironScale));
  auto* centre = eng::SceneObject::Create("LookCenter", root);
  centre->GetTransform().SetLocalPosition({0.0f, kLookHeight, 0.0f});
  lookCenter_ = centre;
  auto* camObj = eng::SceneObject::Create("DisplayCamera", root);
  auto* camera = camObj->AddComponent<eng::Camera>();
  camera->SetCullingMask(eng::LayerMask::Bit(kDisplayLayer));
  camera->SetClearFlags(eng::ClearFlags::SolidColor);
  camera->SetBackgroundColor({0, 0, 0, 0});
  camera->SetFieldOfView(40.0f);
  // Drawn before the interface, which shows its picture.
  camera->SetDepth(-50.0f);
  target_ = eng::RenderTarget::Create(kTargetWidth, kTargetHeight, 24, "ShopDisplay");
  camera->SetTarget(target_);
  camera_ = camera;
}

void ShopDisplayRig::StopSpinning() {
  for (eng::SceneObject* holder : {tweezerRoot_.Get(), flatironRoot_.Get()}) {
    if (holder && holder->Parent()) eng::TweenEngine::Get().KillTarget(&holder->Parent()->GetTransform());
  }
}

ShopDisplayRig::~ShopDisplayRig() {
  // The tweens aim at the spinners' transforms, so they are killed while those transforms still
  // exist.
  StopSpinning();
  if (auto* root = root_.Get()) eng::Destroy(root, -1);
}
