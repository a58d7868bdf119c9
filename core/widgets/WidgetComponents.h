#pragma once
// Registers the countdown, capture and event-forwarding components for
// templates (once; later calls do nothing).
void RegisterWidgetComponents();
