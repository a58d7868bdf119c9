#pragma once
// The string-keyed message bus: 0 to 3 typed arguments, delivered synchronously
// on the sender's thread to every current subscriber in subscription order.
// - A message without subscribers is dropped.
// - A subscriber registered with other argument types is a logged error; the
//   others still get the message.
// - A subscriber that throws is logged; the others still run.
// - Subscribing or unsubscribing while a message is delivered is safe: a new
//   subscriber gets the next message, a removed one gets no further call.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <vector>

namespace eng {

class MessageBus {
 public:
  using Token = uint64_t;

  static MessageBus& Get();

  template <class... A>
  Token Subscribe(std::string name, std::function<void(A...)> handler, const void* owner = nullptr) {
    static_assert(sizeof...(A) <= 3, "the bus carries at most three arguments");
    auto entry = std::make_shared<Entry>();
    entry->type = std::type_index(typeid(std::tuple<std::decay_t<A>...>));
    entry->arity = sizeof...(A);
    entry->owner = owner;
    entry->typed = std::function<void(std::decay_t<A>...)>(handler);
    entry->untyped = [handler](const std::vector<std::any>& args) {
      InvokeUntyped<std::decay_t<A>...>(handler, args, std::index_sequence_for<A...>{});
    };
    return Add(std::move(name), std::move(entry));
  }
  // Lambdas: the argument types are given explicitly, Subscribe<int, int>("X", [](int, int) {...}).
  template <class... A, class F>
  Token Subscribe(std::string name, F&& handler, const void* owner = nullptr) {
    return Subscribe<A...>(std::move(name), std::function<void(A...)>(std::forward<F>(handler)), owner);
  }

  void Unsubscribe(Token token);
  void UnsubscribeOwner(const void* owner);
  bool HasSubscribers(std::string_view name) const;
  size_t SubscriberCount(std::string_view name) const;

  template <class... A>
  void Send(std::string_view name, const A&... args) {
    static_assert(sizeof...(A) <= 3, "the bus carries at most three arguments");
    if (argsObserver_) ObserveArgs(name, {ArgText(args)...});
    auto targets = Snapshot(name);
    if (targets.empty()) return;
    std::type_index type(typeid(std::tuple<std::decay_t<A>...>));
    for (auto& entry : targets) {
      if (entry->removed) continue;
      if (entry->type != type) {
        ReportWrongType(name, *entry, sizeof...(A));
        continue;
      }
      auto* fn = std::any_cast<std::function<void(std::decay_t<A>...)>>(&entry->typed);
      try {
        (*fn)(args...);
      } catch (const std::exception& e) {
        ReportThrow(name, e.what());
      } catch (...) {
        ReportThrow(name, "unknown error");
      }
    }
    Observe(name, sizeof...(A));
  }

  // Untyped callers: every subscriber with as many arguments as given gets them,
  // each converted to its own argument types (a mismatch is a logged error).
  void SendArgs(std::string_view name, const std::vector<std::any>& args);

  // Sees every message sent (name and argument count), e.g. for --bus-trace.
  using Observer = std::function<void(std::string_view name, size_t arity)>;
  void SetObserver(Observer observer) { observer_ = std::move(observer); }

  // Sees every message as it is sent, before delivery and also when nobody
  // listens, with each argument as text: the built-in types as JSON values
  // (numbers, true/false, quoted strings); other types through their formatter,
  // else "null".
  using ArgsObserver = std::function<void(std::string_view name, const std::vector<std::string>& args)>;
  void SetArgsObserver(ArgsObserver observer) { argsObserver_ = std::move(observer); }
  template <class T>
  void SetArgFormatter(std::function<std::string(const T&)> format) {
    AddFormatter(std::type_index(typeid(T)),
                 [format](const void* value) { return format(*static_cast<const T*>(value)); },
                 [format](const std::any& value) { return format(std::any_cast<const T&>(value)); });
  }

  void Clear();

 private:
  struct Entry {
    Token token = 0;
    std::type_index type = typeid(void);
    size_t arity = 0;
    const void* owner = nullptr;
    std::string name;
    std::any typed;
    std::function<void(const std::vector<std::any>&)> untyped;
    bool removed = false;
  };

  template <class... A, class F, size_t... I>
  static void InvokeUntyped(F& handler, const std::vector<std::any>& args, std::index_sequence<I...>) {
    handler(std::any_cast<A>(args[I])...);
  }

  Token Add(std::string name, std::shared_ptr<Entry> entry);
  std::vector<std::shared_ptr<Entry>> Snapshot(std::string_view name) const;
  void ReportWrongType(std::string_view name, const Entry& entry, size_t arity) const;
  void ReportThrow(std::string_view name, const char* what) const;
  void Observe(std::string_view name, size_t arity) const {
    if (observer_) observer_(name, arity);
  }
  template <class T>
  std::string ArgText(const T& value) const {
    return FormatValue(std::type_index(typeid(std::decay_t<T>)), &value);
  }
  std::string FormatValue(std::type_index type, const void* value) const;
  std::string FormatAny(const std::any& value) const;
  void AddFormatter(std::type_index type, std::function<std::string(const void*)> byPointer,
                    std::function<std::string(const std::any&)> byAny);
  void ObserveArgs(std::string_view name, const std::vector<std::string>& args) const;

  struct Impl;
  std::shared_ptr<Impl> impl_;
  Observer observer_;
  ArgsObserver argsObserver_;
  MessageBus();
};

}  // namespace eng
