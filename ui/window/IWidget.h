#pragma once
// A component that is given its data and releases it again.
#include <any>
#include <vector>

class IWidget {
 public:
  virtual ~IWidget() = default;
  virtual void Load(const std::vector<std::any>& param) = 0;
  virtual void Unload() = 0;
};
