#pragma once
// The back-end client's hidden tester panel: an entrance showing the frame
// rate (visible in debug runs, and after three fingers each reach twelve taps
// where the gesture is built in) opens a page with the back-end user, buttons
// that change its type, delete it from the device, set its group and hide the
// page. Its layout is the built-in template "ZovClientDebug"; parts are found
// by object name.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace eng {
class Button;
class InputField;
class UiText;
}  // namespace eng

namespace ZovClient {

class ZovClientDebug : public eng::Component {
 public:
  static constexpr const char* kTemplateName = "ZovClientDebug";
  static constexpr int kGestureFingers = 3;
  static constexpr int kGestureTaps = 12;
  static constexpr float kFrameRateSeconds = 0.8f;

  // Loads the template, names its object "ZovClientDebug" and adds the
  // component with enable set; null with a log line without the template.
  static eng::SceneObject* AttachDebug(bool enable);
  static void ShowDebugEntrance();
  // Whether the three-finger gesture works in this build (tests may set it).
  static bool GestureEnabled();
  static void SetGestureEnabled(bool on);

  eng::Ref<eng::Button> debugEntrance;
  eng::Ref<eng::UiText> debugEntranceText;
  eng::Ref<eng::SceneObject> debugPage;
  eng::Ref<eng::UiText> userInfoText;
  eng::Ref<eng::Button> changeToM, changeToG, changeToL, deleteUser, adsLog, changeGroupButton, close;
  eng::Ref<eng::InputField> changeGroupNumInputField;
  bool enable = false;
  float lastFrameRateUpdateTime = 0.0f;
  int framesSinceLastFrameRateUpdate = 0;

  void showDebugPage();
  void onClickChangeToM();
  void onClickChangeToG();
  void onClickChangeToL();
  void onClickDeleteUser();
  void onClickAdsLog();
  void onClickChangeGroupBtn();
  void onClickClose();
  void changeUT(const std::string& ut);
  void updateUserInfo(const std::string& appendix = "");
  // The label's text for appendix (what updateUserInfo shows).
  static std::string UserInfoText(const std::string& appendix);

  void OnCreated() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void Bind(eng::SceneObject& node);
  void ShowEntrance(bool on);
};

}  // namespace ZovClient
