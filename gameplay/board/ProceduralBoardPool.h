#pragma once
// A board pool that makes its tiles and beads in code (BoardPieces) whenever it
// has none to hand out, and takes them back with PutBack. Tests, benchmarks and
// tools use it in place of the template pools.
#include <array>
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
  // A board asks for a tile and a bead per cell: those two have fixed slots,
  // found without a lookup by text; any other name keeps a list of its own.
  enum Kind { kTile, kNode, kKinds };
  struct Pieces {
    std::vector<eng::SceneObject*> free;
    int made = 0;
  };
  Pieces* Find(const std::string& poolName);
  const Pieces* Find(const std::string& poolName) const;
  Pieces& Slot(const std::string& poolName);

  std::array<Pieces, kKinds> kinds_;
  std::map<std::string, Pieces> others_;
};
