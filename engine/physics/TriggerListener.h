#pragma once
// Components on a collider's object (or on the object of the body it moves with)
// that implement this hear about trigger contacts, once per physics step:
// begin on the first step two colliders overlap, stay on each later step they
// still do, end on the first step they no longer do or one of them is gone.
namespace eng {

class Collider;

class TriggerListener {
 public:
  virtual ~TriggerListener() = default;
  virtual void OnTriggerBegin(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerEnd(Collider& other) {}
};

}  // namespace eng
