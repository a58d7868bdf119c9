/*
 * Ties each shop component class to the type name that scene templates write for it, so a template
 * can ask for the component by that string. A name must match the templates' spelling exactly;
 * there is no other link.
 */
#include "ui/shop/ShopComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "ui/shop/PageView.h"
#include "ui/shop/PropSelectIconWidget.h"
#include "ui/shop/ShopDisplayTouchWidget.h"
#include "ui/shop/ShopPage.h"
#include "ui/shop/ShopView.h"

void RegisterShopComponents() {
  using eng::ComponentRegistry;
  ComponentRegistry::Register<SuperLoopPage>("SuperLoopPage");
  ComponentRegistry::Register<ShopPage>("ShopPage");
  ComponentRegistry::Register<PageView>("PageView");
  ComponentRegistry::Register<PropSelectWidget>("PropSelectWidget");
  ComponentRegistry::Register<PropSelectIconWidget>("PropSelectIconWidget");
  ComponentRegistry::Register<ShopDisplayTouchWidget>("ShopDisplayTouchWidget");
  ComponentRegistry::Register<ShopView>("ShopView");
}
