/*
 * Pairs a copy-on-write handler list with a component that forwards engine hooks to such lists.
 * Each hook raises its matching event on the thread that called it, passing on the flag where
 * there is one. Adding or removing a handler publishes a changed copy, while a raise walks the
 * list it loaded at its start, so a change made during a raise shows from the next raise on.
 */
#pragma once
// Re-raises the frame and application notices as plain events. Handlers may be
// added and removed from any thread: each change swaps in a new handler list,
// so raising never takes a lock.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/singleton/Singleton.h"
#include "engine/physics/PhysicsStepListener.h"
#include "engine/physics/PhysicsWorld.h"

template <class... A>
class MulticastEvent {
 public:
  using Handler = std::function<void(A...)>;
  using Token = uint64_t;

  // The token names this one entry for Remove, so adding the same function twice gives two tokens
  // and two calls per raise.
  Token Add(Handler handler) {
    Token token = nextToken_.fetch_add(1);
    auto entry = std::make_pair(token, std::move(handler));
    // The entry is copied, not moved, because Replace may run this change again after losing a
    // race.
    Replace([&](List& list) { list.push_back(entry); });
    return token;
  }
  void Remove(Token token) {
    Replace([token](List& list) {
      for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->first == token) {
          list.erase(it);
          break;
        }
      }
    });
  }
  bool Empty() const {
    auto list = handlers_.load();
    return !list || list->empty();
  }
  void Raise(A... args) const {
    // The loaded pointer keeps this list alive while its handlers run, even if one of them removes
    // itself.
    auto list = handlers_.load();
    if (!list) return;
    for (const auto& entry : *list) {
      // The arguments are not forwarded, so one handler cannot move them away from the next.
      if (entry.second) entry.second(args...);
    }
  }

 private:
  using List = std::vector<std::pair<Token, Handler>>;
  template <class F>
  void Replace(F&& change) {
    auto current = handlers_.load();
    std::shared_ptr<const List> next;
    do {
      auto copy = current ? std::make_shared<List>(*current) : std::make_shared<List>();
      change(*copy);
      next = std::move(copy);
    } while (!handlers_.compare_exchange_weak(current, next));
  }
  // Null until the first change; a published list is never modified.
  std::atomic<std::shared_ptr<const List>> handlers_;
  std::atomic<Token> nextToken_{1};
};

class FrameEventCenter : public Singleton<FrameEventCenter>, public eng::PhysicsStepListener {
 public:
  MulticastEvent<> FrameEvent;
  MulticastEvent<> PhysicsStepEvent;  // once per step of the physics world
  MulticastEvent<> AfterFrameEvent;
  MulticastEvent<bool> PauseChangedEvent;
  MulticastEvent<bool> FocusChangedEvent;
  MulticastEvent<> QuitEvent;

  void OnPhysicsStep() override { PhysicsStepEvent.Raise(); }

 protected:
  void OnSingletonCreated() override { eng::PhysicsWorld::Get().AddStepListener(this); }
  void OnDestroyed() override { eng::PhysicsWorld::Get().RemoveStepListener(this); }
  void OnUpdate() override { FrameEvent.Raise(); }
  void OnAfterUpdate() override { AfterFrameEvent.Raise(); }
  void OnPause(bool paused) override { PauseChangedEvent.Raise(paused); }
  void OnFocus(bool focused) override { FocusChangedEvent.Raise(focused); }
  void OnQuit() override { QuitEvent.Raise(); }
};
