/*
 * Builds a tester panel from a built-in template and drives it from clicks, touches and the clock.
 * AttachDebug instantiates the template and adds the component; OnStart then has Bind walk the
 * object tree, filling the references and hooking up the buttons, before the first user text is
 * written. The user shown is read from ZovUserInfoCache each time the text is rebuilt, so a
 * handler changes the cache or waits for its reply first and calls updateUserInfo afterwards. Type
 * and group changes go through Client and come back in callbacks that may find the panel gone.
 */
#include "sdk/debug/ZovClientDebug.h"

#include "core/config/Global.h"
#include "core/config/ReleaseModeTool.h"
#include "core/util/TextFormatter.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/base/BoundedFile.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/ServiceRegistry.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiText.h"
#include "sdk/client/Client.h"
#include "sdk/client/ZovUserInfoCache.h"
#include "sdk/device/ZovDeviceCommonInfoFetcher.h"
#include "sdk/network/ZovAPIBaseHelper.h"
#include "sdk/ports/ISetupMode.h"
#include "sdk/util/NativeToast.h"

namespace ZovClient {

PIXOLET_REGISTER_COMPONENT(ZovClientDebug, "ZovClient.ZovClientDebug")
namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("ZovClientDebug");
  return log;
}

#ifdef PIXOLET_BACKEND_DEBUG_GESTURE
bool gestureEnabled = true;
#else
// Without the build flag the gesture starts switched off, but the test code for it is still
// compiled in, so SetGestureEnabled can turn it on at run time.
bool gestureEnabled = false;
#endif

std::string Text(const std::optional<std::string>& value) { return value.value_or(""); }

}  // namespace

bool ZovClientDebug::GestureEnabled() { return gestureEnabled; }
void ZovClientDebug::SetGestureEnabled(bool on) { gestureEnabled = on; }

// A template that cannot be found and one that cannot be read both end in the same log line; the
// reason is appended when the reader gave one. A text that cannot be instantiated returns null
// without a log line here. The enable flag must be set before OnStart runs, because Bind reads it
// to decide whether the entrance starts visible.
eng::SceneObject* ZovClientDebug::AttachDebug(bool enable) {
  const std::string file = eng::BuiltinResources::FindFile(std::string(kTemplateName) + ".prefab");
  std::string text, why;
  if (file.empty() || !eng::ReadBoundedFile(file, eng::FileCaps::kDocument, text, &why)) {
    Log()->error("no built-in template {}{}", kTemplateName, why.empty() ? "" : ": " + why);
    return nullptr;
  }
  eng::SceneObject* object = eng::Templates::InstantiateFromText(text);
  if (!object) return nullptr;
  object->SetName(kTemplateName);
  auto* debug = object->AddComponent<ZovClientDebug>();
  debug->enable = enable;
  return object;
}

// Sets the flag as well as showing the entrance: if OnStart has not run yet, debugEntrance is
// still empty and ShowEntrance does nothing, but Bind will then show the entrance from the flag.
void ZovClientDebug::ShowDebugEntrance() {
  eng::SceneObject* object = eng::World::Get().Find(kTemplateName);
  ZovClientDebug* debug = object ? object->GetComponent<ZovClientDebug>() : nullptr;
  if (!debug) return;
  debug->enable = true;
  debug->ShowEntrance(true);
}

void ZovClientDebug::OnCreated() { Object().KeepAcrossScenes(); }

