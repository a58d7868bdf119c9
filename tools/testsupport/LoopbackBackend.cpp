#include "tools/testsupport/LoopbackBackend.h"

#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <dirent.h>
#include <mutex>
#include <thread>

#include "tools/testsupport/TlsFiles.h"

namespace testsupport {
namespace {

using Json = nlohmann::json;

// Held requests each keep a server thread until released.
constexpr size_t kServerThreads = 48;
// One byte past 4 MiB: 4 * 1024 * 1024 + 1 = 4194305 bytes, sent as the body for Fault::Oversize.
constexpr size_t kOversizeBytes = 4u * 1024u * 1024u + 1u;

// Lower-case hex, high half of each byte first, so the byte 0xAF becomes "af" and a digest of 16
// bytes gives 32 characters. Signature hashes this text again, so the letter case matters.
std::string Md5Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(hex[digest[i] >> 4]);
    out.push_back(hex[digest[i] & 15]);
  }
  return out;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Encrypts or decrypts in one pass with the cipher's default block padding. The key size is
// checked first because the cipher reads 16 bytes from a bare pointer. On false, out may hold
// partial data and must not be used.
bool AesEcb(bool encrypt, const std::string& input, const std::string& key, std::string& out) {
  if (key.size() != 16) return false;
  CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_128_ecb(), nullptr,
                                    reinterpret_cast<const unsigned char*>(key.data()), nullptr, encrypt) != 1) {
    return false;
  }
  // Padding adds 1 to 16 bytes, a whole block when the input already fills its blocks: 16 bytes in
  // give 32 out. The spare block covers that, and the resize below trims to what was written.
  out.assign(input.size() + 16, '\0');
  int written = 0, last = 0;
  auto* bytes = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(context.get(), bytes, &written, reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(context.get(), bytes + written, &last) != 1) {
    return false;
  }
  out.resize(static_cast<size_t>(written + last));
  return true;
}

bool IsEventRoute(const std::string& path) {
  return path == "/v2/in-app-liquidate" || path == "/v2/in-app-behavior" || path == "/v2/in-app-ad";
}

// The size test must come first: CRYPTO_memcmp reads a.size() bytes from both strings and would
// run past a shorter b.
bool SameSecret(const std::string& a, const std::string& b) {
  // The length of a signature is no secret; its digits are compared in constant time.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// Ends the connection with a reset: linger 0, then the socket is swapped for
// an unconnected one, which closes it at once; the server's own writes and
// close then land on the stand-in socket.
void ResetConnection(int localPort, int remotePort) {
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return;
  while (dirent* entry = readdir(dir)) {
    const int fd = std::atoi(entry->d_name);
    // Skips the standard streams, and also "." and "..", which atoi turns into 0.
    if (fd <= 2) continue;
    sockaddr_in local{}, peer{};
    socklen_t localLength = sizeof(local), peerLength = sizeof(peer);
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 || local.sin_family != AF_INET) continue;
    // A listening socket has no peer, so this call fails for it and the listener is left alone.
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) continue;
    // The pair of ports picks out the server's end. If the client lives in the same process, its
    // end has the two ports swapped and does not match.
    if (ntohs(local.sin_port) != localPort || ntohs(peer.sin_port) != remotePort) continue;
    linger hard{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
    const int standIn = socket(AF_INET, SOCK_STREAM, 0);
    if (standIn >= 0) {
      // dup2 closes the old connection and reuses its number in one step. The server still holds
      // that number, so a plain close could let another thread's new socket take it and receive
      // the server's writes.
      dup2(standIn, fd);
      close(standIn);
    }
    break;
  }
  closedir(dir);
}

}  // namespace

// The mutex guards the fields declared after it. Those before it are set by the constructor and
// Start, and are read without the lock.
struct LoopbackBackend::Impl {
  Options options;
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  int port = 0;
  std::string error;
  TlsFiles tls;

