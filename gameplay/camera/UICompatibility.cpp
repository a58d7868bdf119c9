/*
 * Hands the switch straight to the shared gesture recognizer and keeps no state itself.
 */
#include "gameplay/camera/UICompatibility.h"

#include "engine/input/GestureRecognizer.h"
#include "engine/scene/ComponentRegistry.h"

PIXOLET_REGISTER_COMPONENT(UICompatibility, "UICompatibility")

void UICompatibility::SetCompatibility(bool on) { eng::GestureRecognizer::Get().SetInterfaceCompatible(on); }
