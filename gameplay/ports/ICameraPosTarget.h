#pragma once
// What a node object's parent does with the camera code its mark carries (the
// legacy path parent moves or fades the camera). Found with GetComponent on the
// parent object.
class ICameraPosTarget {
 public:
  virtual ~ICameraPosTarget() = default;
  virtual void UpdateCameraPos(int messID) = 0;
};
