#include "tools/testsupport/LoopbackCdn.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>

namespace testsupport {
namespace fs = std::filesystem;

// Stalled requests each hold a server thread until released, and a test may
// stall every try of an updater: room for all of them.
constexpr size_t kServerThreads = 48;

struct LoopbackCdn::Impl {
  std::vector<std::string> roots;
  std::string basePath;
  httplib::Server server;
  std::thread thread;
  int port = 0;

  // Guards releaseGeneration, stopping, rules, hits, totalHits and oversizeBytes. The roots and
  // basePath are set in the constructor and only read afterwards, so handlers use them without it.
  mutable std::mutex mutex;
  std::condition_variable released;
  std::condition_variable hit;
  uint64_t releaseGeneration = 0;
  bool stopping = false;
  struct Rule {
    Fault fault = Fault::None;
    int times = -1;
  };
  std::map<std::string, Rule> rules;
  // Keyed by the path below the base and cumulative: neither ClearFaults nor Stop resets it.
  std::map<std::string, int> hits;
  int totalHits = 0;
  size_t oversizeBytes = 8u << 20;

  // The fault for this request; a stall also takes the release generation in
  // the same step as the hit is counted, so a release that follows a seen hit
  // always frees it.
  Fault TakeFault(const std::string& rel, uint64_t& generation) {
    std::lock_guard lock(mutex);
    ++hits[rel];
    ++totalHits;
    generation = releaseGeneration;
    hit.notify_all();
    auto it = rules.find(rel);
    if (it == rules.end()) return Fault::None;
    Fault f = it->second.fault;
    // With times 2 the first request leaves 1, the second reaches 0 and erases the rule, and the
    // third is served normally. A negative count fails the first test and stays for good. The
    // fault was copied out beforehand because erase invalidates the iterator.
    if (it->second.times > 0 && --it->second.times == 0) rules.erase(it);
    return f;
  }

  void Stall(uint64_t generation) {
    std::unique_lock lock(mutex);
    // Compares generations instead of using a flag: a request that took generation 3 passes at
    // once if a release has already made it 4, while later requests take 4 and stall anew.
    released.wait(lock, [&] { return stopping || releaseGeneration != generation; });
  }

  // The file under root that a request path names, or empty when it has none.
  std::string FileFor(const std::string& rel) const {
    // A leading slash must go because joining an absolute path to a root would discard the root.
    // The loop below compares whole components, so "a/../b" is refused but "a..b" is not.
    if (rel.empty() || rel.front() == '/' || rel.find('\\') != std::string::npos) return {};
    for (const auto& part : fs::path(rel)) {
      if (part == "..") return {};
    }
    for (const auto& root : roots) {
      fs::path file = fs::path(root) / rel;
      std::error_code ec;
      // The error_code overload returns false instead of throwing, so an unreadable root just
      // passes the search on to the next one.
      if (fs::is_regular_file(file, ec)) return file.string();
    }
    return {};
  }

  void Handle(const httplib::Request& req, httplib::Response& res) {
    // Requests outside the base path get 404 before TakeFault, so they count as no hit and use up
    // no fault.
    if (req.path.rfind(basePath, 0) != 0) {
      res.status = 404;
      return;
    }
    std::string rel = req.path.substr(basePath.size());
    uint64_t generation = 0;
    const Fault fault = TakeFault(rel, generation);
    switch (fault) {
      case Fault::NotFound:
        res.status = 404;
        res.set_content("not found", "text/plain");
        return;
      case Fault::ServerError:
        res.status = 500;
        res.set_content("server error", "text/plain");
        return;
      case Fault::Stall:
        // Waits without holding up other requests, as the wait gives up the mutex. Once freed, the
        // request gets 503, not the file.
        Stall(generation);
        res.status = 503;
        return;
      case Fault::BadJson:
        res.status = 200;
        res.set_content("{\"assetGameVersions\":[{\"gameName\":", "text/plain");
        return;
      case Fault::CutShort: {
        auto body = std::make_shared<std::string>(ReadFile(rel));
        // Half of a body under two bytes would be nothing, so a missing or tiny file is replaced
        // by 64 bytes, of which 32 are sent.
        if (body->size() < 2) *body = std::string(64, 'x');
        res.status = 200;
        res.set_content_provider(body->size(), "application/octet-stream",
                                 [body](size_t offset, size_t, httplib::DataSink& sink) {
                                   if (offset == 0) sink.write(body->data(), body->size() / 2);
                                   return offset == 0;  // false afterwards: the connection is dropped
                                 });
        return;
      }
      case Fault::Oversized:
      case Fault::OversizedDeclared: {
        size_t total = 0;
        {
          // Copied once under the lock, so a later SetOversizeBytes cannot change the length of an
          // answer already under way.
          std::lock_guard lock(mutex);
          total = oversizeBytes;
        }
        // Shared ownership keeps the chunk alive in the provider, which the server calls after
        // Handle has returned. With a total of 100000, it sends 65536 bytes and then 34464.
        auto chunk = std::make_shared<std::string>(64 * 1024, ' ');
        res.status = 200;
        auto provide = [chunk, total](size_t offset, httplib::DataSink& sink) {
          if (offset >= total) {
            sink.done();
            return true;
          }
          // false once the client has hung up: the server stops sending.
          return sink.write(chunk->data(), std::min(chunk->size(), total - offset));
        };
        if (fault == Fault::OversizedDeclared) {
          res.set_content_provider(total, "application/json",
                                   [provide](size_t offset, size_t, httplib::DataSink& sink) { return provide(offset, sink); });
        } else {
          res.set_chunked_content_provider("application/json", [provide](size_t offset, httplib::DataSink& sink) {
            return provide(offset, sink);
          });
        }
        return;
      }
      case Fault::None: break;
    }
    std::string file = FileFor(rel);
    // Checked here because ReadFile returns an empty string both for a missing file and for an
    // empty one, and only the first should be 404.
    if (file.empty()) {
      res.status = 404;
      res.set_content("not found", "text/plain");
      return;
    }
    res.status = 200;
    res.set_content(ReadFile(rel), "application/octet-stream");
  }

