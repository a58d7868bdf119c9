/*
 * Stores subscriptions and delivers untyped sends; the typed Send in the header relies on the same
 * Snapshot and report methods. Add files one shared Entry under its name, its token and, if it has
 * one, its owner, and removal has to undo all of these. Delivery walks a snapshot without holding
 * the mutex and tests the removed flag just before each call, so handlers can change the lists
 * while they run. Argument texts for the observer come from formatters kept by type.
 */
#include "engine/bus/MessageBus.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/base/Log.h"

namespace eng {
namespace {
Logger& Log() {
  static Logger log = GetLogger("MessageBus");
  return log;
}
}  // namespace

struct MessageBus::Impl {
  // Removed entries stay in their list, flagged, until they are half of it: a board
  // of thousands of tiles leaving one by one must not rescan the list each time.
  struct List {
    std::vector<std::shared_ptr<Entry>> entries;
    // How many entries are flagged; the live count is the list's size minus this.
    size_t dead = 0;
  };
  mutable std::recursive_mutex mutex;
  // std::less<> lets a string_view be looked up without building a string.
  std::map<std::string, List, std::less<>> byName;
  std::unordered_map<Token, std::shared_ptr<Entry>> byToken;
  std::unordered_map<const void*, std::vector<Token>> byOwner;
  Token nextToken = 1;

  // Callers hold the mutex and settle byOwner themselves. The entry passed must not be byToken's
  // own pointer, which the erase below destroys.
  void Remove(const std::shared_ptr<Entry>& entry) {
    entry->removed = true;
    byToken.erase(entry->token);
    auto it = byName.find(entry->name);
    if (it == byName.end()) return;
    List& list = it->second;
    ++list.dead;
    // Of 4 entries, the first removal leaves dead at 1 and the list as it is; the second gives 2 *
    // 2 >= 4 and sweeps it down to the 2 live ones, still in subscription order.
    if (list.dead == list.entries.size()) {
      byName.erase(it);
    } else if (list.dead * 2 >= list.entries.size()) {
      std::erase_if(list.entries, [](const std::shared_ptr<Entry>& e) { return e->removed; });
      list.dead = 0;
    }
  }
  struct Formatter {
    std::function<std::string(const void*)> byPointer;
    std::function<std::string(const std::any&)> byAny;
  };
  std::unordered_map<std::type_index, Formatter> formatters;
};

namespace {

std::string JsonQuoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += fmt::format("\\u{:04x}", static_cast<unsigned>(c));
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

template <class T>
std::string JsonNumber(T value) {
  if constexpr (std::is_floating_point_v<T>) {
    // JSON has no form for NaN or infinity.
    if (!std::isfinite(value)) return "null";
  }
  return fmt::format("{}", value);
}

}  // namespace

MessageBus& MessageBus::Get() {
  // Never deleted, so objects destroyed at process exit can still unsubscribe.
  static MessageBus* bus = new MessageBus();
  return *bus;
}

MessageBus::MessageBus() : impl_(std::make_shared<Impl>()) {
  SetArgFormatter<int>([](const int& v) { return JsonNumber(v); });
  SetArgFormatter<unsigned>([](const unsigned& v) { return JsonNumber(v); });
  SetArgFormatter<int64_t>([](const int64_t& v) { return JsonNumber(v); });
  SetArgFormatter<uint64_t>([](const uint64_t& v) { return JsonNumber(v); });
  SetArgFormatter<float>([](const float& v) { return JsonNumber(v); });
  SetArgFormatter<double>([](const double& v) { return JsonNumber(v); });
  SetArgFormatter<bool>([](const bool& v) { return std::string(v ? "true" : "false"); });
  SetArgFormatter<std::string>([](const std::string& v) { return JsonQuoted(v); });
  SetArgFormatter<const char*>([](const char* const& v) { return v ? JsonQuoted(v) : std::string("null"); });
}

void MessageBus::AddFormatter(std::type_index type, std::function<std::string(const void*)> byPointer,
                              std::function<std::string(const std::any&)> byAny) {
  std::lock_guard lock(impl_->mutex);
  // A later formatter for the same type replaces the earlier one, built-in ones included.
  impl_->formatters[type] = {std::move(byPointer), std::move(byAny)};
}

std::string MessageBus::FormatValue(std::type_index type, const void* value) const {
  std::function<std::string(const void*)> format;
  {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->formatters.find(type);
    if (it == impl_->formatters.end()) return "null";
    // Copied so that it runs unlocked: a slow formatter does not hold up other threads, and
    // replacing it meanwhile does not destroy the one in use.
    format = it->second.byPointer;
  }
  return format(value);
}

std::string MessageBus::FormatAny(const std::any& value) const {
  std::function<std::string(const std::any&)> format;
  {
    std::lock_guard lock(impl_->mutex);
    // An empty any has type void, finds no formatter and comes out as "null".
    auto it = impl_->formatters.find(std::type_index(value.type()));
    if (it == impl_->formatters.end()) return "null";
    format = it->second.byAny;
  }
  return format(value);
}

void MessageBus::ObserveArgs(std::string_view name, const std::vector<std::string>& args) const {
  if (argsObserver_) argsObserver_(name, args);
}

MessageBus::Token MessageBus::Add(std::string name, std::shared_ptr<Entry> entry) {
  std::lock_guard lock(impl_->mutex);
  // Tokens start at 1 and are not reset by Clear, so an old token cannot hit a newer subscription
  // and 0 matches none.
  entry->token = impl_->nextToken++;
  Token token = entry->token;
  entry->name = name;
  if (entry->owner) impl_->byOwner[entry->owner].push_back(token);
  impl_->byToken.emplace(token, entry);
  impl_->byName[std::move(name)].entries.push_back(std::move(entry));
  return token;
}

void MessageBus::Unsubscribe(Token token) {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->byToken.find(token);
  if (it == impl_->byToken.end()) return;
  // A copy, since Remove erases the map's pointer and goes on using the entry.
  auto entry = it->second;
  if (entry->owner) {
    auto owned = impl_->byOwner.find(entry->owner);
    if (owned != impl_->byOwner.end()) {
      std::erase(owned->second, token);
      if (owned->second.empty()) impl_->byOwner.erase(owned);
    }
  }
  impl_->Remove(entry);
}

void MessageBus::UnsubscribeOwner(const void* owner) {
  if (!owner) return;
  std::lock_guard lock(impl_->mutex);
  auto owned = impl_->byOwner.find(owner);
  if (owned == impl_->byOwner.end()) return;
  const std::vector<Token> tokens = std::move(owned->second);
  // The owner's whole list goes at once; Remove then only has to deal with names and tokens.
  impl_->byOwner.erase(owned);
  for (Token token : tokens) {
    auto it = impl_->byToken.find(token);
    if (it != impl_->byToken.end()) impl_->Remove(std::shared_ptr<Entry>(it->second));
  }
}

bool MessageBus::HasSubscribers(std::string_view name) const { return SubscriberCount(name) > 0; }

size_t MessageBus::SubscriberCount(std::string_view name) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->byName.find(name);
  return it == impl_->byName.end() ? 0 : it->second.entries.size() - it->second.dead;
}

