/*
 * Builds the spinners, tool holders and look centre under one root and hands that root to the
 * model display to show. A tool copy goes under a holder, whose parent is the spinner that its
 * tween turns. The refs may outlive their objects, so each use checks for null.
 */
#include "ui/shop/ShopDisplaySpinners.h"

#include "engine/tween/TweenEngine.h"

ShopDisplaySpinners::ShopDisplaySpinners(eng::ModelDisplay& display) {
  auto* root = eng::SceneObject::Create("ShopDisplaySpinners");
  auto spinnerWith = [root](const char* spinnerName, const char* rootName) {
    auto* spinner = eng::SceneObject::Create(spinnerName, root);
    return eng::SceneObject::Create(rootName, spinner);
  };
  // The tools stand about three units tall: scaled so they fill the camera's view at its distance.
  tweezerRoot_ = spinnerWith("TweezerSpinner", "TweezerObjRoot");
  tweezerRoot_->GetTransform().SetLocalScale(glm::vec3(kTweezerScale));
  flatironRoot_ = spinnerWith("FlatironSpinner", "FlatironObjRoot");
  flatironRoot_->GetTransform().SetLocalScale(glm::vec3(kFlatironScale));
  auto* centre = eng::SceneObject::Create("LookCenter", root);
  centre->GetTransform().SetLocalPosition({0.0f, kLookHeight, 0.0f});
  lookCenter_ = centre;
  display.Show(root);
  root_ = root;
}

// The holder is only the way to the spinner: the tween's target is its parent's transform. The
// destructor runs this before it destroys the root.
void ShopDisplaySpinners::StopSpinning() {
  for (eng::SceneObject* holder : {tweezerRoot_.Get(), flatironRoot_.Get()}) {
    if (holder && holder->Parent()) eng::TweenEngine::Get().KillTarget(&holder->Parent()->GetTransform());
  }
}

ShopDisplaySpinners::~ShopDisplaySpinners() {
  StopSpinning();
  if (auto* root = root_.Get()) eng::Destroy(root, -1);
}
