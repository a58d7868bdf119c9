/*
 * Registers the Ball component and defines its destructor.
 */
#include "gameplay/camera/Ball.h"

#include "engine/scene/ComponentRegistry.h"

PIXOLET_REGISTER_COMPONENT(Ball, "Ball")

Ball::~Ball() = default;
