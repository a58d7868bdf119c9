#pragma once
// What a tap on the play screen's mode switch toggles: the play screen's
// controller switches between placing and removing beads.
class IEditSwitch {
 public:
  virtual ~IEditSwitch() = default;
  virtual void onSwitchChange() = 0;
};
