#include "engine/store/StoreSalvage.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/base/BoundedFile.h"
#include "engine/base/OutputFile.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using Kind = KeyValueStore::Kind;

bool IsKnownKind(int kind) { return kind >= static_cast<int>(Kind::Int) && kind <= static_cast<int>(Kind::Object); }

// Rowids probed one by one at most, so a huge rowid cannot stall the rescue.
constexpr int64_t kMaxRowidProbes = 1 << 20;
// A locked store larger than this is not copied to be read.
constexpr uint64_t kMaxCopyBytes = 64ull << 20;

class Query {
 public:
  Query(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) == SQLITE_OK; }
  ~Query() { sqlite3_finalize(s_); }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;
  bool Ok() const { return ok_; }
  sqlite3_stmt* Get() const { return s_; }
  // Hands the statement over (to finalise it before its connection closes).
  sqlite3_stmt* Release() {
    sqlite3_stmt* s = s_;
    s_ = nullptr;
    return s;
  }

 private:
  sqlite3_stmt* s_ = nullptr;
  bool ok_ = false;
};

// Rows found so far with the rowid each was read at. A damaged key index can
// leave a key in two rows; the later save has the higher rowid and wins.
struct FoundRow {
  int64_t rowid = 0;
  StoredValue value;
};
using FoundRows = std::map<std::string, FoundRow, std::less<>>;

// Decodes the row the statement stands on: (key, kind, value[, rowid]).
bool DecodeRow(sqlite3_stmt* s, std::string& key, StoredValue& v) {
  const unsigned char* text = sqlite3_column_text(s, 0);
  const int kind = sqlite3_column_int(s, 1);
  if (!text || !IsKnownKind(kind)) return false;
  key = reinterpret_cast<const char*>(text);
  v.kind = static_cast<Kind>(kind);
  if (v.kind == Kind::Int) {
    v.integer = sqlite3_column_int64(s, 2);
  } else if (v.kind == Kind::Float) {
    v.real = sqlite3_column_double(s, 2);
  } else {
    const unsigned char* value = sqlite3_column_text(s, 2);
    v.text.assign(value ? reinterpret_cast<const char*>(value) : "", static_cast<size_t>(sqlite3_column_bytes(s, 2)));
  }
  return true;
}

void AddRow(sqlite3_stmt* s, StoredRows& rows) {
  std::string key;
  StoredValue v;
  if (DecodeRow(s, key, v)) rows.insert_or_assign(std::move(key), std::move(v));
}

void AddFound(sqlite3_stmt* s, FoundRows& rows) {
  std::string key;
  FoundRow row;
  if (!DecodeRow(s, key, row.value)) return;
  row.rowid = sqlite3_column_int64(s, 3);
  auto it = rows.find(key);
  if (it == rows.end()) {
    rows.emplace(std::move(key), std::move(row));
  } else if (row.rowid > it->second.rowid) {
    it->second = std::move(row);
  }
}

// Adds the rows one statement yields, until it ends or meets damage.
void Collect(sqlite3* db, const char* sql, FoundRows& rows) {
  Query q(db, sql);
  if (!q.Ok()) return;
  while (sqlite3_step(q.Get()) == SQLITE_ROW) AddFound(q.Get(), rows);
}

// The keys the key index still gives, both ways.
std::vector<std::string> IndexedKeys(sqlite3* db) {
  std::vector<std::string> keys;
  for (const char* sql : {"SELECT key FROM settings INDEXED BY sqlite_autoindex_settings_1 ORDER BY key",
                          "SELECT key FROM settings INDEXED BY sqlite_autoindex_settings_1 ORDER BY key DESC"}) {
    Query q(db, sql);
    if (!q.Ok()) continue;
    while (sqlite3_step(q.Get()) == SQLITE_ROW) {
      if (const unsigned char* key = sqlite3_column_text(q.Get(), 0)) keys.emplace_back(reinterpret_cast<const char*>(key));
    }
  }
  return keys;
}

