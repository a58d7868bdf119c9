/*
 * Runs HTTP transfers on one worker thread with curl's multi interface and posts the results to
 * the main thread. Start and Abort only queue work under the mutex and wake the worker; Loop
 * empties both queues, drives curl and finishes what is done. Once queued, a Transfer belongs to
 * the worker: curl's callbacks fill its result until Finish detaches it and Deliver posts it. The
 * mutex guards the queues, the ids and the active count, while progress, activity and the stop
 * flag are atomics. Shutdown joins the worker before it frees the multi handle.
 */
#include "engine/net/HttpTransport.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/base/MainThread.h"
#include "engine/net/CurlLibrary.h"

namespace eng {
namespace {

// curl holds raw pointers to this object and its error buffer, so it must not move in memory while
// easy is attached. It is therefore passed around by unique_ptr, which moves only the ownership.
struct Transfer {
  HttpTransport::Id id = 0;
  TransferSpec spec;
  std::shared_ptr<TransferProgress> progress;
  HttpTransport::DoneFn onDone;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  TransferResult result;
  std::atomic<uint64_t>* activity = nullptr;
  const CurlLibrary* curl = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

// Runs on the worker, possibly many times for one reply. A cap of 0 means no limit; with a cap of
// 100 and 90 bytes held, a piece of 10 is kept and one of 11 ends the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  t->activity->fetch_add(1);
  const size_t bytes = size * count;
  const uint64_t cap = t->spec.maxBodyBytes;
  if (cap > 0 && t->result.body.size() + bytes > cap) {
    // Returning short makes curl stop the transfer with a write error.
    t->result.tooLarge = true;
    return 0;
  }
  t->result.body.append(data, bytes);
  return bytes;
}

// Gives the limit, not the real size, which is unknown once the transfer has been cut off.
std::string TooLargeText(uint64_t cap) {
  return "Response body over the limit of " + std::to_string(cap) + " bytes (larger than " + std::to_string(cap) + " bytes)";
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  t->activity->fetch_add(1);
  std::string line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (line.rfind("HTTP/", 0) == 0) {
    // A new status line (redirects, 100-continue): forget the previous reply's headers.
    t->result.headers.clear();
    // The reason phrase follows the second space: "HTTP/1.1 404 Not Found" gives "Not Found". A
    // line without a second space gives an empty text.
    auto firstSpace = line.find(' ');
    auto secondSpace = firstSpace == std::string::npos ? std::string::npos : line.find(' ', firstSpace + 1);
    t->result.statusText = secondSpace == std::string::npos ? std::string() : line.substr(secondSpace + 1);
  } else if (auto colon = line.find(':'); colon != std::string::npos) {
    std::string value = line.substr(colon + 1);
    // For a value of blanks only the search returns npos, and erase then empties the string.
    value.erase(0, value.find_first_not_of(" \t"));
    t->result.headers.emplace_back(line.substr(0, colon), value);
  }
  // curl takes any other count as a failure and ends the transfer, so skipped lines are reported
  // as used too.
  return size * count;
}

int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  if (!t->progress->connected.load()) {
    curl_off_t connectTime = 0;
    if (t->curl->EasyGetinfo(t->easy, CURLINFO_CONNECT_TIME_T, &connectTime) == CURLE_OK && connectTime > 0) {
      t->progress->connected.store(true);
    }
  }
  // Without a known total the fraction stays as it was. With one, 50 of 200 bytes stores 0.25.
  if (dlTotal > 0) {
    float f = static_cast<float>(static_cast<double>(dlNow) / static_cast<double>(dlTotal));
    // Never report 1 before the transfer is really over.
    t->progress->fraction.store(f > 0.999f ? 0.999f : f);
  }
  return 0;
}

// Takes over the transfer, which is freed on return. With drop set, its callback never runs.
void Deliver(std::unique_ptr<Transfer> t, bool drop = false) {
  if (drop) return;  // shutting down: the main thread is going away
  auto onDone = std::move(t->onDone);
  // Shared, so that the posted function can be copied and can still move the result out when it
  // runs.
  auto result = std::make_shared<TransferResult>(std::move(t->result));
  // Failed transfers also reach 1; an aborted one keeps its last fraction.
  if (result->end != TransferEnd::Aborted) t->progress->fraction.store(1.0f);
  MainThread::Post([onDone = std::move(onDone), result] {
    if (onDone) onDone(std::move(*result));
  });
}

}  // namespace

