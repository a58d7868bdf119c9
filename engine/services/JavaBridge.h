#pragma once
// The Android Java bridge as the game calls it: make an object of a named Java
// class with no constructor arguments, then call its instance methods without
// arguments for a text or an int. The game reaches it through
// JavaBridge::Service(); the stand-in (classes answered on the desktop, see
// JavaBridgeStandIn) is used by default and tests put in a fake. A failed call
// (no such class or method, another result type) answers nothing and the
// bridge logs it, where the real bridge raises a Java exception.
#include <memory>
#include <optional>
#include <string>

namespace eng {

class JavaObject {
 public:
  virtual ~JavaObject() = default;
  virtual std::string ClassName() const = 0;
  virtual std::optional<std::string> CallString(const std::string& method) = 0;
  virtual std::optional<int> CallInt(const std::string& method) = 0;
};

class JavaBridgeService {
 public:
  virtual ~JavaBridgeService() = default;
  // Null when the class cannot be found.
  virtual std::shared_ptr<JavaObject> NewObject(const std::string& className) = 0;
};

class JavaBridge {
 public:
  static JavaBridgeService& Service();
  // Null: back to the stand-in.
  static void SetService(std::shared_ptr<JavaBridgeService> service);
};

}  // namespace eng
