/*
 * Links the type names used in templates to the C++ classes that implement them. One call fills
 * the shared ComponentRegistry: core widgets first, then the interface's own classes, then the
 * shop's through their own function. A new component needs its header included above and a
 * Register line below, or templates cannot find it by name.
 */
#include "ui/UiComponents.h"

#include "core/widgets/WidgetComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "ui/adapters/AdaptorHelper.h"
#include "ui/adapters/IOSAdaptorHelper.h"
#include "ui/adapters/PositionAdapter.h"
#include "ui/adapters/RawImageAspectFitter.h"
#include "ui/adapters/ScrollViewNevigation.h"
#include "ui/animation/FadeAnimation.h"
#include "ui/animation/FlashWidget.h"
#include "ui/animation/ScaleShowAnimation.h"
#include "ui/animation/ShowyUI.h"
#include "ui/animation/YoyoAnimation.h"
#include "ui/dialogs/HomeDialog.h"
#include "ui/dialogs/LoadingDialog.h"
#include "ui/finish/FinishView.h"
#include "ui/finish/UnlockPropView.h"
#include "ui/play/ColorToggle.h"
#include "ui/play/GameView.h"
#include "ui/play/RingProcess.h"
#include "ui/dialogs/OKCancelDialog.h"
#include "ui/dialogs/OKDialog.h"
#include "ui/dialogs/RateView.h"
#include "ui/dialogs/SettingsView.h"
#include "ui/dialogs/StoreReviewManager.h"
#include "ui/home/CategoryItem.h"
#include "ui/home/DailyCustomWidget.h"
#include "ui/home/DailyItemView.h"
#include "ui/home/GameAssetScrollWidget.h"
#include "ui/home/GameAssetWidget.h"
#include "ui/home/HomeItemView.h"
#include "ui/home/MainMenuView.h"
#include "ui/home/PlateformWidget.h"
#include "ui/home/UnlockDialog.h"
#include "ui/i18n/I18nText.h"
#include "ui/shop/ShopComponents.h"
#include "ui/widgets/ButtonHandler.h"
#include "ui/widgets/ButtonScaleHandler.h"
#include "ui/widgets/ButtonScaler.h"
#include "ui/widgets/ClickScaleAnim.h"
#include "ui/widgets/CoinsWidget.h"
#include "ui/widgets/DragScrollRect.h"
#include "ui/widgets/ProgressWidget.h"
#include "ui/widgets/TapClick.h"
#include "ui/widgets/ToggleMark.h"
#include "ui/widgets/BannerPositionFixer.h"
#include "ui/widgets/UnlockProgressWidget.h"
#include "ui/window/ViewCallback.h"
#include "ui/window/ViewTemplate.h"
#include "ui/window/WindowViewController.h"

// Has to run before the first template naming one of these types is loaded. Callers need not
// coordinate, since a repeated call returns at the guard.
void UiComponents::RegisterAll() {
  static bool done = false;
  if (done) return;
  // Set before the registrations, so a call made while they are running would return at once
  // instead of starting over.
  done = true;
  using eng::ComponentRegistry;
  // The core components are registered by their own module, so they are added there and not in
  // this list.
  RegisterWidgetComponents();
  // The string is what templates name, and the template argument is the class created for it. They
  // are independent: renaming a class must leave the string as it is, or existing templates stop
  // matching.
  ComponentRegistry::Register<WindowViewController>("WindowViewController");
  ComponentRegistry::Register<ViewTemplate>("ViewTemplate");
  ComponentRegistry::Register<ViewCallback>("ViewCallback");
  ComponentRegistry::Register<ButtonHandler>("ButtonHandler");
  ComponentRegistry::Register<ButtonScaler>("ButtonScaler");
  ComponentRegistry::Register<ButtonScaleHandler>("ButtonScaleHandler");
  ComponentRegistry::Register<ClickScaleAnim>("ClickScaleAnim");
  ComponentRegistry::Register<TapClick>("TapClick");
  ComponentRegistry::Register<BannerPositionFixer>("BannerPositionFixer");
  ComponentRegistry::Register<DragScrollRect>("DragScrollRect");
  ComponentRegistry::Register<ToggleMark>("ToggleMark");
  // Nothing in this list reads an earlier entry, so the grouping is for readers and a new line can
  // go beside its relatives.
  ComponentRegistry::Register<FadeAnimation>("FadeAnimation");
  ComponentRegistry::Register<FlashWidget>("FlashWidget");
  ComponentRegistry::Register<ScaleShowAnimation>("ScaleShowAnimation");
  ComponentRegistry::Register<YoyoAnimation>("YoyoAnimation");
  ComponentRegistry::Register<ShowyUI>("ShowyUI");
  ComponentRegistry::Register<AdaptorHelper>("AdaptorHelper");
  ComponentRegistry::Register<IOSAdaptorHelper>("IOSAdaptorHelper");
  ComponentRegistry::Register<PositionAdapter>("PositionAdapter");
  ComponentRegistry::Register<RawImageAspectFitter>("RawImageAspectFitter");
  // The spelling of this name is part of the lookup key, so correcting it here alone would break
  // templates that use it. The same holds for "PlateformWidget" below.
  ComponentRegistry::Register<ScrollViewNevigation>("ScrollViewNevigation");
  // Each dialog is registered under its own concrete class; a base class would not make its
  // derived classes available by name.
  ComponentRegistry::Register<OKDialog>("OKDialog");
  ComponentRegistry::Register<OKCancelDialog>("OKCancelDialog");
  ComponentRegistry::Register<LoadingDialog>("LoadingDialog");
  ComponentRegistry::Register<RateView>("RateView");
  ComponentRegistry::Register<SettingsView>("SettingsView");
  ComponentRegistry::Register<StoreReviewManager>("StoreReviewManager");
  ComponentRegistry::Register<HomeDialog>("HomeDialog");
  ComponentRegistry::Register<MainMenuView>("MainMenuView");
  ComponentRegistry::Register<CategoryItem>("CategoryItem");
  ComponentRegistry::Register<HomeItemView>("HomeItemView");
  ComponentRegistry::Register<UnlockDialog>("UnlockDialog");
  ComponentRegistry::Register<DailyItemView>("DailyItemView");
  ComponentRegistry::Register<DailyCustomWidget>("DailyCustomWidget");
  ComponentRegistry::Register<PlateformWidget>("PlateformWidget");
  ComponentRegistry::Register<GameAssetWidget>("GameAssetWidget");
  ComponentRegistry::Register<GameAssetScrollWidget>("GameAssetScrollWidget");
  ComponentRegistry::Register<I18nText>("I18nText");
  // A separate entry from I18nText, because each key leads to exactly one class and templates may
  // name either.
  ComponentRegistry::Register<I18nTMPText>("I18nTMPText");
  // The play and finish screens are registered piece by piece: a view's entry does not cover the
  // toggles, rings or progress parts placed in its template.
  ComponentRegistry::Register<GameView>("GameView");
  ComponentRegistry::Register<ColorToggle>("ColorToggle");
  ComponentRegistry::Register<RingProcess>("RingProcess");
  ComponentRegistry::Register<FinishView>("FinishView");
  ComponentRegistry::Register<UnlockPropView>("UnlockPropView");
  ComponentRegistry::Register<ProgressWidget>("ProgressWidget");
  ComponentRegistry::Register<CoinsWidget>("CoinsWidget");
  ComponentRegistry::Register<UnlockProgressWidget>("UnlockProgressWidget");
  // Shop classes are listed in their own function. It runs under the same guard, so it is called
  // once from here.
  RegisterShopComponents();
}