  std::string ReadFile(const std::string& rel) const {
    std::string file = FileFor(rel);
    if (file.empty()) return {};
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

LoopbackCdn::LoopbackCdn(std::string root, std::string basePath)
    : LoopbackCdn(std::vector<std::string>{std::move(root)}, std::move(basePath)) {}

LoopbackCdn::LoopbackCdn(std::vector<std::string> roots, std::string basePath) : impl_(std::make_unique<Impl>()) {
  // Keeps at least one root, which Root needs for its front().
  if (roots.empty()) roots.emplace_back(".");
  impl_->roots = std::move(roots);
  // Normalises to a slash at both ends, so "a" becomes "/a/" and an empty path "/". Handle relies
  // on this when it cuts off the prefix and expects a relative rest.
  if (basePath.empty() || basePath.front() != '/') basePath.insert(basePath.begin(), '/');
  if (basePath.back() != '/') basePath.push_back('/');
  impl_->basePath = std::move(basePath);
  // One request per connection, so Stop never waits on an idle keep-alive socket.
  impl_->server.set_keep_alive_max_count(1);
  impl_->server.new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
  impl_->server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { impl_->Handle(req, res); });
}

LoopbackCdn::~LoopbackCdn() { Stop(); }

bool LoopbackCdn::Start(int port) {
  // A second call while running keeps the current port, whatever port is asked for.
  if (impl_->thread.joinable()) return true;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = false;
  }
  if (port == 0) {
    impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
  } else {
    // Failure becomes -1, as with bind_to_any_port, so one test below covers both ways of binding.
    impl_->port = impl_->server.bind_to_port("127.0.0.1", port) ? port : -1;
  }
  if (impl_->port <= 0) return false;
  // The socket already listens, so clients may connect before the thread runs.
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  // stop() is ignored until the accept loop runs, so wait for it here.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!impl_->server.is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  return impl_->server.is_running();
}

void LoopbackCdn::Stop() {
  if (!impl_->thread.joinable()) return;
  {
    std::lock_guard lock(impl_->mutex);
    // Must come before the join: a stalled handler would otherwise keep its server thread, and the
    // join would wait for it. Setting it under the mutex means a handler about to wait cannot miss
    // the wake-up.
    impl_->stopping = true;
  }
  impl_->released.notify_all();
  impl_->server.stop();
  impl_->thread.join();
}

bool LoopbackCdn::IsRunning() const { return impl_->thread.joinable(); }
int LoopbackCdn::Port() const { return impl_->port; }
std::string LoopbackCdn::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(impl_->port) + impl_->basePath;
}
const std::string& LoopbackCdn::Root() const { return impl_->roots.front(); }

void LoopbackCdn::SetFault(const std::string& relPath, Fault fault, int times) {
  std::lock_guard lock(impl_->mutex);
  // Either value removes the rule. Any other call replaces the path's earlier rule together with
  // its remaining count.
  if (fault == Fault::None || times == 0) {
    impl_->rules.erase(relPath);
    return;
  }
  impl_->rules[relPath] = {fault, times};
}

void LoopbackCdn::ClearFaults() {
  std::lock_guard lock(impl_->mutex);
  impl_->rules.clear();
}

void LoopbackCdn::SetOversizeBytes(size_t bytes) {
  std::lock_guard lock(impl_->mutex);
  impl_->oversizeBytes = bytes;
}

void LoopbackCdn::ReleaseStalls() {
  {
    std::lock_guard lock(impl_->mutex);
    // Frees the requests stalled now; the rules stay, so the next request to a stalling path waits
    // again.
    ++impl_->releaseGeneration;
  }
  impl_->released.notify_all();
}

int LoopbackCdn::Hits(const std::string& relPath) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->hits.find(relPath);
  return it == impl_->hits.end() ? 0 : it->second;
}

bool LoopbackCdn::WaitForHits(const std::string& relPath, int count, double maxSeconds) const {
  std::unique_lock lock(impl_->mutex);
  auto reached = [&] {
    auto it = impl_->hits.find(relPath);
    return it != impl_->hits.end() && it->second >= count;
  };
  // Earlier hits count too, so this returns at once if the total is already reached. On time-out
  // it gives the condition's final value.
  return impl_->hit.wait_for(lock, std::chrono::duration<double>(maxSeconds), reached);
}

int LoopbackCdn::TotalHits() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->totalHits;
}

}  // namespace testsupport
