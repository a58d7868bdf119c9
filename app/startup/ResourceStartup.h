#pragma once
// What follows the main pack's update at start-up: the resource layer over the
// store's bundles with the sprite-atlas answerer, then the audio manager from
// its template. Once per process.
class ResourceStartup {
 public:
  // False (with a fatal line) when the loader cannot start or the audio manager
  // cannot be made.
  static bool AfterMainPack();
  static bool Done() { return done_; }
  static void Reset() { done_ = false; }

 private:
  static inline bool done_ = false;
};
