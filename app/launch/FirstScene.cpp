/*
 * Sets up what the launch needs before any content pack is open: component names, the kit's
 * shapes, the canvas and the launcher. GameManager later finds the canvas by its name and puts the
 * launch screen under it, so name and lifetime matter beyond this code.
 */
#include "app/launch/FirstScene.h"

#include "app/launch/DesignResolution.h"
#include "app/launch/GameLauncher.h"
#include "app/launch/GameManager.h"
#include "app/launch/Splash.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/PointerRaycaster.h"
#include "engine/ui/UiKit.h"
#include "engine/ui/UiRect.h"
#include "ui/window/WindowManagerV2.h"

void FirstScene::RegisterComponents() {
  eng::ComponentRegistry::Register<Splash>("Splash");
  eng::ComponentRegistry::Register<GameLauncher>(kLauncherName);
}

void FirstScene::Load() {
  RegisterComponents();
  // The launch screen is drawn from the kit's shapes before any bundle is open.
  eng::kit::Register();
  auto* canvasObject = eng::SceneObject::Create(GameManager::kCanvasName);
  canvasObject->KeepAcrossScenes();
  canvasObject->SetLayer(WindowManagerV2::kUiLayer);
  canvasObject->AddComponent<eng::UiRect>();
  auto* canvas = canvasObject->AddComponent<eng::Canvas>();
  canvas->SetSpace(eng::CanvasSpace::Overlay);
  canvas->SetSortingOrder(kCanvasSortingOrder);
  auto* scaler = canvasObject->AddComponent<eng::CanvasScaler>();
  const glm::ivec2 screen = eng::RenderSystem::Get().ScreenSize();
  // GameLauncher asks the same function for the windows' design resolution, so the canvas and the
  // windows agree.
  scaler->SetReferenceResolution(DesignResolution::ForScreen(screen.x, screen.y).size);
  scaler->SetMatchWidthOrHeight(0.0f);
  canvasObject->AddComponent<eng::PointerRaycaster>();

  // Made last, because the launcher's start leads to the launch screen, which looks for the
  // canvas.
  eng::SceneObject::Create(kLauncherName)->AddComponent<GameLauncher>();
}
