#include "engine/store/store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace bl {

namespace {

// The kind column holds the index of the value's alternative in Store::Value.
constexpr int kInt = 0;
constexpr int kFloat = 1;
constexpr int kString = 2;
static_assert(std::is_same_v<std::variant_alternative_t<kInt, Store::Value>, int32_t>);
static_assert(std::is_same_v<std::variant_alternative_t<kFloat, Store::Value>, float>);
static_assert(std::is_same_v<std::variant_alternative_t<kString, Store::Value>, std::string>);

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS store("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value) WITHOUT ROWID";

bool Same(const Store::Value& v, int32_t x) {
  auto* p = std::get_if<int32_t>(&v);
  return p && *p == x;
}
// Bit equality: a NaN written twice is unchanged, -0 over 0 is a change.
bool Same(const Store::Value& v, float x) {
  auto* p = std::get_if<float>(&v);
  return p && std::bit_cast<uint32_t>(*p) == std::bit_cast<uint32_t>(x);
}
bool Same(const Store::Value& v, std::string_view x) {
  auto* p = std::get_if<std::string>(&v);
  return p && *p == x;
}

bool Exec(sqlite3* db, const std::string& sql, std::string& why) {
  char* msg = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg) == SQLITE_OK) return true;
  why = msg ? msg : sqlite3_errmsg(db);
  sqlite3_free(msg);
  return false;
}

bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt** out, std::string& why) {
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK) return true;
  why = sqlite3_errmsg(db);
  return false;
}

// The first column of the first row; returns SQLite's result code (SQLITE_ROW on success).
int QueryInt(sqlite3* db, const char* sql, int64_t& out, std::string& why) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(s);
  if (rc == SQLITE_ROW)
    out = sqlite3_column_int64(s, 0);
  else
    why = rc == SQLITE_DONE ? "no result" : sqlite3_errmsg(db);
  sqlite3_finalize(s);
  return rc;
}

// Reads one row into a value; false when the row's kind and stored type disagree.
bool ReadRow(sqlite3_stmt* s, Store::Value& out) {
  int kind = sqlite3_column_int(s, 1);
  int type = sqlite3_column_type(s, 2);
  if (kind == kInt && type == SQLITE_INTEGER) {
    sqlite3_int64 v = sqlite3_column_int64(s, 2);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(v);
    return true;
  }
  if (kind == kFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
    out = static_cast<float>(sqlite3_column_double(s, 2));
    return true;
  }
  if (kind == kString && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
    const char* p = static_cast<const char*>(sqlite3_column_blob(s, 2));
    out = std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(s, 2)));
    return true;
  }
  return false;
}

// What is at the store path before anything opens it.
struct PathLook {
  enum Kind { Absent, File, NotAFile } kind;
  bool link = false;
  std::string why;  // for NotAFile
};

PathLook Look(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return {PathLook::Absent, false, ""};
    return {PathLook::NotAFile, false, std::string("cannot be looked at (") + std::strerror(errno) + ")"};
  }
  bool link = S_ISLNK(st.st_mode);
  if (link && stat(path.c_str(), &st) != 0) return {PathLook::NotAFile, true, "is a link to a missing file"};
  if (S_ISDIR(st.st_mode)) return {PathLook::NotAFile, link, "is a directory, not a store file"};
  if (!S_ISREG(st.st_mode)) return {PathLook::NotAFile, link, "is not a regular file (a device, a FIFO or a socket)"};
  return {PathLook::File, link, ""};
}

// "file:" URI of a path, for open parameters SQLite takes only that way.
std::string FileUri(const std::string& path) {
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      uri += buf;
    }
  }
  return uri;
}

// A store file as read through a read-only connection, before anything writes to it.
struct FileRead {
  enum Verdict {
    Ours,      // marked as ours
    Unmarked,  // our table from before the mark: loaded, then marked
    Empty,     // an empty file: a store we created but never wrote
    Foreign,   // another program's database, or a format we do not know
    Unreadable,  // not a database, or damaged
    Unavailable  // could not be read now (locked, disk error): left in place
  } verdict = Unreadable;
  std::string why;
  std::map<std::string, Store::Value, std::less<>> values;
  int skipped = 0;
};