// Walks the tree depth first, children before later siblings. Each name test also requires an
// empty field, so the first object with the right component wins and a later one of the same name
// gets no second click handler. An object lacking the component leaves the field empty, and every
// user of these fields checks for that.
void ZovClientDebug::Bind(eng::SceneObject& node) {
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    eng::SceneObject* child = node.Child(i);
    if (!child) continue;
    const std::string& name = child->Name();
    auto button = [child](eng::Ref<eng::Button>& field) {
      if (!field) field = eng::Ref<eng::Button>(child->GetComponent<eng::Button>());
    };
    if (name == "DebugEntrance" && !debugEntrance) {
      debugEntrance = eng::Ref<eng::Button>(child->GetComponent<eng::Button>());
      if (eng::SceneObject* label = child->FindChild("Text")) {
        debugEntranceText = eng::Ref<eng::UiText>(label->GetComponent<eng::UiText>());
      }
      child->SetActive(enable);
      if (debugEntrance) debugEntrance->AddOnClick([this] { showDebugPage(); });
    } else if (name == "DebugPage" && !debugPage) {
      debugPage = eng::Ref<eng::SceneObject>(child);
    } else if (name == "UserInfoText" && !userInfoText) {
      userInfoText = eng::Ref<eng::UiText>(child->GetComponent<eng::UiText>());
    } else if (name == "ChangeToMButton" && !changeToM) {
      button(changeToM);
      if (changeToM) changeToM->AddOnClick([this] { onClickChangeToM(); });
    } else if (name == "ChangeToGButton" && !changeToG) {
      button(changeToG);
      if (changeToG) changeToG->AddOnClick([this] { onClickChangeToG(); });
    } else if (name == "ChangeToLButton" && !changeToL) {
      button(changeToL);
      if (changeToL) changeToL->AddOnClick([this] { onClickChangeToL(); });
    } else if (name == "DeleteUserButton" && !deleteUser) {
      button(deleteUser);
      if (deleteUser) deleteUser->AddOnClick([this] { onClickDeleteUser(); });
    } else if (name == "AdsLogButton" && !adsLog) {
      button(adsLog);
      if (adsLog) adsLog->AddOnClick([this] { onClickAdsLog(); });
    } else if (name == "ChangeGroupButton" && !changeGroupButton) {
      button(changeGroupButton);
      if (changeGroupButton) changeGroupButton->AddOnClick([this] { onClickChangeGroupBtn(); });
    } else if (name == "ChangeGroupInputField" && !changeGroupNumInputField) {
      changeGroupNumInputField = eng::Ref<eng::InputField>(child->GetComponent<eng::InputField>());
    } else if (name == "CloseButton" && !close) {
      button(close);
      if (close) close->AddOnClick([this] { onClickClose(); });
    }
    Bind(*child);
  }
}

void ZovClientDebug::OnStart() {
  // Binding has to come first, since updateUserInfo writes into the label that Bind finds.
  Bind(Object());
  updateUserInfo();
}

void ZovClientDebug::ShowEntrance(bool on) {
  if (debugEntrance) debugEntrance->Object().SetActive(on);
}

// Checks the gesture, then counts frames for the rate label. The gesture needs exactly three
// touches, each with a tap count of exactly twelve, and it can show the entrance but not hide it.
// Three touches with another tap count leave the method early, so the rate is not refreshed in
// that frame either.
void ZovClientDebug::OnUpdate() {
  const auto& touches = eng::Input::Get().Touches();
  if (static_cast<int>(touches.size()) == kGestureFingers) {
    for (const eng::Touch& t : touches) {
      if (t.tapCount != kGestureTaps) return;  // this frame counts nothing
    }
    if (GestureEnabled()) ShowEntrance(true);
  }
  ++framesSinceLastFrameRateUpdate;
  const float now = static_cast<float>(eng::Clock::Get().UnscaledTime());
  const float elapsed = now - lastFrameRateUpdateTime;
  // The rate is averaged over the time that really passed, not the nominal 0.8 s, and is cut to a
  // whole number: 49 frames in 0.81 s give 60.49, shown as "Debug-60". Both counters restart
  // together so that the next window begins at this frame.
  if (elapsed >= kFrameRateSeconds) {
    const int rate = static_cast<int>(static_cast<float>(framesSinceLastFrameRateUpdate) / elapsed);
    if (debugEntranceText) debugEntranceText->SetText(TextFormatter::Format("Debug-{0}", rate));
    lastFrameRateUpdateTime = now;
    framesSinceLastFrameRateUpdate = 0;
  }
}

// Missing optional values print as empty text, so the labelled lines stay in place for a user not
// yet logged in. The server line is the exception and is left out when no base is set; the message
// block appears just for a non-empty appendix.
std::string ZovClientDebug::UserInfoText(const std::string& appendix) {
  const ZovUser& user = ZovUserInfoCache::Instance().CurrentUser();
  std::string text;
  text += "\tUser ID:   \t" + Text(user.user_id) + "\n";
  text += "\tUser Type: \t" + Text(user.ut) + "\n";
  text += "\tClient Name: " + Text(ZovNetwork::ZovAPIBaseHelper::zov_client_name) + "\n";
  text += "\tApp Version: " + ReleaseModeTool::AppVersion() + "\n";
  text += "\tOnline Version: " + Global::RemoteConfig().onlineVersion + "\n";
  text += "    Custom Group:" + Text(user.custom_group) + "\n";
  const bool debug = eng::ServiceRegistry::Get<ISetupMode>().InDebugMode();
  const auto& base = debug ? ZovNetwork::ZovAPIBaseHelper::zov_domain_development
                           : ZovNetwork::ZovAPIBaseHelper::zov_domain_production;
  // Cuts the base to its first 20 characters to keep the line short; a base of 30 characters loses
  // its last 10, and a shorter one is shown whole.
  if (base) text += "    Server: " + base->substr(0, 20) + "\n";
  if (!appendix.empty()) {
    text += "\tMessage\n";
    text += "\t" + appendix + "\n";
  }
  return text;
}

