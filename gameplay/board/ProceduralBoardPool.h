#pragma once
// A board pool that makes its tiles and beads in code (BoardPieces) whenever it
// has none to hand out, and takes them back with PutBack. Tests, benchmarks and
// tools use it in place of the template pools.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gameplay/ports/IBoardPool.h"

class ProceduralBoardPool : public IBoardPool {
 public:
  // Called on every new object before it is handed out (tests add fakes here).
  std::function<void(eng::SceneObject&)> onMade;

  eng::SceneObject* Get(const std::string& poolName) override;
  void PutBack(RecycleMono* obj) override;
  int Made(const std::string& poolName) const;

 private:
  std::map<std::string, std::vector<eng::SceneObject*>> free_;
  std::map<std::string, int> made_;
};
