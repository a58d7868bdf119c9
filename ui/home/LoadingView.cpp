#include "ui/home/LoadingView.h"

#include <memory>

#include "core/config/Env.h"
#include "core/image/AsyncImageDownload.h"
#include "core/pool/MonoPoolMgr.h"
#include "core/settings/LocalSetting.h"
#include "core/singleton/CoroMgr.h"
#include "engine/scene/Templates.h"
#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderLevels.h"
#include "gameplay/data/DataManager.h"
#include "gameplay/play/GameMgr.h"
#include "gameplay/ports/IAdsPlayController.h"
#include "gameplay/ports/IBoardPool.h"
#include "ui/dialogs/LoadingDialog.h"
#include "ui/ports/IHomeAnalytics.h"
#include "ui/window/SceneCameraSwitch.h"
#include "ui/window/WindowManagerV2.h"

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("LoadingView");
  return log;
}

std::string ShaderOfRenderer(eng::SceneObject* obj) {
  if (!obj) return {};
  auto* renderer = obj->GetComponent<eng::MeshRenderer>();
  if (!renderer) renderer = obj->GetComponentInChildren<eng::MeshRenderer>();
  auto material = renderer ? renderer->GetMaterial() : nullptr;
  return material ? material->Shader() : std::string();
}

// The pooled object of that pool, looked at without taking it.
std::string PooledShader(const std::string& pool) {
  const MonoPoolMgr* mgr = MonoPoolMgr::Existing();
  if (!mgr) return eng::shaders::kLit;
  const auto& pools = mgr->PoolDic;
  const auto it = pools.find(pool);
  if (it != pools.end()) {
    for (const auto& ref : it->second) {
      if (auto* mono = ref.Get()) return ShaderOfRenderer(&mono->Object());
    }
  }
  // The pieces made in code draw with the lit shader.
  return eng::shaders::kLit;
}

std::string TweezerShader() {
  const std::string path = "Main/Prefab/Object/Tweezer0.prefab";
  std::string shader;
  if (eng::Templates::LoadText(path)) {
    if (eng::SceneObject* obj = eng::Templates::Instantiate(path)) {
      shader = ShaderOfRenderer(obj->FindChild("tweezers/default"));
      eng::DestroyImmediate(obj);
    }
  }
  // The built-in tool model draws with the lit shader.
  return shader.empty() ? std::string(eng::shaders::kLit) : shader;
}

LoadingView::ShaderNames& Names() {
  static LoadingView::ShaderNames names{TweezerShader, [] { return PooledShader("Node"); },
                                        [] { return PooledShader("Tile"); }};
  return names;
}

}  // namespace

bool LoadingView::PoolsReady() {
  // A board pool standing in for the scene-object pools makes its pieces on demand.
  if (eng::ServiceRegistry::Find<IBoardPool>()) return true;
  const MonoPoolMgr* pools = MonoPoolMgr::Existing();
  return pools && pools->IsReady();
}

bool LoadingView::IsBusy() {
  return s_Waiting || (s_GotoGame.IsValid() && eng::StepScheduler::Get().IsRunning(s_GotoGame));
}

void LoadingView::GotoGame(GameAssetInfoPtr gameAsset) {
  if (!gameAsset) {
    Log()->error("GotoGame without a picture");
    return;
  }
  if (IsBusy()) {
    Log()->info("GotoGame {} ignored: a picture is already loading", gameAsset->metaId);
    return;
  }
  auto& data = DataManager::Instance();
  const std::string id = gameAsset->isCustom ? gameAsset->customId : gameAsset->metaId;
  auto& analytics = eng::ServiceRegistry::Get<IHomeAnalytics>();
  if (data.HasGetFinishReward(id)) analytics.ReplayGame(id);
  else if (gameAsset->isCustom) analytics.DailyModStart();
  else analytics.StartGame();

  if (data.IsGamePlayNeedAd(gameAsset->type, id)) {
    s_Waiting = true;
    eng::ServiceRegistry::Get<IAdsPlayController>().StartPlayInterstitial(
        INTERSTITIAL_PLACE::BeginPainting, [gameAsset] {
          s_Waiting = false;
          s_GotoGame = CoroMgr::Instance().StartCoro(Steps(gameAsset));
        });
    return;
  }
  s_GotoGame = CoroMgr::Instance().StartCoro(Steps(gameAsset));
}

