/*
 * Logs the request and posts the completion to the main thread rather than calling it inside
 * StartPlayInterstitial; an empty handler is not posted.
 */
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "gameplay/ads/IAdsPlayController.h"

void NextFrameAdsPlayController::StartPlayInterstitial(INTERSTITIAL_PLACE place, std::function<void()> completeHandler) {
  static eng::Logger log = eng::GetLogger("AdsPlayController");
  log->info("interstitial at place {} not shown (stand-in)", static_cast<int>(place));
  if (completeHandler) eng::MainThread::Post(std::move(completeHandler));
}
