#pragma once
// The recipe of a bead not yet taken from its pool: bitmap boards keep one per
// picture cell and build the bead only when play needs it.
#include <memory>

#include <glm/glm.hpp>

class BoardTally;

namespace DedodiZavo {

class NodeProxy;

class NodeProxyData {
 public:
  glm::vec3 position{0.0f};
  glm::vec3 eulerAngles{0.0f};
  glm::vec3 localScale{1.0f};
  bool IsSVG = false;
  bool IsCustom = false;  // recipe of a daily picture
  glm::vec4 Color{0.0f};
  int Pic_X = -1;
  int Pic_Y = -1;
  int colorIndex = -1;

  // The board's running counts: the built bead reports to them. countsForProgress:
  // the tile is not transparent; tallyCell: the picture cell (-1 none).
  std::shared_ptr<BoardTally> tally;
  bool countsForProgress = false;
  int tallyCell = -1;

  // Takes a bead from the pool "Node" and sets it up from the recipe; none when
  // the pool has nothing to give (logged).
  NodeProxy* buildNodeProxy() const;
  // buildNodeProxy, then what every caller does: end position where built,
  // start 0.3 above, start state, hidden on layer 4.
  NodeProxy* buildReadyNodeProxy() const;
  // The same at a detail level worked out once for a whole board.
  NodeProxy* buildReadyNodeProxy(int detailLevel) const;

 private:
  // colour: the bead's colour is written to its models (else left to the
  // caller); pose: the recipe's position and rotation are set (else the
  // caller sets its own pose right after).
  NodeProxy* Build(bool colour, bool pose) const;
};

}  // namespace DedodiZavo
