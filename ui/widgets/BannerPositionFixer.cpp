/*
 * Switches a rect between two anchored positions on the banner's state. OnStart stores the
 * template position, subscribes to the load event and picks the first layout; OnBannerLoaded
 * restores the stored position, and OnDestroyed ends the subscription.
 */
#include "ui/widgets/BannerPositionFixer.h"

#include "core/config/Global.h"
#include "engine/base/ServiceRegistry.h"
#include "engine/scene/TemplateFields.h"
#include "gameplay/ports/IAdsPlayController.h"

void BannerPositionFixer::ReadFields(eng::TemplateFields& f) { f.ComponentRef("m_NormalPosRect", m_NormalPosRect); }

void BannerPositionFixer::OnStart() {
  m_Rect = Object().GetComponent<eng::UiRect>();
  eng::UiRect* rect = m_Rect.Get();
  if (!rect) return;
  // Must be read before the rect is moved below, or the banner layout would be lost.
  m_BannerPos = rect->AnchoredPosition();
  subscribedTo_ = &eng::ServiceRegistry::Get<IAdsPlayController>();
  subscription_ = subscribedTo_->SubscribeBannerLoaded([this] { OnBannerLoaded(); });
  // The rect still stands in its banner layout here, so a banner already loaded needs no move.
  if (Global::IsBannerLoaded() && Global::IsBottomBannerValid()) return;
  if (eng::UiRect* normal = m_NormalPosRect.Get()) rect->SetAnchoredPosition(normal->AnchoredPosition());
}

void BannerPositionFixer::OnBannerLoaded() {
  if (!Global::IsBottomBannerValid()) return;
  if (eng::UiRect* rect = m_Rect.Get()) rect->SetAnchoredPosition(m_BannerPos);
}

void BannerPositionFixer::OnDestroyed() {
  // Only from the controller it subscribed to, should another have been registered since.
  if (subscription_ != 0 && subscribedTo_ == &eng::ServiceRegistry::Get<IAdsPlayController>()) {
    subscribedTo_->UnsubscribeBannerLoaded(subscription_);
  }
  subscription_ = 0;
  subscribedTo_ = nullptr;
}