  mutable std::mutex mutex;
  std::condition_variable changed;
  // Counts calls of ReleaseHeld. A held request waits for the number to change from the one it saw
  // on arrival, so a release frees those already waiting and not those that come later.
  uint64_t releaseGeneration = 0;
  int held = 0;
  int peakHeld = 0;
  bool stopping = false;
  struct Rule {
    FaultSpec spec;
    // Uses left; a negative number never runs out.
    int times = -1;
  };
  // Keyed by route prefix, written without the leading "/v2".
  std::map<std::string, Rule> rules;
  std::map<std::string, Json> users;
  int nextUser = 1;
  Json switchers = Json{{"onlineVersion", "2.0"}, {"finishRewardMoney", 80}, {"showDailyModule", true}};
  std::string ut = "m";
  std::vector<Seen> seen;
  std::vector<EventBatch> batches;

  // Finds the rule with the longest matching prefix and uses it up by one. With rules for "/" and
  // "/user/", the route "/user/u000001" takes the second. A rule set for 2 uses goes to 1, then to
  // 0 and is erased, so the spec is copied out first. No match gives a default FaultSpec.
  FaultSpec TakeFault(const std::string& route) {
    std::lock_guard lock(mutex);
    auto best = rules.end();
    for (auto it = rules.begin(); it != rules.end(); ++it) {
      if (route.rfind(it->first, 0) == 0 && (best == rules.end() || it->first.size() > best->first.size())) best = it;
    }
    if (best == rules.end()) return {};
    FaultSpec spec = best->second.spec;
    if (best->second.times > 0 && --best->second.times == 0) rules.erase(best);
    return spec;
  }

  // Blocks the calling server thread until ReleaseHeld or Stop. The caller must not hold the
  // mutex, which is not recursive.
  void Hold() {
    std::unique_lock lock(mutex);
    ++held;
    peakHeld = std::max(peakHeld, held);
    // Wakes WaitForHeld, which waits on the same condition variable for the new count.
    changed.notify_all();
    const uint64_t generation = releaseGeneration;
    changed.wait(lock, [&] { return stopping || releaseGeneration != generation; });
    --held;
  }

  // Returns the position in the list, which Answered later uses to fill in the status.
  size_t Record(Seen s) {
    std::lock_guard lock(mutex);
    seen.push_back(std::move(s));
    return seen.size() - 1;
  }
  void Answered(size_t index, int status) {
    std::lock_guard lock(mutex);
    // ResetCounts may have emptied the list while this request was being served, so the index can
    // lie past its end.
    if (index < seen.size()) seen[index].status = status;
  }

  std::string Base() const { return std::string(options.tlsFolder.empty() ? "http" : "https") + "://127.0.0.1:" + std::to_string(port); }

  // The user of a route, made when the id is "no_user_id" or unknown here.
  Json& UserFor(const std::string& id, bool& isNew) {
    // Becomes true only when an id is issued here. An unknown id sent by the client gets a fresh
    // user under that same id but does not count as new. The caller must hold the mutex; the
    // returned reference survives later insertions because std::map does not move its nodes.
    isNew = false;
    if (id != "no_user_id") {
      auto it = users.find(id);
      if (it != users.end()) return it->second;
    }
    std::string newId = id;
    if (id == "no_user_id") {
      char text[16];
      // The first id issued is "u000001".
      std::snprintf(text, sizeof(text), "u%06d", nextUser++);
      newId = text;
      isNew = true;
    }
    Json user = {{"user_id", newId}, {"name", nullptr}, {"user_name", nullptr}, {"coins", 100},
                 {"country_code", nullptr}, {"email", nullptr}, {"device_token", nullptr}, {"ut", ut},
                 {"first_signup_user", 0}, {"custom_group", nullptr}, {"timezone", 0}};
    return users[newId] = user;
  }

  static std::string Tail(const std::string& route, const std::string& prefix) { return route.substr(prefix.size()); }

