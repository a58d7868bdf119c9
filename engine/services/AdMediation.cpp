/*
 * Holds the process-wide mediation service and the delivery of notices shared by its
 * implementations. An implementation calls Raise, which posts to the main thread; when that task
 * runs, Deliver hands the notice to the listeners. The name functions turn enum values into the
 * text used in logs and records.
 */
#include "engine/services/AdMediation.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/services/AdMediationStandIn.h"

namespace eng {
namespace {

Logger& Log() {
  static Logger log = GetLogger("AdMediation");
  return log;
}

// Returned by reference so that SetService can replace the pointer in place. The holder is
// allocated once and never deleted, so it stays usable while other statics are torn down at exit.
std::shared_ptr<AdMediationService>& Current() {
  static auto* service = new std::shared_ptr<AdMediationService>(std::make_shared<AdMediationStandIn>());
  return *service;
}

}  // namespace

const char* AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded";
    case AdKind::Banner: return "banner";
  }
  // Reached only by a value outside the enum, since each enumerator returns above.
  return "interstitial";
}

const char* AdErrorName(AdErrorCode code) {
  switch (code) {
    case AdErrorCode::Unspecified: return "Unspecified";
    case AdErrorCode::NoFill: return "NoFill";
    case AdErrorCode::NetworkError: return "NetworkError";
    case AdErrorCode::NotInitialized: return "NotInitialized";
    case AdErrorCode::AdNotReady: return "AdNotReady";
    case AdErrorCode::AlreadyShowing: return "AlreadyShowing";
  }
  return "Unspecified";
}

const char* AdNoticeName(AdNoticeKind what) {
  switch (what) {
    case AdNoticeKind::SdkInitialized: return "initialized";
    case AdNoticeKind::Loaded: return "loaded";
    case AdNoticeKind::LoadFailed: return "loadFailed";
    case AdNoticeKind::Displayed: return "displayed";
    case AdNoticeKind::Hidden: return "hidden";
    case AdNoticeKind::DisplayFailed: return "displayFailed";
    case AdNoticeKind::Clicked: return "clicked";
    case AdNoticeKind::Reward: return "reward";
    case AdNoticeKind::BannerLoaded: return "bannerLoaded";
  }
  return "loaded";
}

AdMediationService::AdMediationService() : listeners_(std::make_shared<Listeners>()) {}

// Tokens count up from 1 and are not reused after an Unsubscribe, so a stale token cannot remove a
// newer listener.
int AdMediationService::Subscribe(Listener listener) {
  const int token = listeners_->nextToken++;
  listeners_->entries.emplace_back(token, std::move(listener));
  return token;
}

// An unknown token, or one already removed, changes nothing.
void AdMediationService::Unsubscribe(int token) {
  auto& entries = listeners_->entries;
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->first == token) {
      entries.erase(it);
      return;
    }
  }
}

void AdMediationService::Raise(AdNotice notice) {
  // The task holds the listener list weakly and does not capture the service. If the service is
  // destroyed first, lock() yields null and the notice is dropped.
  MainThread::Post([weak = std::weak_ptr<Listeners>(listeners_), notice = std::move(notice)] {
    if (auto listeners = weak.lock()) listeners->Deliver(notice);
  });
}

void AdMediationService::Listeners::Deliver(const AdNotice& notice) {
  // A copy: a listener may subscribe or unsubscribe while it runs.
  const auto snapshot = entries;
  // A listener removed during this loop still gets the current notice, while one added waits for
  // the next.
  for (const auto& [token, listener] : snapshot) {
    try {
      // Calling an empty std::function would throw, so an empty listener is skipped.
      if (listener) listener(notice);
    } catch (const std::exception& e) {
      Log()->error("a listener of the {} {} notice threw: {}", AdKindName(notice.kind), AdNoticeName(notice.what),
                   e.what());
    } catch (...) {
      Log()->error("a listener of the {} {} notice threw", AdKindName(notice.kind), AdNoticeName(notice.what));
    }
  }
}

// The reference stays valid only while the service lives; a replaced one survives only through
// pointers taken from Shared().
AdMediationService& AdMediation::Service() { return *Current(); }

std::shared_ptr<AdMediationService> AdMediation::Shared() { return Current(); }

void AdMediation::SetService(std::shared_ptr<AdMediationService> service) {
  Current() = service ? std::move(service) : std::make_shared<AdMediationStandIn>();
}

}  // namespace eng
