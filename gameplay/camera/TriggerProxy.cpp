/*
 * Defines the pure virtual destructor, which derived destructors still call.
 */
#include "gameplay/camera/TriggerProxy.h"

TriggerProxy::~TriggerProxy() = default;
