#pragma once
// Base of every pooled object: told when it leaves and returns to its pool.
#include "engine/scene/Component.h"

class MonoPoolMgr;

class RecycleMono : public eng::Component {
 public:
  // The object goes back to its pool.
  virtual void Despawn() {}
  // The object is taken from its pool.
  virtual void Spawn() {}

  bool IsInPool() const { return inPool_; }

 private:
  friend class MonoPoolMgr;
  bool inPool_ = false;
};