struct HttpTransport::Impl {
  std::mutex mutex;
  std::condition_variable idle;
  std::vector<std::unique_ptr<Transfer>> toAdd;
  std::vector<Id> toAbort;
  std::unordered_map<Id, std::unique_ptr<Transfer>> running;  // worker thread only
  // Counts queued and running transfers together.
  size_t active = 0;                                         // guarded by mutex
  Id nextId = 1;
  const CurlLibrary* curl = nullptr;  // null: curl is missing, curlMissing says why
  std::string curlMissing;
  CURLM* multi = nullptr;
  std::thread worker;
  std::atomic<bool> stopping{false};
  std::atomic<uint64_t> activity{0};  // bumps whenever a transfer moves
  int appliedMaxPerServer = -1;

  void Loop(HttpTransport* owner);
  void AddTransfer(std::unique_ptr<Transfer> t);
  void Finish(Id id, TransferEnd end, CURLcode code);
  void EnsureStarted(HttpTransport* owner);
  // Called after Deliver, so a waiter that sees zero knows the results are already posted, though
  // their callbacks may not have run.
  void FinishOne() {
    activity.fetch_add(1);
    {
      std::lock_guard lock(mutex);
      if (active > 0) --active;
    }
    idle.notify_all();
  }
};

HttpTransport& HttpTransport::Get() {
  // Left alive on purpose: curl and the thread are torn down by Shutdown at exit.
  static HttpTransport* transport = [] {
    MainThread::Pending();  // the queue must outlive the exit-time shutdown below
    auto* t = new HttpTransport();
    std::atexit([] { HttpTransport::Get().Shutdown(); });
    return t;
  }();
  return *transport;
}

// curl may be null afterwards. Start then fails each transfer, and the other methods test worker
// or multi before they use curl, as only a Start with curl present sets those.
HttpTransport::HttpTransport() : impl_(std::make_unique<Impl>()) {
  impl_->curl = CurlLibrary::Load(impl_->curlMissing);
}

HttpTransport::~HttpTransport() { Shutdown(); }

void HttpTransport::Impl::EnsureStarted(HttpTransport* owner) {
  // Called with mutex held.
  if (worker.joinable()) return;
  // A Start after Shutdown comes through here again; with the old flag still set, the new Loop
  // would stop on its first pass.
  stopping = false;
  multi = curl->MultiInit();
  // Never equal to a limit set through SetMaxConnectionsPerServer, so the new multi handle is
  // given its limit on the first pass.
  appliedMaxPerServer = -1;
  worker = std::thread([this, owner] { Loop(owner); });
}

HttpTransport::Id HttpTransport::Start(TransferSpec spec, std::shared_ptr<TransferProgress> progress, DoneFn onDone) {
  auto t = std::make_unique<Transfer>();
  t->spec = std::move(spec);
  t->activity = &impl_->activity;
  t->progress = progress ? std::move(progress) : std::make_shared<TransferProgress>();
  t->onDone = std::move(onDone);
  t->curl = impl_->curl;
  // Without curl the caller still gets an id, and the failure arrives through the posted callback.
  // This transfer is not counted as active.
  if (!impl_->curl) {
    {
      std::lock_guard lock(impl_->mutex);
      t->id = impl_->nextId++;
    }
    t->result.end = TransferEnd::Failed;
    t->result.error = impl_->curlMissing;
    const Id id = t->id;
    Deliver(std::move(t));
    return id;
  }
  Id id;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->EnsureStarted(this);
    id = impl_->nextId++;
    t->id = id;
    // Queued and counted under one lock. If the worker could finish it before the count rose,
    // active would stay at 1 and WaitIdle would run to its time limit.
    impl_->toAdd.push_back(std::move(t));
    ++impl_->active;
  }
  impl_->curl->MultiWakeup(impl_->multi);
  return id;
}

// An id that is unknown or already finished does no harm, since Finish finds nothing under it.
void HttpTransport::Abort(Id id) {
  {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->worker.joinable()) return;
    impl_->toAbort.push_back(id);
  }
  impl_->curl->MultiWakeup(impl_->multi);
}