eng::Step LoadingView::Steps(GameAssetInfoPtr gameAsset) {
  // The board is built under the home screen: the scene's cameras stay on
  // (the board takes the main camera as it is made) until the play screen shows.
  const SceneCameraSwitch::Hold scene;
  eng::Ref<eng::SceneObject> dialog = WindowManagerV2::ShowPopUpView(kDialogName, {});
  // A refused picture or an image given up on ends the flow from inside; the
  // cancel button also stops these steps.
  auto abort = [dialog] {
    GameMgr::Instance().Close();
    if (dialog) WindowManagerV2::CloseView(dialog.Get(), WindowManagerV2::PopUpWindowDistance);
    s_GotoGame = {};
  };
  auto end = [abort] {
    const eng::StepHandle running = s_GotoGame;
    abort();
    if (running.IsValid()) CoroMgr::Instance().StopCoro(running);
  };
  if (dialog) {
    if (auto* loading = dialog->GetComponent<LoadingDialog>()) loading->PanelDialog()->SetCancelCallback(end);
  } else {
    Log()->error("no {}: the picture loads without it", kDialogName);
  }
  co_await eng::WaitUntil(&LoadingView::PoolsReady);
  auto created = std::make_shared<bool>(false);
  co_await eng::NextFrame();

  auto loaded = [created, gameAsset] {
    *created = true;
    OnLoaded(gameAsset);
  };
  if (gameAsset->MapType() != MapType::svg) {
    const std::string& url = gameAsset->imageURL;
    const std::string fileName = url.substr(url.find_last_of('/') + 1);
    auto arrived = std::make_shared<int>(0);  // 1: an image, -1: given up
    const eng::StepHandle wait = AsyncImageDownload::Instance().SetAsyncTexture(
        url, "Main/Texture/AssetIcon/" + fileName,
        [arrived](std::shared_ptr<eng::Texture> texture) { *arrived = texture ? 1 : -1; }, false);
    // A plain pointer in the condition: this frame keeps the count alive. The
    // cache's wait ends without a call when its downloads give up.
    const int* arrivedFlag = arrived.get();
    co_await eng::WaitUntil([arrivedFlag, wait] {
      return *arrivedFlag != 0 || !wait.IsValid() || !eng::StepScheduler::Get().IsRunning(wait);
    });
    if (*arrived <= 0) {
      Log()->error("the image of {} could not be loaded", gameAsset->metaId);
      abort();
      WindowManagerV2::ShowPopUpView("OKDialog", {std::string(kImageFailedText)});
      co_return;
    }
  }
  if (!GameMgr::Instance().CreateBeanGame(gameAsset, loaded)) {
    Log()->error("{} refused: {}", gameAsset->metaId, GameMgr::Instance().LastError());
    abort();
    WindowManagerV2::ShowPopUpView("OKDialog", {std::string(kImageFailedText)});
    co_return;
  }
  const bool* createdFlag = created.get();
  co_await eng::WaitUntil([createdFlag] { return *createdFlag; });
  if (dialog) WindowManagerV2::CloseView(dialog.Get(), WindowManagerV2::PopUpWindowDistance);
  s_GotoGame = {};
  WindowManagerV2::ShowView(kGameViewName, true,
                            {gameAsset->isCustom, gameAsset->imageURL, gameAsset->isGuide});
}

void LoadingView::OnLoaded(const GameAssetInfoPtr& gameAsset) {
  // Daily pictures are not kept: their stored form loses the slot, so a
  // continue would replay them as gallery pictures.
  if (!gameAsset->isCustom) {
    LocalSetting::SetObject(kRecentGame, *gameAsset);
    LocalSetting::Save();
  }
  SetupQuality();
}

void LoadingView::SetupQuality() {
  if (s_SetupQuality) return;
  const bool low = Env::QualityLevel() == QualityLevelType::Low;
  ShaderNames& names = Names();
  if (std::string s = names.tweezer ? names.tweezer() : ""; !s.empty()) eng::ShaderLevels::SetMaximumLOD(s, low ? 300 : 200);
  if (std::string s = names.node ? names.node() : ""; !s.empty()) eng::ShaderLevels::SetMaximumLOD(s, low ? 100 : 200);
  if (std::string s = names.tile ? names.tile() : ""; !s.empty()) eng::ShaderLevels::SetMaximumLOD(s, low ? 100 : 200);
  s_SetupQuality = true;
}

void LoadingView::SetShaderNames(ShaderNames names) { Names() = std::move(names); }

void LoadingView::ResetForTests() {
  if (s_GotoGame.IsValid()) CoroMgr::Instance().StopCoro(s_GotoGame);
  s_GotoGame = {};
  s_Waiting = false;
  s_SetupQuality = false;
}
