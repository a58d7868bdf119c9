#pragma once
// The one road from a tap to the play screen: logs the start, plays the
// interstitial a locked advert picture asks for, shows "LoadingDialog", waits
// for the board pools, fetches a bitmap picture's image, has GameMgr create
// the bead game, keeps the picture as the recent game and opens "GameView".
// One flow at a time: a second call while one runs is logged and ignored.
// Main thread only.
#include <functional>
#include <string>

#include "engine/step/Step.h"
#include "gameplay/data/GameAssetInfo.h"

class LoadingView {
 public:
  static constexpr const char* kDialogName = "LoadingDialog";
  static constexpr const char* kGameViewName = "GameView";
  static constexpr const char* kRecentGame = "RecentGame";
  static constexpr const char* kImageFailedText = "The picture could not be loaded.\nPlease try again later.";

  static void GotoGame(GameAssetInfoPtr gameAsset);
  // A flow is waiting on its advert or running its steps.
  static bool IsBusy();
  // The board's pieces can be handed out: the scene-object pools are preloaded,
  // or a pool that makes pieces on demand is registered.
  static bool PoolsReady();
  static eng::StepHandle Running() { return s_GotoGame; }

  // Where the shader detail levels are set: the shaders of the tool, bead and
  // tile models (found in their template and pools unless a test stands in).
  struct ShaderNames {
    std::function<std::string()> tweezer, node, tile;
  };
  static void SetShaderNames(ShaderNames names);
  static bool QualitySet() { return s_SetupQuality; }
  // Stops a flow and forgets the process-wide flags (tests).
  static void ResetForTests();

 private:
  static eng::Step Steps(GameAssetInfoPtr gameAsset);
  static void SetupQuality();
  static void OnLoaded(const GameAssetInfoPtr& gameAsset);

  static inline eng::StepHandle s_GotoGame;
  static inline bool s_SetupQuality = false;
  static inline bool s_Waiting = false;  // the interstitial before the steps
};
