/*
 * Answers Java calls from one table, keyed by class and then by method, with a separate map for
 * each result type. SetText and SetInt fill it, NewObject gives an object holding the bridge and a
 * class name, and that object's calls are noted first and then looked up. The lookup happens at
 * call time, so an answer scripted after the object was made still reaches it.
 */
#pragma once
// The tests' Java bridge: classes whose methods answer scripted texts and
// ints; a class or method not scripted answers nothing. Made with make_shared. Counts each object
// made and each call, by "Class.method".
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/JavaBridge.h"

namespace eng {

class JavaBridgeFake : public JavaBridgeService, public std::enable_shared_from_this<JavaBridgeFake> {
 public:
  void SetText(const std::string& className, const std::string& method, std::string value) {
    classes_[className].texts[method] = std::move(value);
  }
  void SetInt(const std::string& className, const std::string& method, int value) {
    classes_[className].ints[method] = value;
  }
  std::shared_ptr<JavaObject> NewObject(const std::string& className) override {
    // Counted before the lookup, so a request that ends in null still shows in Made().
    ++made_[className];
    if (!classes_.count(className)) return nullptr;
    // shared_from_this() throws std::bad_weak_ptr unless a shared_ptr already owns the fake.
    return std::make_shared<Object>(shared_from_this(), className);
  }
  int Made(const std::string& className) const {
    // find() leaves no zero entry behind, which operator[] would, and works on a const map.
    auto it = made_.find(className);
    return it == made_.end() ? 0 : it->second;
  }
  const std::vector<std::string>& Calls() const { return calls_; }

 private:
  struct Class {
    std::map<std::string, std::string> texts;
    std::map<std::string, int> ints;
  };
  class Object : public JavaObject {
   public:
    Object(std::shared_ptr<JavaBridgeFake> bridge, std::string className)
        : bridge_(std::move(bridge)), className_(std::move(className)) {}
    std::string ClassName() const override { return className_; }
    std::optional<std::string> CallString(const std::string& method) override {
      bridge_->calls_.push_back(className_ + "." + method);
      const auto& texts = bridge_->classes_[className_].texts;
      auto it = texts.find(method);
      if (it == texts.end()) return std::nullopt;
      return it->second;
    }
    std::optional<int> CallInt(const std::string& method) override {
      bridge_->calls_.push_back(className_ + "." + method);
      const auto& ints = bridge_->classes_[className_].ints;
      auto it = ints.find(method);
      if (it == ints.end()) return std::nullopt;
      return it->second;
    }

   private:
    // Shared ownership keeps the tables alive while an object is held, even after SetService has
    // put in another bridge.
    std::shared_ptr<JavaBridgeFake> bridge_;
    std::string className_;
  };
  std::map<std::string, Class> classes_;
  std::map<std::string, int> made_;
  std::vector<std::string> calls_;
};

}  // namespace eng