  Json Wallet() const {
    return Json{{"available_currency_list", Json::array({{{"currency", "USD"}, {"desc", "US dollar"}}})},
                {"available_card_type_list", Json::array({{{"card_type", "gift"}, {"desc", "Gift card"}}})},
                {"card_list", Json::array({{{"currency", ""}, {"worth", "5"}, {"price", 4.99}, {"card_type", "gift"}}})},
                {"wallet", {{"redeemed_card_count", 0}, {"redeemed_card_list", Json::array()}}}};
  }

  static Json CardItem(int timestamp) {
    return Json{{"currency", "USD"}, {"worth", "5"}, {"card_type", "gift"}, {"card_timestamp", timestamp},
                {"cool_down_remain_time", 0}, {"status", "ready"}, {"claim_code", "CODE-" + std::to_string(timestamp)}};
  }

  // The reply of a client API route, or null for an unknown one.
  Json Answer(const std::string& method, const std::string& route, const Json& body,
              const httplib::Request& req, bool withSwitches) {
    // Held for the whole reply, since UserFor hands out references into the map. Nothing called
    // from here may lock again, so TakeFault and Hold have to run before Answer.
    std::lock_guard lock(mutex);
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    bool isNew = false;
    // Gives null for an absent field, so a lookup in the client's body does not throw.
    auto text = [&](const char* name) -> Json {
      auto it = body.find(name);
      return it == body.end() ? Json() : *it;
    };
    if (method == "POST" && route.rfind("/user/", 0) == 0) {
      Json& user = UserFor(Tail(route, "/user/"), isNew);
      const std::string action = body.value("action", "");
      const Json sent = body.contains("user") && body["user"].is_object() ? body["user"] : Json::object();
      if (action == "sign_in" || action == "modify_user_type") {
        // Is 1 only in the reply to the request that was issued a new id; the next sign-in with
        // that id sets it back to 0.
        user["first_signup_user"] = isNew ? 1 : 0;
        // A type sent by the client counts only for modify_user_type. A sign_in resets the user to
        // the server's current type, which is how SetUserType reaches users that already exist.
        user["ut"] = action == "modify_user_type" && sent.contains("ut") ? sent["ut"] : Json(ut);
        for (const char* field : {"name", "country_code", "timezone"}) {
          if (sent.contains(field)) user[field] = sent[field];
        }
        if (action == "sign_in" && sent.contains("custom_group")) user["custom_group"] = sent["custom_group"];
        Json reply = {{"user", user}};
        // Under Fault::NoSwitches the whole remote_config object is left out, not just emptied.
        if (withSwitches) {
          reply["remote_config"] = {{"switchers_config", switchers}, {"app_info_config", {{"onlineVersion", "2.0"}, {"appId", ""}}}};
        }
        reply["utc_time"] = now;
        return reply;
      }
      if (action == "update_user") {
        for (const char* field : {"user_name", "email", "custom_group"}) {
          if (sent.contains(field)) user[field] = sent[field];
        }
        return Json{{"user", user}};
      }
      if (action == "update_coins_count") {
        int64_t change = 0;
        // Adds up the signed changes; anything but an array counts as no change. A user with 100
        // coins and changes of 30 and -10 ends at 120.
        for (const auto& item : text("change_list").is_array() ? text("change_list") : Json::array()) {
          change += item.value("coins_count_change", int64_t{0});
        }
        user["coins"] = user.value("coins", int64_t{0}) + change;
        return Json{{"user", user}};
      }
      // Null makes Handle answer 404. The user may already have been created by the lookup above.
      return nullptr;
    }
    if (method == "POST" && route.rfind("/coins/cost/", 0) == 0) {
      Json& user = UserFor(Tail(route, "/coins/cost/"), isNew);
      const int64_t cost = body.value("cost_coins", int64_t{0});
      const int64_t coins = user.value("coins", int64_t{0});
      // A refusal still travels with HTTP status 200 and shows only in error_code. With 100 coins,
      // a cost of 120 is refused and leaves the balance as it was, while a cost of 100 leaves 0.
      if (cost > coins) return Json{{"user", user}, {"error_code", 1}, {"error_msg", "not enough coins"}};
      user["coins"] = coins - cost;
      return Json{{"user", user}, {"error_code", 0}, {"error_msg", ""}};
    }
    if (method == "POST" && route.rfind("/bonus/video_bonus/", 0) == 0) {
      Json& user = UserFor(Tail(route, "/bonus/video_bonus/"), isNew);
      const int64_t reward = body.value("game_reward", int64_t{0});
      user["coins"] = user.value("coins", int64_t{0}) + reward;
      return Json{{"user", user}, {"reward", reward}, {"error_code", 0}, {"error_msg", ""}};
    }
    // The times are in milliseconds and span one hour either side of now, so the event is running
    // whenever it is asked for. The event_id of the query is echoed back, or "e1" stands in.
    const Json event = {{"event_id", req.has_param("event_id") ? req.get_param_value("event_id") : "e1"},
                        {"start_timestamp", now - 3600000}, {"deadline_timestamp", now + 3600000},
                        {"title", "Weekly beads"}, {"desc", ""}, {"status", "running"},
                        {"reward_config", {{"reward_list", Json::array()}}},
                        {"config", {{"rule", {{"type", "score"}, {"message", ""}}},
                                    {"season", {{"id", "s1"}, {"title1", ""}, {"title2", ""}}}}}};
    if (method == "GET" && route.rfind("/tbc/game_event/event_feeds/", 0) == 0) return Json{{"current_event", event}};
    if (method == "GET" && route.rfind("/tbc/game_event/specific_event/", 0) == 0) return event;
    if (method == "POST" && route.rfind("/tbc/game_event/update_score/", 0) == 0) {
      return Json{{"is_new_high_score", true},
                  {"user_record", {{"user_id", Tail(route, "/tbc/game_event/update_score/")},
                                   {"score_number_part", text("score_number_part")},
                                   {"score_unit_part", text("score_unit_part")},
                                   {"event_id", text("event_id")}, {"has_got_reward", 0}}}};
    }
    if (method == "GET" && route.rfind("/tbc/game_event/leader_board/", 0) == 0) {
      return Json{{"top_list", Json::array()}, {"nearby_list", Json::array()}, {"user_rank", 1}, {"total_player_count", 1}};
    }
    if (method == "GET" && route.rfind("/tbc/user/user_data/", 0) == 0) return Json{{"store_ui_param_index", 0}};
    // An empty object is not null, so this is answered with 200 and "{}" rather than 404.
    if (method == "POST" && route.rfind("/tbc/user/upload_user_data/", 0) == 0) return Json::object();
    if (method == "GET" && route.rfind("/tbc/sync_time/", 0) == 0) return Json{{"utc_time", now}};
    if (method == "POST" && route.rfind("/wallet/refresh_status/", 0) == 0) return Wallet();
    if (method == "POST" && route.rfind("/wallet/claim_card/", 0) == 0) {
      Json reply = Wallet();
      Json& user = UserFor(Tail(route, "/wallet/claim_card/"), isNew);
      // Replaces the empty wallet of the base reply with one redeemed card, whose claim code is
      // "CODE-1000".
      reply["wallet"] = {{"redeemed_card_count", 1}, {"redeemed_card_list", Json::array({CardItem(1000)})}};
      reply["user"] = user;
      reply.erase("available_currency_list");
      reply.erase("available_card_type_list");
      return reply;
    }
    if (method == "POST" && route.rfind("/wallet/get_code/", 0) == 0) {
      // The code is built from the timestamp alone, so asking with 1000 returns the same
      // "CODE-1000" that claim_card lists.
      return CardItem(body.value("card_timestamp", 0));
    }
    return nullptr;
  }

