/*
 * Keeps one process-wide list of answerers and passes a request to them in turn, synchronously,
 * inside the caller's Request. The list holds bare pointers and owns none of them, so an answerer
 * has to be removed before it is destroyed.
 */
#include "engine/assets/SpriteAtlasRequests.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

std::vector<SpriteAtlasRequests::Answerer*>& SpriteAtlasRequests::Answerers() {
  // Never freed, so an answerer that lives until process exit can still call Remove.
  static auto* answerers = new std::vector<Answerer*>();
  return *answerers;
}

void SpriteAtlasRequests::Add(Answerer* answerer) {
  auto& list = Answerers();
  if (answerer && std::find(list.begin(), list.end(), answerer) == list.end()) list.push_back(answerer);
}

void SpriteAtlasRequests::Remove(Answerer* answerer) {
  auto& list = Answerers();
  list.erase(std::remove(list.begin(), list.end(), answerer), list.end());
}

void SpriteAtlasRequests::Request(const std::string& tag, const Answer& answer) {
  // An answerer may leave while answering; walk a copy and skip the ones gone.
  const auto answerers = Answerers();
  if (answerers.empty()) {
    GetLogger("Assets")->warn("nothing answers the sprite atlas request {}", tag);
    if (answer) answer(nullptr);
    return;
  }
  for (Answerer* answerer : answerers) {
    // An answerer added during the walk is not in the copy and misses this request.
    const auto& live = Answerers();
    if (std::find(live.begin(), live.end(), answerer) == live.end()) continue;
    answerer->OnAtlasRequested(tag, answer);
  }
}

size_t SpriteAtlasRequests::AnswererCount() { return Answerers().size(); }

}  // namespace eng