// Checks and reads one open connection; the result code of the first query
// says whether the file could be opened at all.
int ReadOpenFile(sqlite3* db, bool emptyFile, FileRead& r) {
  int64_t appId = 0, version = 0, objects = 0;
  int rc = QueryInt(db, "PRAGMA application_id", appId, r.why);
  if (rc != SQLITE_ROW) return rc;
  // A garbage file or a damaged page fails here.
  sqlite3_stmt* check = nullptr;
  if (!Prepare(db, "PRAGMA quick_check", &check, r.why)) return SQLITE_ERROR;
  rc = sqlite3_step(check);
  r.why = rc == SQLITE_ROW && sqlite3_column_text(check, 0)
              ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
              : sqlite3_errmsg(db);
  sqlite3_finalize(check);
  if (r.why != "ok") return SQLITE_CORRUPT;
  r.why.clear();
  if (QueryInt(db, "PRAGMA user_version", version, r.why) != SQLITE_ROW ||
      QueryInt(db, "SELECT count(*) FROM sqlite_master", objects, r.why) != SQLITE_ROW)
    return SQLITE_ERROR;

  if (appId == Store::kApplicationId) {
    if (version != Store::kFormat) {
      r.verdict = FileRead::Foreign;
      r.why = "is in store format " + std::to_string(version) + ", which this version of the game does not know";
      return SQLITE_OK;
    }
    r.verdict = FileRead::Ours;
  } else if (appId == 0 && objects == 0 && emptyFile) {
    r.verdict = FileRead::Empty;
    return SQLITE_OK;
  } else {
    int64_t ourColumns = 0;
    std::string ignored;
    QueryInt(db,
             "SELECT count(*) FROM pragma_table_info('store')"
             " WHERE (cid, name) IN (VALUES (0, 'key'), (1, 'kind'), (2, 'value'))",
             ourColumns, ignored);
    if (appId != 0 || objects != 1 || ourColumns != 3) {
      r.verdict = FileRead::Foreign;
      r.why = "is another program's database (no Bluelight store mark)";
      return SQLITE_OK;
    }
    r.verdict = FileRead::Unmarked;
  }

  // A file with our mark but without the table is damaged: this fails.
  sqlite3_stmt* select = nullptr;
  if (!Prepare(db, "SELECT key, kind, value FROM store", &select, r.why)) return SQLITE_ERROR;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    const char* k = static_cast<const char*>(sqlite3_column_blob(select, 0));
    std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
    Store::Value v;
    if (ReadRow(select, v))
      r.values[std::move(key)] = std::move(v);
    else
      ++r.skipped;
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) {
    r.why = sqlite3_errmsg(db);
    return rc;
  }
  return SQLITE_OK;
}

// Only a file SQLite finds damaged or not of our shape is unreadable; a busy
// lock or a failing disk says nothing about the file.
bool Damaged(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR ||
         primary == SQLITE_FORMAT || primary == SQLITE_MISMATCH;
}

FileRead ReadStoreFile(const std::string& path) {
  FileRead r;
  std::error_code ec;
  uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    r.why = ec.message();
    return r;
  }
  // SQLite takes any file shorter than its header for an empty database.
  if (size > 0) {
    char head[16] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(head, sizeof head);
    if (in.gcount() != sizeof head || std::memcmp(head, "SQLite format 3", sizeof head) != 0) {
      r.why = "not a database";
      return r;
    }
  }
  // A read-only open needs to create the WAL index beside the file; where
  // that fails (a read-only folder, a file-size limit) an immutable open
  // still reads it.
  int rc = SQLITE_OK;
  for (const char* how : {"?mode=ro", "?immutable=1"}) {
    sqlite3* db = nullptr;
    rc = sqlite3_open_v2((FileUri(path) + how).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    r = FileRead{};
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db, 100);
      rc = ReadOpenFile(db, size == 0, r);
    } else {
      r.why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    }
    sqlite3_close_v2(db);
    // Not past a lock, though: an immutable read could see a half-written file.
    int primary = rc & 0xff;
    if (primary != SQLITE_CANTOPEN && primary != SQLITE_IOERR && primary != SQLITE_READONLY) break;
  }
  if (rc != SQLITE_OK) r.verdict = Damaged(rc) ? FileRead::Unreadable : FileRead::Unavailable;
  return r;
}

std::string RefusedText(const std::string& path, const std::string& why) {
  return "Store file " + path + " " + why + "; it is left untouched";
}

}  // namespace

Store::Store() = default;