void HttpTransport::SetMaxConnectionsPerServer(int count) {
  // curl reads 0 as no limit. The worker applies the value on its next pass, or on its first if it
  // has not started.
  maxPerServer_.store(count < 0 ? 0 : count);
  std::lock_guard lock(impl_->mutex);
  if (impl_->multi) impl_->curl->MultiWakeup(impl_->multi);
}

size_t HttpTransport::ActiveCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->active;
}

bool HttpTransport::WaitIdle(double maxRealSeconds) {
  std::unique_lock lock(impl_->mutex);
  return impl_->idle.wait_for(lock, std::chrono::duration<double>(maxRealSeconds), [&] { return impl_->active == 0; });
}

// Waits in rounds of quietSeconds. With 0.2 and 2.0, a round in which something moved is followed
// by another, a round without movement returns false, and 2 seconds end the wait in any case. Only
// headers, body data and endings count as movement.
bool HttpTransport::WaitSettled(double quietSeconds, double maxRealSeconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(maxRealSeconds));
  const auto quiet = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(quietSeconds));
  std::unique_lock lock(impl_->mutex);
  for (;;) {
    if (impl_->active == 0) return true;
    const uint64_t before = impl_->activity.load();
    const auto now = Clock::now();
    if (now >= deadline) return false;
    const auto until = std::min(deadline, now + quiet);
    impl_->idle.wait_until(lock, until, [&] { return impl_->active == 0; });
    if (impl_->active == 0) return true;
    if (impl_->activity.load() == before) return false;  // nothing moved: held, not settling
  }
}

void HttpTransport::Shutdown() {
  {
    std::lock_guard lock(impl_->mutex);
    // A joined worker is no longer joinable, so a second call returns here.
    if (!impl_->worker.joinable()) return;
    impl_->stopping = true;
  }
  impl_->curl->MultiWakeup(impl_->multi);
  // The mutex must be free by now, because the worker locks it while it finishes its transfers.
  impl_->worker.join();
  impl_->curl->MultiCleanup(impl_->multi);
  impl_->multi = nullptr;
}

void HttpTransport::Impl::AddTransfer(std::unique_ptr<Transfer> t) {
  CURL* easy = curl->EasyInit();
  t->easy = easy;
  curl->EasySetopt(easy, CURLOPT_URL, t->spec.url.c_str());
  // Keeps curl from using signals for time-outs, which do not mix with threads.
  curl->EasySetopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl->EasySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl->EasySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl->EasySetopt(easy, CURLOPT_FOLLOWLOCATION, t->spec.followRedirects ? 1L : 0L);
  curl->EasySetopt(easy, CURLOPT_MAXREDIRS, 5L);
  // Certificates and host names are always checked; nothing turns this off.
  curl->EasySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl->EasySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!t->spec.caFile.empty()) curl->EasySetopt(easy, CURLOPT_CAINFO, t->spec.caFile.c_str());
  if (t->spec.http11) curl->EasySetopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl->EasySetopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl->EasySetopt(easy, CURLOPT_WRITEDATA, t.get());
  curl->EasySetopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl->EasySetopt(easy, CURLOPT_HEADERDATA, t.get());
  // Needed for OnProgress to be called at all; curl's default is no progress reports.
  curl->EasySetopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl->EasySetopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl->EasySetopt(easy, CURLOPT_XFERINFODATA, t.get());
  curl->EasySetopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
  // Lets Loop get from a finished curl handle back to its Transfer.
  curl->EasySetopt(easy, CURLOPT_PRIVATE, t.get());
  // A declared length over the cap is refused before the body comes.
  if (t->spec.maxBodyBytes > 0)
    curl->EasySetopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->spec.maxBodyBytes));
  if (t->spec.method == "POST") {
    curl->EasySetopt(easy, CURLOPT_POST, 1L);
    // curl keeps this pointer and does not copy the body, so spec.body must stay unchanged until
    // the handle is cleaned up. The explicit size allows zero bytes in it.
    curl->EasySetopt(easy, CURLOPT_POSTFIELDS, t->spec.body.data());
    curl->EasySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->spec.body.size()));
  } else if (t->spec.method != "GET") {
    curl->EasySetopt(easy, CURLOPT_CUSTOMREQUEST, t->spec.method.c_str());
  }
  for (const auto& [name, value] : t->spec.headers) {
    std::string line = name + ": " + value;
    t->headerList = curl->SlistAppend(t->headerList, line.c_str());
  }
  // Without this curl adds "Expect: 100-continue" to larger POSTs and waits for it.
  t->headerList = curl->SlistAppend(t->headerList, "Expect:");
  curl->EasySetopt(easy, CURLOPT_HTTPHEADER, t->headerList);
  // This transfer never enters running, so Finish cannot release it: the handles are freed and the
  // count lowered here.
  if (curl->MultiAddHandle(multi, easy) != CURLM_OK) {
    t->result.end = TransferEnd::Failed;
    t->result.error = "could not start the transfer";
    curl->SlistFreeAll(t->headerList);
    curl->EasyCleanup(easy);
    Deliver(std::move(t));
    FinishOne();
    return;
  }
  running.emplace(t->id, std::move(t));
}

