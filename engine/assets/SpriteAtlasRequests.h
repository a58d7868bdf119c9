#pragma once
// Late-bound sprite atlases: when the canvas layer meets a sprite whose atlas
// is not loaded it asks for the atlas by tag, and the game's answerers hand it
// one (or none). Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetObject.h"

namespace eng {

class SpriteAtlasRequests {
 public:
  using Answer = std::function<void(std::shared_ptr<AssetObject> atlas)>;

  class Answerer {
   public:
    virtual ~Answerer() = default;
    virtual void OnAtlasRequested(const std::string& tag, const Answer& answer) = 0;
  };

  // Each answerer at most once; Remove of one not added does nothing.
  static void Add(Answerer* answerer);
  static void Remove(Answerer* answerer);
  // Hands the request to every answerer in the order added. With none, the
  // requester is answered none at once, with a log line, so it never waits.
  static void Request(const std::string& tag, const Answer& answer);
  static size_t AnswererCount();

 private:
  static std::vector<Answerer*>& Answerers();
};

}  // namespace eng