  // The event collector's side of a request already recorded at index.
  void HandleEvents(const httplib::Request& req, httplib::Response& res, size_t index,
                    const std::map<std::string, std::string>& headers) {
    auto answer = [&](int status, const std::string& text) {
      res.status = status;
      res.set_content(text, "application/json");
      Answered(index, status);
    };
    // Drops "/v2", so that fault rules use the same prefixes here as for the client API.
    const std::string route = req.path.substr(3);
    auto type = headers.find("Content-Type");
    // Event posts branch off in Handle before its header and accesskey checks, so the content type
    // is the only header required here.
    if (req.method != "POST" || type == headers.end() || type->second != "application/json") {
      return answer(400, "{\"error\":\"a JSON post is expected\"}");
    }
    const Json body = Json::parse(req.body, nullptr, false);
    // A body that does not parse yields a discarded value instead of an exception, and that fails
    // is_object.
    if (!body.is_object() || body.size() != 1 || !body.contains("data") || !body["data"].is_string()) {
      return answer(400, "{\"error\":\"the body is one object with data\"}");
    }
    std::string plain;
    if (!DecryptEvents(body["data"].get<std::string>(), options.eventKey, plain)) {
      return answer(400, "{\"error\":\"bad cipher text\"}");
    }
    // The ordered type keeps the keys as the client wrote them, so tests can compare their order.
    nlohmann::ordered_json batch = nlohmann::ordered_json::parse(plain, nullptr, false);
    if (!batch.is_object() || !batch.contains("events") || !batch["events"].is_array()) {
      return answer(400, "{\"error\":\"not an event batch\"}");
    }
    // Taken only once the batch has proved readable, so a malformed post does not use up a counted
    // fault.
    const FaultSpec fault = TakeFault(route);
    switch (fault.fault) {
      case Fault::Status: return answer(fault.status, fault.body);
      case Fault::Hold:
        Hold();
        return answer(503, "{}");
      case Fault::Reset: ResetConnection(req.local_port, req.remote_port); return;
      // The remaining fault kinds have no effect on event routes, though a counted rule has still
      // lost one use.
      default: break;
    }
    if (options.print) {
      std::printf("%s %s\n", route.c_str(), plain.c_str());
      std::fflush(stdout);
    }
    // Counted as delivered only once the whole answer has been written.
    auto text = std::make_shared<std::string>("{}");
    // Held by shared pointers because the callbacks below run after this function has returned.
    // The text is printed above, before it is moved from here.
    auto kept = std::make_shared<EventBatch>(EventBatch{route, std::move(batch), std::move(plain)});
    res.status = 200;
    Answered(index, 200);
    res.set_content_provider(
        text->size(), "application/json",
        [text](size_t offset, size_t length, httplib::DataSink& sink) {
          sink.write(text->data() + offset, length);
          return true;
        },
        [this, kept](bool success) {
          // A batch whose answer did not get through is dropped, so a client that sends it again
          // does not leave it in the list twice.
          if (!success) return;
          std::lock_guard lock(mutex);
          batches.push_back(std::move(*kept));
        });
  }