void ZovClientDebug::updateUserInfo(const std::string& appendix) {
  if (userInfoText) userInfoText->SetText(UserInfoText(appendix));
}

void ZovClientDebug::showDebugPage() {
  Log()->info("onClickDebugEntrance");
  if (debugPage) debugPage->SetActive(true);
  updateUserInfo();
}

void ZovClientDebug::onClickChangeToM() {
  Log()->info("onClickChangeToM");
  changeUT("m");
}

void ZovClientDebug::onClickChangeToG() {
  Log()->info("onClickChangeToG");
  changeUT("g");
}

void ZovClientDebug::onClickChangeToL() {
  Log()->info("onClickChangeToL");
  changeUT("l");
}

// Asks the back end for another user type. A type equal to the current one sends no request and
// just reports that; a missing type counts as empty, so it differs from "m", "g" and "l".
void ZovClientDebug::changeUT(const std::string& ut) {
  if (ZovUserInfoCache::Instance().CurrentUser().ut.value_or("") == ut) {
    updateUserInfo(TextFormatter::Format("Aready {0} User", ut));
    return;
  }
  auto& toast = ZovToast::NativeToast::Instance();
  // Shown before the request goes out, so that a callback arriving at any moment finds the toast
  // there to hide.
  toast.ShowToastActivity(ZovToast::NativeToastPosition::Center);
  // The callbacks test this reference before touching the panel, which may be destroyed before the
  // reply. Hiding the toast stays outside that test, or it would remain on screen after the panel
  // has gone.
  eng::Ref<ZovClientDebug> self(this);
  Client::ChangeUT(
      ut,
      [self, ut](const LoginAPOutput&) {
        ZovToast::NativeToast::Instance().HideToastActivity();
        if (self) self->updateUserInfo(TextFormatter::Format("Change->{0} OK", ut));
      },
      [self, ut](const ZovNetwork::NetworkError& error) {
        ZovToast::NativeToast::Instance().HideToastActivity();
        if (self) self->updateUserInfo(TextFormatter::Format("Change->{0} fail:{1}", ut, error.ToString()));
      });
}

void ZovClientDebug::onClickDeleteUser() {
  Log()->info("onClickDeleteUser");
  // Deletion comes before the text update, which reads the cache again and so shows the state left
  // after it.
  ZovUserInfoCache::Instance().DeleteUserFromDevice();
  updateUserInfo("User Delete, Please Reset things like IDFA");
}

void ZovClientDebug::onClickAdsLog() {
  Log()->info("onClickAdsLog");
  // The advert log belongs to an advert helper this build does not carry.
  if (debugPage) debugPage->SetActive(false);
}

// Accepts exactly "1" to "4", the same groups that StatsChannelOf can give; an empty field, "5" or
// " 1" is dropped without a message. Entering "3" asks for "group_3".
void ZovClientDebug::onClickChangeGroupBtn() {
  Log()->info("onClickChangeGroupBtn");
  const std::string text = changeGroupNumInputField ? changeGroupNumInputField->Text() : "";
  if (text != "1" && text != "2" && text != "3" && text != "4") return;
  const std::string group = "group_" + text;
  eng::Ref<ZovClientDebug> self(this);
  Client::UpdateCurrentUserCustomGroup(
      group,
      [self, group](const UpdateCurrentUserAPIOutput& reply) {
        // A reply without a user still names the group asked for.
        const std::string granted = reply.user && reply.user->custom_group ? *reply.user->custom_group : group;
        if (self) self->updateUserInfo(TextFormatter::Format("Change->{0} OK", granted));
        // Stored even when the panel has gone, so the local statistics group follows the group the
        // back end granted. If "group_3" was asked for and the reply names "group_2", "group_2" is
        // stored. A failed request leaves the stored group as it was.
        ZovDeviceInfo::ZovDeviceCommonInfoFetcher::SetStatsChannelString(granted);
      },
      [self, group](const ZovNetwork::NetworkError& error) {
        if (self) self->updateUserInfo(TextFormatter::Format("Change->{0} fail:{1}", group, error.ToString()));
      });
}

void ZovClientDebug::onClickClose() {
  if (debugPage) debugPage->SetActive(false);
}

}  // namespace ZovClient
