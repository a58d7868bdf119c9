#pragma once
// Holds the draw agents ("Node" for beads, "Tile" for tiles) and rebuilds the
// changed ones at the end of every frame. Only used when
// Global::IsActiveBufferMode() is on; every caller asks that switch first.
#include <memory>
#include <string>
#include <vector>

#include "core/singleton/Singleton.h"
#include "gameplay/scene/CommandBufferAgent.h"

class CommandBufferManager : public Singleton<CommandBufferManager> {
 public:
  static constexpr const char* kNodeAgent = "Node";
  static constexpr const char* kTileAgent = "Tile";

  std::vector<std::unique_ptr<CommandBufferAgent>> m_CommandBufferAgents;

  CommandBufferAgent& AddAgent(std::unique_ptr<CommandBufferAgent> agent);
  void Init();
  void Clear();
  // The first agent of that name, or none.
  CommandBufferAgent* Get(const std::string& name);
  // Rebuilds every agent that changed (the end-of-frame pass calls it).
  void RebuildAll();

 protected:
  void OnEndOfFrame() override { RebuildAll(); }
  void OnDestroyed() override { Clear(); }
};