// One lookup per key and per rowid: each fails alone on a damaged page.
void LookUpOneByOne(sqlite3* db, FoundRows& rows) {
  Query byKey(db, "SELECT key, kind, value, rowid FROM settings WHERE key = ?1");
  if (byKey.Ok()) {
    for (const std::string& key : IndexedKeys(db)) {
      if (rows.count(key)) continue;
      sqlite3_reset(byKey.Get());
      sqlite3_bind_text(byKey.Get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(byKey.Get()) == SQLITE_ROW) AddFound(byKey.Get(), rows);
    }
  }
  Query last(db, "SELECT max(rowid) FROM settings");
  if (!last.Ok() || sqlite3_step(last.Get()) != SQLITE_ROW) return;
  const int64_t highest = std::min<int64_t>(sqlite3_column_int64(last.Get(), 0), kMaxRowidProbes);
  Query byRowid(db, "SELECT key, kind, value, rowid FROM settings WHERE rowid = ?1");
  if (!byRowid.Ok()) return;
  for (int64_t rowid = 1; rowid <= highest; ++rowid) {
    sqlite3_reset(byRowid.Get());
    sqlite3_bind_int64(byRowid.Get(), 1, rowid);
    if (sqlite3_step(byRowid.Get()) == SQLITE_ROW) AddFound(byRowid.Get(), rows);
  }
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = std::string(sql) + ": " + (message ? message : sqlite3_errmsg(db));
  sqlite3_free(message);
  return false;
}

bool WriteStore(const std::string& path, const StoredRows& rows, std::string& error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    error = "cannot create " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close_v2(db);
    return false;
  }
  bool ok = Exec(db, "PRAGMA journal_mode=DELETE", error) && Exec(db, "PRAGMA synchronous=FULL", error) &&
            Exec(db, "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)", error) &&
            Exec(db, "BEGIN IMMEDIATE", error);
  sqlite3_stmt* insert = nullptr;
  if (ok && sqlite3_prepare_v2(db, "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3)", -1, &insert,
                               nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    ok = false;
  }
  for (auto it = rows.begin(); ok && it != rows.end(); ++it) {
    const auto& [key, v] = *it;
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
    sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 2, static_cast<int>(v.kind));
    if (v.kind == Kind::Int) {
      sqlite3_bind_int64(insert, 3, v.integer);
    } else if (v.kind == Kind::Float) {
      sqlite3_bind_double(insert, 3, v.real);
    } else {
      sqlite3_bind_text(insert, 3, v.text.data(), static_cast<int>(v.text.size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(insert) != SQLITE_DONE) {
      error = sqlite3_errmsg(db);
      ok = false;
    }
  }
  sqlite3_finalize(insert);
  ok = ok && Exec(db, "COMMIT", error);
  sqlite3_close_v2(db);
  return ok;
}

// The numbered copies kept beside path, by number.
std::vector<std::pair<long, fs::path>> KeptAside(const std::string& path) {
  std::vector<std::pair<long, fs::path>> kept;
  const fs::path file(path);
  const std::string prefix = file.filename().string() + ".corrupt-";
  std::error_code ec;
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const std::string number = name.substr(prefix.size());
    if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos) continue;
    kept.emplace_back(std::strtol(number.c_str(), nullptr, 10), entry.path());
  }
  std::sort(kept.begin(), kept.end());
  return kept;
}

void SyncFolderOf(const std::string& path) {
  const fs::path folder = fs::path(path).has_parent_path() ? fs::path(path).parent_path() : fs::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

StoredRows StoreSalvage::ReadRows(const std::string& path) {
  FoundRows found;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 500);
    // Lets a file shorter than its header says be read as far as it goes.
    sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    // Table order both ways, then through the key index both ways: each pass
    // stops at the first damaged page, the others reach past it; then every
    // key and rowid alone for the rows between two damaged pages.
    Collect(db, "SELECT key, kind, value, rowid FROM settings", found);
    Collect(db, "SELECT key, kind, value, rowid FROM settings ORDER BY rowid DESC", found);
    Collect(db, "SELECT key, kind, value, rowid FROM settings INDEXED BY sqlite_autoindex_settings_1 ORDER BY key",
            found);
    Collect(db,
            "SELECT key, kind, value, rowid FROM settings INDEXED BY sqlite_autoindex_settings_1 ORDER BY key DESC",
            found);
    LookUpOneByOne(db, found);
  }
  sqlite3_close_v2(db);
  StoredRows rows;
  for (auto& [key, row] : found) rows.emplace(key, std::move(row.value));
  return rows;
}

