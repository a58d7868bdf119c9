#pragma once
// The debug-options panel's model: option containers the game registers, each a
// list of entries in categories (switches, whole-number and decimal sliders
// with their range, actions). A window drawer shows it in debug runs; headless
// runs and tests read and drive it here. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct DebugPanelEntry {
  enum class Kind { Switch, WholeSlider, DecimalSlider, Action };
  Kind kind = Kind::Action;
  std::string name;
  std::string category;
  float minimum = 0.0f, maximum = 0.0f;  // sliders only
  std::function<float()> read;           // a switch reads 0 or 1
  std::function<void(float)> write;      // a slider's value is clamped to its range first
  std::function<void()> run;             // actions
  float shown = 0.0f;                    // the value the panel shows, refreshed by notices
};

class DebugOptionContainer {
 public:
  explicit DebugOptionContainer(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  void AddSwitch(std::string category, std::string name, std::function<bool()> read, std::function<void(bool)> write);
  void AddWholeSlider(std::string category, std::string name, int minimum, int maximum, std::function<int()> read,
                      std::function<void(int)> write);
  void AddDecimalSlider(std::string category, std::string name, float minimum, float maximum,
                        std::function<float()> read, std::function<void(float)> write);
  void AddAction(std::string category, std::string name, std::function<void()> run);

  const std::vector<DebugPanelEntry>& Entries() const { return entries_; }
  const DebugPanelEntry* Find(const std::string& name) const;
  // Categories in the order their first entry was added.
  std::vector<std::string> Categories() const;

  // What the panel does on a change by the tester: writes through the
  // container's setter (a slider clamps to its range), or runs the action.
  // False for an unknown name or a NaN value.
  bool Set(const std::string& name, float value);
  bool Run(const std::string& name);
  // The property-changed notice: the shown value of that entry is read again.
  void Refresh(const std::string& name);

 private:
  DebugPanelEntry& Add(DebugPanelEntry entry);
  std::string name_;
  std::vector<DebugPanelEntry> entries_;
};

class DebugOptionsPanel {
 public:
  static DebugOptionsPanel& Get();

  void AddContainer(std::shared_ptr<DebugOptionContainer> container);
  const std::vector<std::shared_ptr<DebugOptionContainer>>& Containers() const { return containers_; }
  DebugOptionContainer* Find(const std::string& containerName) const;

  // The panel exists in debug runs only; closed, it neither draws nor takes input.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsOpen() const { return enabled_ && open_; }
  void SetOpen(bool open) { open_ = open; }
  void Toggle() { open_ = !open_; }

  void Reset();

 private:
  DebugOptionsPanel() = default;
  std::vector<std::shared_ptr<DebugOptionContainer>> containers_;
  bool enabled_ = false;
  bool open_ = false;
};

}  // namespace eng