// The way out for a transfer in running, whether done, failed or aborted. A second call for the
// same id returns early, as when an abort arrives after completion.
void HttpTransport::Impl::Finish(Id id, TransferEnd end, CURLcode code) {
  auto it = running.find(id);
  if (it == running.end()) return;
  std::unique_ptr<Transfer> t = std::move(it->second);
  running.erase(it);
  // The handle must leave the multi handle before it is cleaned up.
  curl->MultiRemoveHandle(multi, t->easy);
  // curl refused the declared length, so OnBody never set the flag; setting it here gives both
  // cases the same error text.
  if (end == TransferEnd::Finished && code == CURLE_FILESIZE_EXCEEDED) t->result.tooLarge = true;
  if (end == TransferEnd::Finished && code != CURLE_OK) {
    end = TransferEnd::Failed;
    // The buffer holds the more detailed message when curl wrote one.
    t->result.error = t->errorBuffer[0] ? std::string(t->errorBuffer) : std::string(curl->EasyStrerror(code));
  }
  if (end == TransferEnd::Failed && t->result.tooLarge) {
    t->result.error = TooLargeText(t->spec.maxBodyBytes);
    t->result.body.clear();
    t->result.body.shrink_to_fit();
  }
  long status = 0;
  // Must be read before the clean-up below; it stays 0 when no reply came.
  curl->EasyGetinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
  t->result.status = status;
  t->result.end = end;
  if (end == TransferEnd::Aborted) t->result.error = "Request aborted";
  curl->SlistFreeAll(t->headerList);
  curl->EasyCleanup(t->easy);
  t->easy = nullptr;
  Deliver(std::move(t), stopping);
  FinishOne();
}

void HttpTransport::Impl::Loop(HttpTransport* owner) {
  for (;;) {
    std::vector<std::unique_ptr<Transfer>> adds;
    std::vector<Id> aborts;
    bool stop;
    {
      std::lock_guard lock(mutex);
      // Swapping keeps the lock short, and it must be released before AddTransfer or Finish, since
      // FinishOne takes it again.
      adds.swap(toAdd);
      aborts.swap(toAbort);
      stop = stopping;
    }
    int wanted = owner->maxPerServer_.load();
    if (wanted != appliedMaxPerServer) {
      curl->MultiSetopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(wanted));
      appliedMaxPerServer = wanted;
    }
    // Adds come before aborts, so a transfer started and aborted between two passes is already in
    // running when its abort is handled.
    for (auto& t : adds) AddTransfer(std::move(t));
    for (Id id : aborts) Finish(id, TransferEnd::Aborted, CURLE_OK);
    if (stop) {
      // Ids are copied because Finish erases from running.
      std::vector<Id> ids;
      for (const auto& [id, t] : running) ids.push_back(id);
      for (Id id : ids) Finish(id, TransferEnd::Aborted, CURLE_OK);
      return;
    }
    int stillRunning = 0;
    curl->MultiPerform(multi, &stillRunning);
    int queued = 0;
    while (CURLMsg* msg = curl->MultiInfoRead(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl->EasyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      // Id and result go by value, as msg is no longer valid once Finish has removed the handle.
      if (t) Finish(t->id, TransferEnd::Finished, msg->data.result);
    }
    // Sleeps until a socket or a curl timer is due, a wakeup comes, or a second passes. A wakeup
    // sent before this call is not lost: it makes the poll return at once.
    curl->MultiPoll(multi, nullptr, 0, 1000, nullptr);
  }
}

}  // namespace eng
