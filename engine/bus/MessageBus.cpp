#include "engine/bus/MessageBus.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "engine/base/Log.h"

namespace eng {
namespace {
Logger& Log() {
  static Logger log = GetLogger("MessageBus");
  return log;
}
}  // namespace

struct MessageBus::Impl {
  mutable std::recursive_mutex mutex;
  std::map<std::string, std::vector<std::shared_ptr<Entry>>, std::less<>> byName;
  Token nextToken = 1;
};

MessageBus& MessageBus::Get() {
  static MessageBus* bus = new MessageBus();
  return *bus;
}

MessageBus::MessageBus() : impl_(std::make_shared<Impl>()) {}

MessageBus::Token MessageBus::Add(std::string name, std::shared_ptr<Entry> entry) {
  std::lock_guard lock(impl_->mutex);
  entry->token = impl_->nextToken++;
  Token token = entry->token;
  impl_->byName[std::move(name)].push_back(std::move(entry));
  return token;
}

void MessageBus::Unsubscribe(Token token) {
  std::lock_guard lock(impl_->mutex);
  for (auto it = impl_->byName.begin(); it != impl_->byName.end(); ++it) {
    auto& list = it->second;
    for (auto e = list.begin(); e != list.end(); ++e) {
      if ((*e)->token == token) {
        (*e)->removed = true;
        list.erase(e);
        if (list.empty()) impl_->byName.erase(it);
        return;
      }
    }
  }
}

void MessageBus::UnsubscribeOwner(const void* owner) {
  if (!owner) return;
  std::lock_guard lock(impl_->mutex);
  for (auto it = impl_->byName.begin(); it != impl_->byName.end();) {
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [owner](const std::shared_ptr<Entry>& e) {
                                if (e->owner != owner) return false;
                                e->removed = true;
                                return true;
                              }),
               list.end());
    it = list.empty() ? impl_->byName.erase(it) : std::next(it);
  }
}

bool MessageBus::HasSubscribers(std::string_view name) const { return SubscriberCount(name) > 0; }

size_t MessageBus::SubscriberCount(std::string_view name) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->byName.find(name);
  return it == impl_->byName.end() ? 0 : it->second.size();
}

std::vector<std::shared_ptr<MessageBus::Entry>> MessageBus::Snapshot(std::string_view name) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->byName.find(name);
  if (it == impl_->byName.end()) return {};
  return it->second;
}

void MessageBus::SendArgs(std::string_view name, const std::vector<std::any>& args) {
  auto targets = Snapshot(name);
  for (auto& entry : targets) {
    if (entry->removed || entry->arity != args.size()) continue;
    try {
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

void MessageBus::Clear() {
  std::lock_guard lock(impl_->mutex);
  for (auto& [name, list] : impl_->byName) {
    for (auto& e : list) e->removed = true;
  }
  impl_->byName.clear();
}

}  // namespace eng
