#include "engine/store/KeyValueStore.h"

#include "engine/base/BackgroundWriter.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

#include <fmt/format.h>

#include "engine/base/FrameHooks.h"
#include "engine/base/Log.h"
#include "engine/store/StoreSalvage.h"

namespace eng {
namespace {

Logger& Log() {
  static Logger log = GetLogger("KeyValueStore");
  return log;
}

using Kind = KeyValueStore::Kind;
using Value = StoredValue;

bool IsKnownKind(int kind) { return kind >= static_cast<int>(Kind::Int) && kind <= static_cast<int>(Kind::Object); }

// One prepared statement, finalised on every path.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool Ok() const { return rc_ == SQLITE_OK && stmt_; }
  int PrepareCode() const { return rc_; }
  sqlite3_stmt* Get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_ERROR;
};

bool Exec(sqlite3* db, const char* sql, int* code = nullptr) {
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (code) *code = rc;
  if (rc != SQLITE_OK) {
    Log()->error("settings store: '{}' failed: {}", sql, message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    return false;
  }
  return true;
}

bool IsDamaged(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string CodeText(int code) { return sqlite3_errstr(code); }

}  // namespace

struct KeyValueStore::Impl {
  mutable std::mutex mutex;
  sqlite3* db = nullptr;
  std::string path;
  int busyTimeoutMs = 2000;
  bool failureReported = false;  // a failed save is told once per run
  StoredRows saved;
  // A key maps to its new value, or to none when deleted since the last save.
  std::map<std::string, std::optional<Value>, std::less<>> pending;
  bool clearAll = false;  // DeleteAll since the last save
  std::function<void(size_t)> probe;

  const Value* Lookup(std::string_view key) const {
    if (auto it = pending.find(key); it != pending.end()) return it->second ? &*it->second : nullptr;
    if (clearAll) return nullptr;
    auto it = saved.find(key);
    return it == saved.end() ? nullptr : &it->second;
  }

  void Put(std::string_view key, Value value) { pending.insert_or_assign(std::string(key), std::move(value)); }

  void CloseDb() {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  // Opens, sets the durability pragmas, creates the table and reads every row.
  // Returns the SQLite code of the first failure.
  int TryOpen(const std::string& filePath) {
    int rc = sqlite3_open_v2(filePath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      Log()->error("settings store: cannot open {}: {}", filePath, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
      CloseDb();
      return rc;
    }
    sqlite3_busy_timeout(db, busyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    // A rollback journal with full syncs: a crash during a save leaves the last
    // committed state, which SQLite restores from the journal on the next open.
    const char* setup[] = {
        "PRAGMA journal_mode=DELETE",
        "PRAGMA synchronous=FULL",
        "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
    };
    for (const char* sql : setup) {
      if (!Exec(db, sql, &rc)) {
        CloseDb();
        return rc;
      }
    }
    Statement select(db, "SELECT key, kind, value FROM settings");
    if (!select.Ok()) {
      rc = select.PrepareCode();
      Log()->error("settings store: cannot read {}: {}", filePath, sqlite3_errmsg(db));
      CloseDb();
      return rc;
    }
    saved.clear();
    while ((rc = sqlite3_step(select.Get())) == SQLITE_ROW) {
      sqlite3_stmt* s = select.Get();
      const unsigned char* keyText = sqlite3_column_text(s, 0);
      int kind = sqlite3_column_int(s, 1);
      if (!keyText || !IsKnownKind(kind)) {
        Log()->warn("settings store: skipping a row of unknown kind {}", kind);
        continue;
      }
      Value v;
      v.kind = static_cast<Kind>(kind);
      if (v.kind == Kind::Int) {
        v.integer = sqlite3_column_int64(s, 2);
      } else if (v.kind == Kind::Float) {
        v.real = sqlite3_column_double(s, 2);
      } else {
        const unsigned char* text = sqlite3_column_text(s, 2);
        int bytes = sqlite3_column_bytes(s, 2);
        v.text.assign(text ? reinterpret_cast<const char*>(text) : "", static_cast<size_t>(bytes));
      }
      saved.insert_or_assign(reinterpret_cast<const char*>(keyText), std::move(v));
    }
    if (rc != SQLITE_DONE) {
      Log()->error("settings store: cannot read {}: {}", filePath, sqlite3_errmsg(db));
      saved.clear();
      CloseDb();
      return rc;
    }
    return SQLITE_OK;
  }

  bool WriteRow(sqlite3_stmt* upsert, sqlite3_stmt* remove, const std::string& key, const std::optional<Value>& v) {
    sqlite3_stmt* s = v ? upsert : remove;
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (v) {
      sqlite3_bind_int(s, 2, static_cast<int>(v->kind));
      if (v->kind == Kind::Int) {
        sqlite3_bind_int64(s, 3, v->integer);
      } else if (v->kind == Kind::Float) {
        sqlite3_bind_double(s, 3, v->real);
      } else {
        sqlite3_bind_text(s, 3, v->text.data(), static_cast<int>(v->text.size()), SQLITE_TRANSIENT);
      }
    }
    return sqlite3_step(s) == SQLITE_DONE;
  }

  // Writes every pending change in one transaction. On failure the changes
  // stay pending; code and message tell what failed.
  bool Commit(int& code, std::string& message) {
    code = SQLITE_OK;
    if (!Exec(db, "BEGIN IMMEDIATE", &code)) {
      message = sqlite3_errmsg(db);
      return false;
    }
    bool ok = true;
    if (clearAll) ok = Exec(db, "DELETE FROM settings", &code);
    Statement upsert(db, "INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)");
    Statement remove(db, "DELETE FROM settings WHERE key = ?1");
    if (ok && (!upsert.Ok() || !remove.Ok())) {
      ok = false;
      code = !upsert.Ok() ? upsert.PrepareCode() : remove.PrepareCode();
    }
    size_t rows = 0;
    for (auto it = pending.begin(); ok && it != pending.end(); ++it) {
      ok = WriteRow(upsert.Get(), remove.Get(), it->first, it->second);
      if (!ok) code = sqlite3_extended_errcode(db);
      if (ok && probe) probe(++rows);
    }
    if (ok) ok = Exec(db, "COMMIT", &code);
    if (!ok) {
      message = sqlite3_errmsg(db);
      Log()->error("settings store: save failed, {} change(s) kept for the next save: {}", pending.size(), message);
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
    if (clearAll) saved.clear();
    for (auto& [key, v] : pending) {
      if (v) {
        saved.insert_or_assign(key, std::move(*v));
      } else {
        saved.erase(key);
      }
    }
    pending.clear();
    clearAll = false;
    return true;
  }

  // Opens the file, rescuing its rows into a fresh store when it is damaged.
  // Pending changes are kept either way. False while the file cannot be opened
  // (locked by another program, a folder in its place...).
  bool OpenOrRescue(std::string& why) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
      why = "it is not a regular file";
      Log()->error("settings store: {} {}", path, why);
      return false;
    }
    int rc = TryOpen(path);
    if (IsDamaged(rc)) {
      Rescue({}, CodeText(rc));
      rc = TryOpen(path);
    } else if (rc == SQLITE_OK) {
      // Damage that reads still pass over would take writes and lose them later:
      // the quick check (a few milliseconds for a store this size) finds it first.
      const std::string check = StoreSalvage::QuickCheck(db);
      if (check != "ok") {
        Rescue(saved, "quick check: " + check);
        rc = TryOpen(path);
      }
    }
    if (rc == SQLITE_OK) return true;
    why = "cannot open it: " + CodeText(rc);
    // Locked by another program: until it lets go, read what was saved last from
    // a copy, so that the game goes on from the player's values, not defaults.
    const int primary = rc & 0xff;
    if ((primary == SQLITE_BUSY || primary == SQLITE_LOCKED) && saved.empty() &&
        StoreSalvage::ReadLockedCopy(path, saved)) {
      Log()->warn("settings store: {} is locked by another program; read {} saved value(s) from a copy", path,
                  saved.size());
    }
    return false;
  }

  // The file is damaged: every row that still reads (and what this run knows of
  // the ones that do not) goes into a fresh store that takes its place; the
  // damaged file is kept aside. Closes the connection first.
  void Rescue(const StoredRows& known, const std::string& why) {
    CloseDb();
    StoredRows rows = known;
    const StoredRows found = StoreSalvage::ReadRows(path);
    for (const auto& [key, v] : found) rows.emplace(key, v);  // what this run wrote wins
    std::string aside, error;
    if (!StoreSalvage::Replace(path, rows, aside, error)) {
      Log()->error("settings store: {} is damaged ({}) and could not be rescued: {}", path, why, error);
      return;
    }
    LogPastSwitch(Log(), LogLevel::Error,
                  fmt::format("settings store: {} was damaged ({}); {} row(s) rescued into a fresh store, the damaged "
                              "file kept as {}",
                              path, why, rows.size(), aside.empty() ? std::string("(none)") : aside));
  }

  // Saves, opening the file first when it is not open yet; a damaged file found
  // while saving is checked and rescued, then the save is tried once more.
  bool SaveNow(std::string& why) {
    if (!db && !OpenOrRescue(why)) return false;
    int code = SQLITE_OK;
    if (Commit(code, why)) return true;
    std::string found;
    if (IsDamaged(code)) {
      found = "quick check: " + StoreSalvage::QuickCheck(db);
      if (found == "quick check: ok") found = "integrity check: " + StoreSalvage::IntegrityCheck(db);
      if (found == "integrity check: ok") return false;
    } else if (code == SQLITE_READONLY && ::access(path.c_str(), W_OK) == 0) {
      // We may write the file, yet SQLite will not: its header names a format
      // it cannot write, which no store of ours was ever written in.
      found = "its header forbids writing";
    } else {
      return false;
    }
    Rescue(saved, found);
    if (TryOpen(path) != SQLITE_OK) {
      why = "the rescued file cannot be opened";
      return false;
    }
    return Commit(code, why);
  }

  void ReportFailure(const std::string& why) {
    if (failureReported) return;
    failureReported = true;
    LogPastSwitch(Log(), LogLevel::Error,
                  fmt::format("settings store: saving {} failed ({}); {} change(s) are kept and saved at the next "
                              "save point",
                              path, why, pending.size() + (clearAll ? 1 : 0)));
  }
};

KeyValueStore& KeyValueStore::Get() {
  static KeyValueStore* store = new KeyValueStore();  // saved by the quit hook, never torn down
  return *store;
}

KeyValueStore::KeyValueStore() : impl_(std::make_unique<Impl>()) {}

KeyValueStore::~KeyValueStore() { Close(); }

bool KeyValueStore::Open(const std::string& filePath) {
  // Writes handed to the writer belong to the store open now.
  if (this == &Get()) BackgroundWriter::Shared().WaitIdle();
  if (IsOpen() && FilePath() == filePath) return true;
  if (FilePath() == filePath && !filePath.empty()) {
    // The same file, not open yet (locked): try again, keeping what waits for it.
    std::lock_guard lock(impl_->mutex);
    std::string why;
    return impl_->OpenOrRescue(why);
  }
  Close();
  std::lock_guard lock(impl_->mutex);
  impl_->path = filePath;
  impl_->pending.clear();
  impl_->saved.clear();
  impl_->clearAll = false;
  impl_->failureReported = false;
  std::error_code ec;
  auto folder = std::filesystem::path(filePath).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  std::string why;
  const bool open = impl_->OpenOrRescue(why);
  if (!open) {
    Log()->error("settings store: {}: {}; values are kept in memory until a save can open it", filePath, why);
  }
  return open;
}

void KeyValueStore::Close() {
  if (this == &Get()) BackgroundWriter::Shared().WaitIdle();
  Save();
  std::lock_guard lock(impl_->mutex);
  impl_->CloseDb();
}

bool KeyValueStore::IsOpen() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->db != nullptr;
}

const std::string& KeyValueStore::FilePath() const { return impl_->path; }

void KeyValueStore::SetInt(std::string_view key, int value) {
  std::lock_guard lock(impl_->mutex);
  Value v;
  v.kind = Kind::Int;
  v.integer = value;
  impl_->Put(key, std::move(v));
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
  std::lock_guard lock(impl_->mutex);
  Value v;
  v.kind = Kind::Float;
  v.real = value;
  impl_->Put(key, std::move(v));
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) { SetText(key, Kind::String, value); }

void KeyValueStore::SetText(std::string_view key, Kind kind, std::string_view text) {
  std::lock_guard lock(impl_->mutex);
  Value v;
  v.kind = kind;
  v.text = std::string(text);
  impl_->Put(key, std::move(v));
}

int KeyValueStore::GetInt(std::string_view key, int fallback) const {
  std::lock_guard lock(impl_->mutex);
  const Value* v = impl_->Lookup(key);
  if (!v || v->kind != Kind::Int) return fallback;
  if (v->integer < INT32_MIN || v->integer > INT32_MAX) {
    Log()->error("settings store: '{}' holds {}, which is no 32-bit int; using the default {}", key, v->integer,
                 fallback);
    return fallback;
  }
  return static_cast<int>(v->integer);
}

float KeyValueStore::GetFloat(std::string_view key, float fallback) const {
  std::lock_guard lock(impl_->mutex);
  const Value* v = impl_->Lookup(key);
  return v && v->kind == Kind::Float ? static_cast<float>(v->real) : fallback;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
  std::string out;
  return GetText(key, Kind::String, out) ? out : std::string(fallback);
}

bool KeyValueStore::GetText(std::string_view key, Kind kind, std::string& out) const {
  std::lock_guard lock(impl_->mutex);
  const Value* v = impl_->Lookup(key);
  if (!v || v->kind != kind) return false;
  out = v->text;
  return true;
}

bool KeyValueStore::Has(std::string_view key) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->Lookup(key) != nullptr;
}

void KeyValueStore::Delete(std::string_view key) {
  std::lock_guard lock(impl_->mutex);
  impl_->pending.insert_or_assign(std::string(key), std::nullopt);
}

void KeyValueStore::DeleteAll() {
  std::lock_guard lock(impl_->mutex);
  impl_->pending.clear();
  impl_->clearAll = true;
}

bool KeyValueStore::HasUnsavedChanges() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->clearAll || !impl_->pending.empty();
}

bool KeyValueStore::Save() {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->clearAll && impl_->pending.empty()) return true;
  if (impl_->path.empty()) return false;  // never opened: memory only
  std::string why;
  if (impl_->SaveNow(why)) return true;
  impl_->ReportFailure(why);
  return false;
}

void KeyValueStore::SetBusyTimeout(int milliseconds) {
  std::lock_guard lock(impl_->mutex);
  impl_->busyTimeoutMs = milliseconds;
  if (impl_->db) sqlite3_busy_timeout(impl_->db, milliseconds);
}

void KeyValueStore::SetSaveProbe(std::function<void(size_t)> probe) {
  std::lock_guard lock(impl_->mutex);
  impl_->probe = std::move(probe);
}

void KeyValueStore::SaveOnPauseAndQuit() {
  FrameHooks& hooks = FrameHooks::Get();
  // What the writer still holds is committed too.
  hooks.AddPause([](bool paused) {
    if (!paused) return;
    BackgroundWriter::Shared().WaitIdle();
    Get().Save();
  });
  hooks.AddQuit([] {
    BackgroundWriter::Shared().WaitIdle();
    Get().Save();
  });
}

}  // namespace eng
