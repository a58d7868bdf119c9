#pragma once
// Rescue of a damaged settings store: the rows that still read are copied into
// a fresh file that then takes the damaged one's place in one rename, and the
// damaged file is kept aside under a numbered name (the newest few are kept).
#include <cstdint>
#include <map>
#include <string>

#include "engine/store/KeyValueStore.h"

struct sqlite3;

namespace eng {

struct StoredValue {
  KeyValueStore::Kind kind = KeyValueStore::Kind::Int;
  int64_t integer = 0;
  double real = 0;
  std::string text;
};

using StoredRows = std::map<std::string, StoredValue, std::less<>>;

class StoreSalvage {
 public:
  // Damaged copies kept beside the store; older ones are removed.
  static constexpr int kKeptAside = 5;

  // Every row that still reads from the file at path, read in more than one order
  // so that rows past a damaged page are found too. Rows of unknown kind are skipped.
  static StoredRows ReadRows(const std::string& path);

  // Writes rows into a fresh store beside path and swaps it in: afterwards path
  // holds exactly rows and the damaged file sits at asidePath. At every moment
  // path is either the old file or the new one. False with the reason otherwise
  // (path is then untouched).
  static bool Replace(const std::string& path, const StoredRows& rows, std::string& asidePath, std::string& error);

  // The name the next damaged copy is kept under: path + ".corrupt-" + a number
  // above every kept one.
  static std::string NextAsideName(const std::string& path);

  // The last saved rows of a store another program holds locked: its file (and
  // journal, which SQLite plays back) is copied aside and the copy read. False
  // when no whole copy could be read.
  static bool ReadLockedCopy(const std::string& path, StoredRows& rows);

  // "ok" when SQLite's check finds the open database whole, else what it found.
  // The quick check first; when it passes although a write met damage, the full
  // check (which also compares the index with the table) decides.
  static std::string QuickCheck(sqlite3* db);
  static std::string IntegrityCheck(sqlite3* db);

 private:
  static std::string Check(sqlite3* db, const char* pragma);
};

}  // namespace eng