  void Handle(const httplib::Request& req, httplib::Response& res) {
    Seen s;
    s.method = req.method;
    s.path = req.path;
    const size_t q = req.target.find('?');
    s.query = q == std::string::npos ? std::string() : req.target.substr(q + 1);
    // The target is still percent-encoded while req.path is decoded. "/v2/user/a%20b?x=1" gives
    // the raw path "/v2/user/a%20b", the query "x=1" and the path "/v2/user/a b". Without a query,
    // q is npos and substr takes the whole target.
    s.rawPath = req.target.substr(0, q);
    for (const char* name : {"Content-Type", "Platform", "BundleID", "Client-Version"}) {
      // Only headers that were sent are stored, so a test can tell a missing one from an empty
      // one.
      if (req.has_header(name)) s.headers[name] = req.get_header_value(name);
    }
    s.body = req.body;
    Json body = Json::parse(req.body, nullptr, false);
    // Lets the lookups below run on any input; the bytes as sent stay in s.body.
    if (!body.is_object()) body = Json::object();
    if (body.contains("action") && body["action"].is_string()) s.action = body["action"];
    if (req.method == "POST") {
      const std::string sent = req.has_param("accesskey") ? req.get_param_value("accesskey") : std::string();
      // Signed over the raw bytes, because writing the parsed JSON out again could change spacing
      // or key order and so the digest.
      s.signatureOk = SameSecret(sent, Signature(req.body, options.key));
    }
    const bool signatureOk = s.signatureOk;
    const std::map<std::string, std::string> headers = s.headers;
    // Recorded before any check, so refused requests show up in Requests as well. The two values
    // copied above are needed because s is moved away here.
    const size_t index = Record(std::move(s));
    auto answer = [&](int status, const std::string& text) {
      res.status = status;
      res.set_content(text, "application/json");
      Answered(index, status);
    };
    if (options.print) {
      std::printf("%s %s%s%s\n", req.method.c_str(), req.path.c_str(), body.contains("action") ? " " : "",
                  body.value("action", "").c_str());
      std::fflush(stdout);
    }
    // Also guarantees that cutting three characters leaves a leading slash: "/v2/user/x" becomes
    // "/user/x".
    if (req.path.rfind("/v2/", 0) != 0) return answer(404, "{\"error\":\"unknown route\"}");
    if (IsEventRoute(req.path)) return HandleEvents(req, res, index, headers);
    auto header = [&](const char* name) {
      auto it = headers.find(name);
      return it == headers.end() ? std::string() : it->second;
    };
    if (header("Content-Type") != "application/json" || header("Platform") != "android" || header("BundleID").empty() ||
        header("Client-Version").empty()) {
      return answer(400, "{\"error\":\"the client headers are missing\"}");
    }
    // Comes after the header check, so a post with both defects gets 400. GET requests need no
    // accesskey.
    if (req.method == "POST" && !signatureOk) return answer(403, "{\"error\":\"bad accesskey\"}");
    const std::string route = req.path.substr(3);
    // Requests refused above never reach this point and so do not use up a counted fault.
    const FaultSpec fault = TakeFault(route);
    switch (fault.fault) {
      case Fault::Status: return answer(fault.status, fault.body);
      case Fault::Hold:
        Hold();
        return answer(503, "{}");
      case Fault::CutShort: {
        // Promises 256 bytes and sends 128. The first call has offset 0 and succeeds; the second
        // has offset 128 and returns false, so the client sees the body end early.
        auto text = std::make_shared<std::string>(256, ' ');
        res.status = 200;
        res.set_content_provider(text->size(), "application/json", [text](size_t offset, size_t, httplib::DataSink& sink) {
          if (offset == 0) sink.write(text->data(), text->size() / 2);
          return offset == 0;  // false afterwards: the connection is dropped
        });
        return;
      }
      // No answer is written and Answered is not called, so the recorded request keeps its initial
      // status.
      case Fault::Reset: ResetConnection(req.local_port, req.remote_port); return;
      case Fault::BadJson: return answer(200, "{\"user\":");
      case Fault::Redirect:
        // Points back at this same server, so a client that follows the redirect appears as a
        // further recorded request for /v2/moved.
        res.set_header("Location", Base() + "/v2/moved");
        return answer(302, "moved");
      case Fault::Oversize: return answer(200, std::string(kOversizeBytes, 'x'));
      case Fault::EmptyBody: return answer(200, "");
      case Fault::NoSwitches:
      case Fault::None: break;
    }
    // NoSwitches is the one fault that still yields a normal reply, only without the switches.
    Json reply = Answer(req.method, route, body, req, fault.fault != Fault::NoSwitches);
    if (reply.is_null()) return answer(404, "{\"error\":\"unknown route\"}");
    answer(200, reply.dump());
  }
};