Store::Store(std::string path) : path_(std::move(path)) {
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(path_).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (ec) {
    Log::Error("Store folder " + parent.string() + " could not be created (" + ec.message() +
               "); progress of this run is kept in memory only");
    return;
  }
  PathLook at = Look(path_);
  if (at.kind == PathLook::NotAFile) {
    Log::Error(RefusedText(path_, at.why) + " and progress of this run is kept in memory only");
    return;
  }
  if (at.kind == PathLook::Absent) {
    createFile_ = true;
  } else {
    FileRead r = ReadStoreFile(path_);
    switch (r.verdict) {
      case FileRead::Foreign:
        Log::Error(RefusedText(path_, r.why) + " and progress of this run is kept in memory only");
        return;
      case FileRead::Unreadable:
        // Renaming a link would move the link, not the broken file behind it.
        if (at.link) {
          Log::Error("Store file " + path_ + " could not be read (" + r.why +
                     "); it is a link, so it is not moved aside; progress of this run is kept in memory only");
          return;
        }
        if (!MoveAside(r.why)) return;
        createFile_ = true;
        break;
      case FileRead::Unavailable:
        Log::Error("Store file " + path_ + " could not be read (" + r.why +
                   "); it is left in place and progress of this run is kept in memory only");
        return;
      case FileRead::Empty: createFile_ = true; break;
      case FileRead::Unmarked: adoptUnmarked_ = true; [[fallthrough]];
      case FileRead::Ours:
        values_ = std::move(r.values);
        if (r.skipped > 0)
          Log::Error("Store file " + path_ + ": " + std::to_string(r.skipped) +
                     " entries of an unknown kind were ignored");
        break;
    }
  }
  backed_ = true;
  Log::Info("Store opened: " + path_ + " (" + std::to_string(values_.size()) + " keys)");
  std::string why;
  if (!OpenForWrite(why)) {
    Log::Error("Store file " + path_ + " cannot be written (" + why +
               "); changes are kept in memory and tried again at each commit");
    commitFailing_ = true;
  }
}

Store::~Store() {
  if (!Commit())
    Log::Error("Store file " + path_ + ": " + std::to_string(dirty_.size()) +
               " changes could not be written before quitting");
  Close();
}

Store& Store::Instance() {
  Runtime& rt = Runtime::Current();
  if (Store* s = rt.GetModule<Store>()) return *s;
  return rt.AddModule<Store>();
}

std::string Store::Refusal(const std::string& path) {
  PathLook at = Look(path);
  if (at.kind == PathLook::NotAFile) return RefusedText(path, at.why);
  if (at.kind == PathLook::Absent) return "";
  FileRead r = ReadStoreFile(path);
  return r.verdict == FileRead::Foreign ? RefusedText(path, r.why) : "";
}

