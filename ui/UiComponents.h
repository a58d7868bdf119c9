#pragma once
// Registers every interface component by its template type name (and the core
// countdown, capture and event-forwarding ones), so views made only from
// templates find them. Once; later calls do nothing.
class UiComponents {
 public:
  static void RegisterAll();
};