LoopbackBackend::LoopbackBackend(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
}

// The server thread works on Impl through a raw pointer, so it must be joined before impl_ is
// destroyed.
LoopbackBackend::~LoopbackBackend() { Stop(); }

// The digest of the body followed by the hex digest of the key. Handle uses the same function to
// check the accesskey of a post.
std::string LoopbackBackend::Signature(const std::string& body, const std::string& key) {
  return Md5Hex(body + Md5Hex(key));
}

// Port 0 lets the system choose a free one, which Port then reports. A call while the server
// thread exists changes nothing and returns true. Users, rules and records are kept over a Stop
// and a new Start.
bool LoopbackBackend::Start(int port) {
  if (impl_->thread.joinable()) return true;
  {
    std::lock_guard lock(impl_->mutex);
    // Left true by an earlier Stop, it would let every Hold return at once.
    impl_->stopping = false;
  }
  if (!impl_->options.tlsFolder.empty()) {
    if (!MakeTlsFiles(impl_->options.tlsFolder, impl_->options.tlsNames, impl_->tls, impl_->error)) return false;
    impl_->server = std::make_unique<httplib::SSLServer>(impl_->tls.certFile.c_str(), impl_->tls.keyFile.c_str());
  } else {
    impl_->server = std::make_unique<httplib::Server>();
  }
  auto& server = *impl_->server;
  if (!server.is_valid()) {
    impl_->error = "the server cannot be set up";
    return false;
  }
  // One request per connection, so Stop never waits on an idle keep-alive socket.
  server.set_keep_alive_max_count(1);
  // The address of Impl stays the same when the pointer's owner changes, so handlers and the
  // thread can keep it.
  auto* impl = impl_.get();
  // Enough workers for the many requests a test holds open at once.
  server.new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
  server.Get(".*", [impl](const httplib::Request& req, httplib::Response& res) { impl->Handle(req, res); });
  server.Post(".*", [impl](const httplib::Request& req, httplib::Response& res) { impl->Handle(req, res); });
  if (port == 0) {
    impl_->port = server.bind_to_any_port("127.0.0.1");
  } else {
    // The value -1 marks a failed bind for the check below.
    impl_->port = server.bind_to_port("127.0.0.1", port) ? port : -1;
  }
  if (impl_->port <= 0) {
    impl_->error = "cannot listen on 127.0.0.1:" + std::to_string(port);
    return false;
  }
  // The port is bound before the thread starts, so its number and any bind error are known here.
  // The call inside blocks until Stop.
  impl_->thread = std::thread([impl] { impl->server->listen_after_bind(); });
  // stop() is ignored until the accept loop runs, so wait for it here.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!server.is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  return server.is_running();
}

