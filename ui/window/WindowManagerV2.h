#pragma once
// Every screen and dialog is a view: a template "Main/Prefab/View/" + name whose
// root carries a WindowViewController. The window manager shows views by name
// on one canvas window per distance (-1 pop-ups, 5 screens, 4 the shop inside
// the home screen), keeps a stack per distance, drives the controllers'
// callbacks, hides covered views, sorts a new view above the one it covers,
// blocks input on the other windows while pop-ups are open, stops the 3D
// scene's cameras while a displayed view covers the screen (SceneCameraSwitch),
// and destroys views and unloads their templates when they close. Main thread only.
//
// A callback that throws is logged with its view's name and the operation
// goes on; an entry whose scene object was destroyed elsewhere counts as absent.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/step/Step.h"
#include "engine/ui/Canvas.h"
#include "ui/window/WindowViewController.h"
#include "ui/window/WindowViewInfo.h"

class WindowManagerV2 {
 public:
  static constexpr int PopUpWindowDistance = -1;
  static constexpr int NormalWindowDistance = 5;
  static constexpr int BackgroundWindowDistance = 100;
  // Layer of the windows (the interface layer).
  static constexpr int kUiLayer = 5;

  static eng::SceneObject* ShowView(const std::string& viewName, int distance, bool hidePreviousView,
                                    bool isScreenMatchWidth, bool needScreenLastWindowClick, int orderLayer,
                                    const ViewParams& param);
  static eng::SceneObject* ShowView(const std::string& viewName, const ViewParams& param);
  static eng::SceneObject* ShowView(const std::string& viewName, bool hidePreviousView, const ViewParams& param);
  // Input goes to the pop-up window only while a pop-up is open.
  static eng::SceneObject* ShowPopUpView(const std::string& viewName, const ViewParams& param);
  static eng::SceneObject* ShowPopUpView(const std::string& viewName, bool hidePreviousView, const ViewParams& param);
  // The template is loaded asynchronously; the stack is read after the load.
  static eng::Step ShowViewAsync(std::string viewName, int distance, bool hidePreviousView, bool isScreenMatchWidth,
                                 bool needScreenLastWindowClick, int orderLayer, ViewParams param);
  static eng::Step ShowPopUpViewAsync(std::string viewName, bool hidePreviousView, ViewParams param);

  // The top view, with the uncover callbacks for the one under it.
  static void CloseView(int distance);
  // A view wherever it sits in its stack.
  static void CloseView(eng::SceneObject* view, int distance);
  static void CloseWindow(int distance) { CloseView(distance); }
  static void CloseAllViews(int distance);
  // Closes every view above the topmost view of that name.
  static void CloseToView(const std::string& name, int distance);

  // The first view of that name from the bottom.
  static eng::SceneObject* GetView(const std::string& viewName, int distance);
  static WindowViewInfoPtr GetTopView(int distance);
  // 0 is the top.
  static WindowViewInfoPtr GetViewByReverseIndex(int reverseIndex, int distance);
  // The topmost entry of that name; -1 when none.
  static int GetViewIndex(const std::string& name, int distance);
  // Created when missing.
  static eng::SceneObject* GetWindow(int distance, bool isScreenMatchWidth, int orderLayer);
  static eng::Canvas* GetWindowCanvas(int distance);
  // The open view that object is or lies inside, with its distance; null when none.
  static eng::SceneObject* FindViewOf(eng::SceneObject* object, int* distance);
  // The stack of a distance, bottom first (empty when none).
  static std::vector<WindowViewInfoPtr> Stack(int distance);
  // A displayed view at full alpha covers the whole screen (CoversScene).
  static bool SceneCovered();
  // A window is drawn through that camera (the UI camera set, or a window's
  // camera-space canvas).
  static bool DrawsWindows(const eng::Camera& camera);

  // The UI camera: the one set, else the scene's main camera.
  static eng::Camera* UICamera();
  static void SetUICamera(eng::Camera* camera);
  static void SetDesignResolution(const glm::vec2& resolution);
  static glm::vec2 GetDesignResolution();
  static bool IsAlienScreenIphone();

  // The template path of a view ("Main/Prefab/View/" + name + ".prefab").
  static std::string TemplatePath(const std::string& viewName);

  // Watchers of every show asked for (before its template is loaded); the
  // developer drivers end their runs on them. Returns an id for removal.
  using ShowListener = std::function<void(const std::string& viewName, int distance, const ViewParams& param)>;
  static int AddShowListener(ShowListener listener);
  static void RemoveShowListener(int id);

  // Windows, stacks, camera, design resolution and listeners forgotten (tests).
  static void Reset();

 private:
  struct State;
  static State& S();
};