bool Store::OpenForWrite(std::string& why) {
  auto fail = [&](const std::string& reason) {
    why = reason;
    Close();
    return false;
  };
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | (createFile_ ? SQLITE_OPEN_CREATE : 0),
                           nullptr);
  if (rc != SQLITE_OK) return fail(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
  if (sqlite3_db_readonly(db_, "main") == 1) return fail("the file is read-only");
  sqlite3_busy_timeout(db_, 100);

  int64_t appId = 0, objects = 0;
  if (QueryInt(db_, "PRAGMA application_id", appId, why) != SQLITE_ROW ||
      QueryInt(db_, "SELECT count(*) FROM sqlite_master", objects, why) != SQLITE_ROW)
    return fail(why);
  if (appId != kApplicationId) {
    if (objects != 0 && !adoptUnmarked_) return fail("the file is no longer a Bluelight store");
    // The table and the mark land in one transaction: a file of ours never lacks the mark.
    std::string sql = "BEGIN IMMEDIATE; PRAGMA application_id = " + std::to_string(kApplicationId) +
                      "; PRAGMA user_version = " + std::to_string(kFormat) + "; " + kSchema + "; COMMIT";
    if (!Exec(db_, sql, why)) {
      std::string ignored;
      if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK", ignored);
      return fail(why);
    }
  }
  // WAL with normal sync: a commit is atomic and survives a killed process.
  if (!Exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", why)) return fail(why);
  if (!Prepare(db_,
               "INSERT INTO store(key, kind, value) VALUES(?1, ?2, ?3)"
               " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
               &upsert_, why) ||
      !Prepare(db_, "BEGIN IMMEDIATE", &begin_, why) || !Prepare(db_, "COMMIT", &commit_, why))
    return fail(why);
  createFile_ = false;
  adoptUnmarked_ = false;
  return true;
}

void Store::Close() {
  for (sqlite3_stmt** s : {&upsert_, &begin_, &commit_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool Store::MoveAside(const std::string& why) {
  namespace fs = std::filesystem;
  std::string aside = path_ + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::error_code ec;
  for (int n = 1; fs::exists(aside, ec); ++n)
    aside = path_ + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr))) + "-" +
            std::to_string(n);
  fs::rename(path_, aside, ec);
  if (ec) {
    Log::Error("Store file " + path_ + " could not be read (" + why + ") nor moved aside (" + ec.message() +
               "); progress of this run is kept in memory only");
    return false;
  }
  // Journal files belong to the broken file, not to the fresh one.
  for (const char* side : {"-wal", "-shm", "-journal"}) {
    std::error_code sideEc;
    if (fs::exists(path_ + side, sideEc)) fs::rename(path_ + side, aside + side, sideEc);
  }
  Log::Error("Store file " + path_ + " could not be read (" + why + "); moved it to " + aside +
             " and started a fresh store");
  return true;
}

int32_t Store::GetInt(std::string_view key, int32_t def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  auto* p = std::get_if<int32_t>(&it->second);
  return p ? *p : def;
}

float Store::GetFloat(std::string_view key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  auto* p = std::get_if<float>(&it->second);
  return p ? *p : def;
}

std::string Store::GetString(std::string_view key, std::string_view def) const {
  auto it = values_.find(key);
  if (it != values_.end())
    if (auto* p = std::get_if<std::string>(&it->second)) return *p;
  return std::string(def);
}

bool Store::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Store::SetInt(std::string_view key, int32_t value) {
  auto it = values_.find(key);
  if (it != values_.end() && Same(it->second, value)) return;
  Set(key, value);
}

void Store::SetFloat(std::string_view key, float value) {
  auto it = values_.find(key);
  if (it != values_.end() && Same(it->second, value)) return;
  Set(key, value);
}

void Store::SetString(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  if (it != values_.end() && Same(it->second, value)) return;
  Set(key, std::string(value));
}

void Store::Set(std::string_view key, Value v) {
  if (Trace::Enabled())
    std::visit([key](const auto& x) { Trace::Emit("store", {{"key", key}, {"value", x}}); }, v);
  auto it = values_.find(key);
  if (it != values_.end())
    it->second = std::move(v);
  else
    values_.emplace(std::string(key), std::move(v));
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

bool Store::WritePending(std::string& why) {
  // SQLite's message is read at the failing step: a rollback would replace it.
  auto failed = [&](sqlite3_stmt* s) {
    why = sqlite3_errmsg(db_);
    sqlite3_reset(s);
    return false;
  };
  if (sqlite3_step(begin_) != SQLITE_DONE) return failed(begin_);
  sqlite3_reset(begin_);
  bool ok = true;
  for (const std::string& key : dirty_) {
    const Value& v = values_.find(key)->second;
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(v.index()));
    if (auto* i = std::get_if<int32_t>(&v))
      sqlite3_bind_int(upsert_, 3, *i);
    else if (auto* f = std::get_if<float>(&v))
      sqlite3_bind_double(upsert_, 3, *f);
    else {
      const std::string& s = std::get<std::string>(v);
      sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    ok = sqlite3_step(upsert_) == SQLITE_DONE || failed(upsert_);
    sqlite3_reset(upsert_);
    if (!ok) break;
  }
  sqlite3_clear_bindings(upsert_);
  if (ok) {
    ok = sqlite3_step(commit_) == SQLITE_DONE || failed(commit_);
    sqlite3_reset(commit_);
  }
  if (!ok && !sqlite3_get_autocommit(db_)) {
    std::string ignored;
    Exec(db_, "ROLLBACK", ignored);
  }
  return ok;
}

bool Store::Commit() {
  if (dirty_.empty()) return true;
  if (!backed_) {
    dirty_.clear();
    return true;
  }
  std::string why;
  if ((!db_ && !OpenForWrite(why)) || !WritePending(why)) {
    // Logged once per run of failures, so a full disk does not flood the log.
    if (!commitFailing_)
      Log::Error("Store file " + path_ + " could not be written (" + why +
                 "); the changes are kept in memory and tried again");
    commitFailing_ = true;
    // The next try opens afresh, so it sees a disk that was freed or made writable meanwhile.
    Close();
    return false;
  }
  if (commitFailing_) Log::Info("Store file " + path_ + " written again");
  commitFailing_ = false;
  dirty_.clear();
  ++commits_;
  return true;
}

void Store::OnStage(Stage stage) {
  if (stage == Stage::FrameEnd) Commit();
}

void Store::OnAppPause(bool /*paused*/) { Commit(); }

void Store::OnQuit() { Commit(); }

}  // namespace bl