// Does nothing without a running thread, so repeated calls and the destructor are fine after it.
void LoopbackBackend::Stop() {
  if (!impl_->thread.joinable()) return;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  // Has to precede the join: shutting down waits for the workers, and a request still in Hold
  // would keep its worker forever.
  impl_->changed.notify_all();
  impl_->server->stop();
  impl_->thread.join();
}

int LoopbackBackend::Port() const { return impl_->port; }
std::string LoopbackBackend::BaseUrl() const { return impl_->Base(); }
std::string LoopbackBackend::CaFile() const { return impl_->tls.caFile; }
const std::string& LoopbackBackend::Error() const { return impl_->error; }

// Replaces any rule for the same prefix along with its remaining count. Fault::None or 0 times
// removes the rule, and a negative count keeps it until it is removed. Prefixes leave out "/v2",
// as in "/user/".
void LoopbackBackend::SetFault(const std::string& routePrefix, FaultSpec fault, int times) {
  std::lock_guard lock(impl_->mutex);
  if (fault.fault == Fault::None || times == 0) {
    impl_->rules.erase(routePrefix);
    return;
  }
  impl_->rules[routePrefix] = {std::move(fault), times};
}

// Requests already held stay held; only ReleaseHeld or Stop lets them go.
void LoopbackBackend::ClearFaults() {
  std::lock_guard lock(impl_->mutex);
  impl_->rules.clear();
}