std::vector<std::shared_ptr<MessageBus::Entry>> MessageBus::Snapshot(std::string_view name) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->byName.find(name);
  if (it == impl_->byName.end()) return {};
  // The copied pointers keep each entry and its handler alive through a delivery, even when a
  // handler unsubscribes itself. Flagged entries may be among them, so callers test removed.
  return it->second.entries;
}

void MessageBus::SendArgs(std::string_view name, const std::vector<std::any>& args) {
  if (argsObserver_) {
    std::vector<std::string> texts;
    texts.reserve(args.size());
    for (const auto& a : args) texts.push_back(FormatAny(a));
    ObserveArgs(name, texts);
  }
  auto targets = Snapshot(name);
  for (auto& entry : targets) {
    // Another argument count is skipped without a log line, unlike in the typed Send.
    if (entry->removed || entry->arity != args.size()) continue;
    // bad_any_cast is itself a std::exception, so its handler has to come first.
    try {
      // The any_cast inside needs the exact type: an int given to a subscriber taking double is
      // reported, not converted.
      entry->untyped(args);
    } catch (const std::bad_any_cast&) {
      ReportWrongType(name, *entry, args.size());
    } catch (const std::exception& e) {
      ReportThrow(name, e.what());
    } catch (...) {
      ReportThrow(name, "unknown error");
    }
  }
  Observe(name, args.size());
}

void MessageBus::ReportWrongType(std::string_view name, const Entry& entry, size_t arity) const {
  Log()->error("message '{}' sent with {} argument(s) of other types than subscriber {} takes ({} argument(s))",
               name, arity, entry.token, entry.arity);
}

void MessageBus::ReportThrow(std::string_view name, const char* what) const {
  Log()->error("a subscriber of '{}' threw: {}", name, what);
}

// Drops the subscriptions only; formatters and both observers stay.
void MessageBus::Clear() {
  std::lock_guard lock(impl_->mutex);
  for (auto& [name, list] : impl_->byName) {
    // A delivery under way holds its own snapshot, and this flag is what keeps it from calling the
    // entries it has not reached.
    for (auto& e : list.entries) e->removed = true;
  }
  impl_->byName.clear();
  impl_->byToken.clear();
  impl_->byOwner.clear();
}

}  // namespace eng
