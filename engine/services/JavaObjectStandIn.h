#pragma once
// A Java object answered on the desktop: each method is a function giving a
// text or an int. A method it lacks, or one called for the other result type,
// answers nothing with an error line, as the Java side would throw.
#include <functional>
#include <map>
#include <string>
#include <variant>

#include "engine/services/JavaBridge.h"

namespace eng {

class JavaObjectStandIn : public JavaObject {
 public:
  using Method = std::variant<std::function<std::string()>, std::function<int()>>;

  explicit JavaObjectStandIn(std::string className) : className_(std::move(className)) {}
  JavaObjectStandIn& Define(const std::string& method, Method answer);

  std::string ClassName() const override { return className_; }
  std::optional<std::string> CallString(const std::string& method) override;
  std::optional<int> CallInt(const std::string& method) override;

 private:
  std::string className_;
  std::map<std::string, Method> methods_;
};

}  // namespace eng
