/*
 * Connects the engine's life cycle to the game's start. OnCreated settles the screen class and the
 * window manager's settings; OnStart, which comes later, can rely on them when it brings up
 * GameManager and opens the loading cycle.
 */
#include "app/launch/GameLauncher.h"

#include "app/analytics/AnalyticsStartup.h"
#include "app/launch/DesignResolution.h"
#include "app/launch/GameManager.h"
#include "core/config/EventsDefine.h"
#include "core/config/Global.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/bus/MessageBus.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenEngine.h"
#include "ui/window/WindowManagerV2.h"

void GameLauncher::OnCreated() {
  Object().KeepAcrossScenes();
  const glm::ivec2 screen = eng::RenderSystem::Get().ScreenSize();
  const DesignResolution design = DesignResolution::ForScreen(screen.x, screen.y);
  // These globals are written before any window is made here, so code that runs from then on can
  // read the screen class.
  Global::IS_IPHONEX = design.tallPhone;
  Global::IS_IPAD = design.tablet;
  if (eng::SceneObject* cameraObject = eng::World::Get().Find("UICamera")) {
    if (auto* camera = cameraObject->GetComponent<eng::Camera>()) WindowManagerV2::SetUICamera(camera);
  }
  WindowManagerV2::SetDesignResolution(design.size);
  WindowManagerV2::GetWindow(WindowManagerV2::NormalWindowDistance, true, 0);
}

void GameLauncher::OnStart() {
  eng::Clock::Get().SetTargetFrameRate(kTargetFrameRate);
  eng::TweenEngine::Get().SetCapacity(kTweenCapacity, kSequenceCapacity);
  // This has to come before the message below: it subscribes the handler that answers
  // ShowAppLoading, and without it no launch screen would appear.
  GameManager::Instance().InitGameManager();
  eng::MessageBus::Get().Send(EventsDefine::ShowAppLoading);
  // The attribution and social sinks, then the logger events.
  AnalyticsStartup::Begin();
}

void GameLauncher::OnPause(bool paused) { eng::MessageBus::Get().Send<bool>(EventsDefine::OnApplicationPause, paused); }

void GameLauncher::OnFocus(bool focused) { eng::MessageBus::Get().Send<bool>(EventsDefine::OnApplicationFocus, focused); }
