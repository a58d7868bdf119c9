/*
 * Owns the draw agents and passes calls on to them in the order they were added; destruction takes
 * their buffers off the camera.
 */
#include "gameplay/scene/CommandBufferManager.h"

PIXOLET_REGISTER_COMPONENT(CommandBufferManager, "CommandBufferManager");

CommandBufferAgent& CommandBufferManager::AddAgent(std::unique_ptr<CommandBufferAgent> agent) {
  m_CommandBufferAgents.push_back(std::move(agent));
  // The reference stays valid as more agents come, since a growing vector moves the unique_ptrs
  // and not the agents.
  return *m_CommandBufferAgents.back();
}

void CommandBufferManager::Init() {
  for (auto& agent : m_CommandBufferAgents) agent->Init();
}

void CommandBufferManager::Clear() {
  for (auto& agent : m_CommandBufferAgents) agent->RemoveCommandBuffers();
}

CommandBufferAgent* CommandBufferManager::Get(const std::string& name) {
  for (auto& agent : m_CommandBufferAgents) {
    if (agent->Name() == name) return agent.get();
  }
  return nullptr;
}

void CommandBufferManager::RebuildAll() {
  for (auto& agent : m_CommandBufferAgents) agent->RebuildIfNeeded();
}
