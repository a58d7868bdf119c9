/*
 * Keeps debug options behind one entry type, so that switches, whole sliders and decimal sliders
 * can be driven alike. The Add methods wrap typed getters and setters in float functions; Set and
 * Run find an entry by name and call its function. The shown value is read on adding and on
 * Refresh, and Set itself doesn't touch it. The panel is a single object that shares ownership of
 * the containers and holds the enabled and open flags.
 */
#include "engine/services/DebugOptionsPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace eng {
namespace {

Logger& Log() {
  static Logger log = GetLogger("DebugOptionsPanel");
  return log;
}

}  // namespace

// Reads the value once now, so the entry is right before any notice comes. The returned reference
// holds only until the next Add, which may move the entries.
DebugPanelEntry& DebugOptionContainer::Add(DebugPanelEntry entry) {
  if (entry.read) entry.shown = entry.read();
  entries_.push_back(std::move(entry));
  return entries_.back();
}

void DebugOptionContainer::AddSwitch(std::string category, std::string name, std::function<bool()> read,
                                     std::function<void(bool)> write) {
  DebugPanelEntry e;
  e.kind = DebugPanelEntry::Kind::Switch;
  e.category = std::move(category);
  e.name = std::move(name);
  e.minimum = 0.0f;
  e.maximum = 1.0f;
  e.read = [read = std::move(read)] { return read() ? 1.0f : 0.0f; };
  // Set clamps to 0..1 first, so -1 arrives as 0 and turns the switch off, while 0.4 turns it on.
  e.write = [write = std::move(write)](float v) { write(v != 0.0f); };
  Add(std::move(e));
}

void DebugOptionContainer::AddWholeSlider(std::string category, std::string name, int minimum, int maximum,
                                          std::function<int()> read, std::function<void(int)> write) {
  DebugPanelEntry e;
  e.kind = DebugPanelEntry::Kind::WholeSlider;
  e.category = std::move(category);
  e.name = std::move(name);
  e.minimum = static_cast<float>(minimum);
  e.maximum = static_cast<float>(maximum);
  e.read = [read = std::move(read)] { return static_cast<float>(read()); };
  // Rounds to the nearest whole number, halves away from zero: 2.5 writes 3 and -2.5 writes -3.
  e.write = [write = std::move(write)](float v) { write(static_cast<int>(std::lround(v))); };
  Add(std::move(e));
}

void DebugOptionContainer::AddDecimalSlider(std::string category, std::string name, float minimum, float maximum,
                                            std::function<float()> read, std::function<void(float)> write) {
  DebugPanelEntry e;
  e.kind = DebugPanelEntry::Kind::DecimalSlider;
  e.category = std::move(category);
  e.name = std::move(name);
  e.minimum = minimum;
  e.maximum = maximum;
  e.read = std::move(read);
  e.write = std::move(write);
  Add(std::move(e));
}

void DebugOptionContainer::AddAction(std::string category, std::string name, std::function<void()> run) {
  DebugPanelEntry e;
  e.kind = DebugPanelEntry::Kind::Action;
  e.category = std::move(category);
  e.name = std::move(name);
  e.run = std::move(run);
  Add(std::move(e));
}

// Categories play no part in the match, and the first entry added wins; Set and Run can't reach a
// later one of the same name.
const DebugPanelEntry* DebugOptionContainer::Find(const std::string& name) const {
  for (const auto& e : entries_) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

std::vector<std::string> DebugOptionContainer::Categories() const {
  std::vector<std::string> out;
  for (const auto& e : entries_) {
    if (std::find(out.begin(), out.end(), e.category) == out.end()) out.push_back(e.category);
  }
  return out;
}

bool DebugOptionContainer::Set(const std::string& name, float value) {
  const DebugPanelEntry* e = Find(name);
  if (!e || e->kind == DebugPanelEntry::Kind::Action || !e->write) return false;
  // NaN would pass through the clamp unchanged, and rounding it for a whole slider has no defined
  // result. Infinities go on and end at the range's limits.
  if (std::isnan(value)) {
    Log()->warn("{}: not a number, ignored", name);
    return false;
  }
  // The clamp needs a minimum no greater than the maximum, which the slider methods leave to their
  // callers.
  e->write(std::clamp(value, e->minimum, e->maximum));
  return true;
}

bool DebugOptionContainer::Run(const std::string& name) {
  const DebugPanelEntry* e = Find(name);
  if (!e || e->kind != DebugPanelEntry::Kind::Action || !e->run) return false;
  e->run();
  return true;
}

// Unlike Find, this updates every entry of that name; actions have no read and are passed over.
void DebugOptionContainer::Refresh(const std::string& name) {
  for (auto& e : entries_) {
    if (e.name == name && e.read) e.shown = e.read();
  }
}

DebugOptionsPanel& DebugOptionsPanel::Get() {
  static DebugOptionsPanel* panel = new DebugOptionsPanel();
  return *panel;
}

void DebugOptionsPanel::AddContainer(std::shared_ptr<DebugOptionContainer> container) {
  // Only the same object counts as a duplicate. Two containers with equal names are both kept, and
  // Find returns the first.
  if (!container || std::find(containers_.begin(), containers_.end(), container) != containers_.end()) return;
  containers_.push_back(std::move(container));
}

DebugOptionContainer* DebugOptionsPanel::Find(const std::string& containerName) const {
  for (const auto& c : containers_) {
    if (c->Name() == containerName) return c.get();
  }
  return nullptr;
}

void DebugOptionsPanel::SetEnabled(bool enabled) {
  enabled_ = enabled;
  // Without this, a panel disabled while open would be open again as soon as it is enabled.
  if (!enabled) open_ = false;
}

void DebugOptionsPanel::Reset() {
  containers_.clear();
  enabled_ = false;
  open_ = false;
}

}  // namespace eng