void LoopbackBackend::ReleaseHeld() {
  {
    std::lock_guard lock(impl_->mutex);
    ++impl_->releaseGeneration;
  }
  impl_->changed.notify_all();
}

// True as soon as at least count requests are held at the same moment, false when maxSeconds pass
// first.
bool LoopbackBackend::WaitForHeld(int count, double maxSeconds) {
  std::unique_lock lock(impl_->mutex);
  return impl_->changed.wait_for(lock, std::chrono::duration<double>(maxSeconds), [&] { return impl_->held >= count; });
}

int LoopbackBackend::HeldCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->held;
}

// Takes effect in the next sign_in or modify_user_type reply that carries remote_config.
void LoopbackBackend::SetSwitchers(nlohmann::json switchers) {
  std::lock_guard lock(impl_->mutex);
  impl_->switchers = std::move(switchers);
}

void LoopbackBackend::SetUserType(std::string ut) {
  std::lock_guard lock(impl_->mutex);
  impl_->ut = std::move(ut);
}

std::string LoopbackBackend::UserType() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->ut;
}

// Returns a copy, as server threads may append to the list once the lock is gone.
std::vector<LoopbackBackend::EventBatch> LoopbackBackend::EventBatches() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->batches;
}

// Inverse of DecryptEvents; gives an empty string when encryption fails, for instance when the key
// is not 16 bytes.
std::string LoopbackBackend::EncryptEvents(const std::string& plain, const std::string& key) {
  std::string cipher;
  if (!AesEcb(true, plain, key, cipher)) return "";
  // Base64 turns every 3 bytes, rounded up, into 4 characters, and EVP_EncodeBlock adds a closing
  // zero byte. A cipher text of 16 bytes needs 6 * 4 + 1 = 25, and n is then 24.
  std::string out(4 * ((cipher.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(cipher.data()), static_cast<int>(cipher.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

// Returns false for bad base64, a cipher text that is not whole blocks, or a failed decryption.
// Only after true does plain hold a result.
bool LoopbackBackend::DecryptEvents(const std::string& base64, const std::string& key, std::string& plain) {
  if (base64.empty() || base64.size() % 4 != 0) return false;
  for (char c : base64) {
    // EVP_DecodeBlock skips blanks around the text by itself, which would upset the size
    // arithmetic below, so they are refused here.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/' && c != '=') return false;
  }
  std::string bytes(base64.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                reinterpret_cast<const unsigned char*>(base64.data()), static_cast<int>(base64.size()));
  if (n < 0) return false;
  size_t padding = 0;
  if (base64.back() == '=') ++padding;
  if (base64.size() >= 2 && base64[base64.size() - 2] == '=') ++padding;
  // The decoder counts padding as zero bytes. For 24 characters ending in "==" it reports 18, and
  // taking off 2 leaves the 16 real bytes.
  bytes.resize(static_cast<size_t>(n) - padding);
  if (bytes.empty() || bytes.size() % 16 != 0) return false;
  return AesEcb(false, bytes, key, plain);
}

std::vector<LoopbackBackend::Seen> LoopbackBackend::Requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->seen;
}


int LoopbackBackend::PeakHeld() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->peakHeld;
}

// Clears what was recorded but keeps users, rules and switches.
void LoopbackBackend::ResetCounts() {
  std::lock_guard lock(impl_->mutex);
  impl_->seen.clear();
  impl_->batches.clear();
  // Requests still waiting count towards the new peak: with 3 held it restarts at 3, not 0.
  impl_->peakHeld = impl_->held;
}

}  // namespace testsupport