bool StoreSalvage::ReadLockedCopy(const std::string& path, StoredRows& rows) {
  // The file and its journal, read twice: a copy taken while the other program
  // writes could be torn, so it counts only when both reads agree.
  auto readBoth = [&](std::string& db, std::string& journal) {
    std::error_code ec;
    journal.clear();
    if (!ReadBoundedFile(path, kMaxCopyBytes, db, nullptr)) return false;
    if (!fs::exists(path + "-journal", ec)) return true;
    return ReadBoundedFile(path + "-journal", kMaxCopyBytes, journal, nullptr);
  };
  std::string db, journal, dbAgain, journalAgain;
  if (!readBoth(db, journal) || !readBoth(dbAgain, journalAgain) || db != dbAgain || journal != journalAgain) {
    return false;
  }
  std::error_code ec;
  const fs::path folder = fs::path(path + ".copy-" + std::to_string(::getpid()));
  fs::remove_all(folder, ec);
  if (!fs::create_directories(folder, ec)) return false;
  const fs::path copy = folder / "settings.db";
  bool ok = WriteOutputFile(copy.string(), db.data(), db.size(), nullptr);
  // The journal, when there is one, holds the pages of the last saved state;
  // SQLite plays it back into the copy.
  if (ok && !journal.empty()) ok = WriteOutputFile(copy.string() + "-journal", journal.data(), journal.size(), nullptr);
  StoredRows found;
  if (ok) {
    sqlite3* conn = nullptr;
    ok = sqlite3_open_v2(copy.c_str(), &conn, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    Query all(conn, "SELECT key, kind, value FROM settings");
    ok = ok && all.Ok();
    int rc = SQLITE_DONE;
    while (ok && (rc = sqlite3_step(all.Get())) == SQLITE_ROW) AddRow(all.Get(), found);
    ok = ok && rc == SQLITE_DONE;
    sqlite3_finalize(all.Release());
    sqlite3_close_v2(conn);
  }
  fs::remove_all(folder, ec);
  if (ok) rows = std::move(found);
  return ok;
}

std::string StoreSalvage::NextAsideName(const std::string& path) {
  const auto kept = KeptAside(path);
  const long next = kept.empty() ? 1 : kept.back().first + 1;
  return path + ".corrupt-" + std::to_string(next);
}

bool StoreSalvage::Replace(const std::string& path, const StoredRows& rows, std::string& asidePath,
                           std::string& error) {
  std::error_code ec;
  const std::string fresh = path + ".salvage";
  fs::remove(fresh, ec);
  fs::remove(fresh + "-journal", ec);
  if (!WriteStore(fresh, rows, error)) {
    fs::remove(fresh, ec);
    fs::remove(fresh + "-journal", ec);
    return false;
  }
  asidePath.clear();
  if (fs::exists(path, ec)) {
    asidePath = NextAsideName(path);
    // A second name for the damaged file, so that path is never missing.
    if (::link(path.c_str(), asidePath.c_str()) != 0) {
      fs::copy_file(path, asidePath, fs::copy_options::overwrite_existing, ec);
      if (ec) {
        error = "cannot keep " + path + " aside as " + asidePath + ": " + ec.message();
        fs::remove(fresh, ec);
        return false;
      }
    }
    // A journal left beside the damaged file would be played into the fresh one.
    if (fs::exists(path + "-journal", ec)) fs::rename(path + "-journal", asidePath + "-journal", ec);
  }
  fs::rename(fresh, path, ec);
  if (ec) {
    error = "cannot move the rescued store into place: " + ec.message();
    fs::remove(fresh, ec);
    return false;
  }
  SyncFolderOf(path);
  auto kept = KeptAside(path);
  for (size_t i = 0; i + kKeptAside < kept.size(); ++i) {
    fs::remove(kept[i].second, ec);
    fs::remove(kept[i].second.string() + "-journal", ec);
  }
  return true;
}

std::string StoreSalvage::QuickCheck(sqlite3* db) { return Check(db, "PRAGMA quick_check"); }

std::string StoreSalvage::IntegrityCheck(sqlite3* db) { return Check(db, "PRAGMA integrity_check"); }

std::string StoreSalvage::Check(sqlite3* db, const char* pragma) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, pragma, -1, &s, nullptr) != SQLITE_OK) {
    std::string why = sqlite3_errmsg(db);
    sqlite3_finalize(s);
    return why;
  }
  std::string found;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const unsigned char* line = sqlite3_column_text(s, 0);
    if (!found.empty()) found += "; ";
    found += line ? reinterpret_cast<const char*>(line) : "";
    if (found.size() > 500) break;
  }
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) found = sqlite3_errmsg(db);
  sqlite3_finalize(s);
  for (char& c : found) {
    if (c == '\n') c = ';';  // one log line
  }
  return found.empty() ? std::string("no answer") : found;
}

}  // namespace eng
