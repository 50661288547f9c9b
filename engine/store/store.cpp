#include "engine/store/store.h"

#include <sqlite3.h>

#include <bit>
#include <ctime>
#include <filesystem>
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
    "CREATE TABLE store("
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

bool Exec(sqlite3* db, const char* sql, std::string& why) {
  char* msg = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
  why = msg ? msg : sqlite3_errmsg(db);
  sqlite3_free(msg);
  return false;
}

bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt** out, std::string& why) {
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK) return true;
  why = sqlite3_errmsg(db);
  return false;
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
  std::string why;
  if (Open(why)) return;
  Close();
  if (!MoveAside(why)) return;
  if (!Open(why)) {
    Close();
    Log::Error("Fresh store file " + path_ + " could not be created (" + why +
               "); progress of this run is kept in memory only");
  }
}

Store::~Store() {
  Commit();
  Close();
}

Store& Store::Instance() {
  Runtime& rt = Runtime::Current();
  if (Store* s = rt.GetModule<Store>()) return *s;
  return rt.AddModule<Store>();
}

bool Store::Open(std::string& why) {
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return false;
  }
  if (sqlite3_db_readonly(db_, "main") == 1) {
    why = "the file is read-only";
    return false;
  }
  sqlite3_busy_timeout(db_, 100);

  // A garbage file fails here: the first read of the header says it is no database.
  sqlite3_stmt* check = nullptr;
  if (!Prepare(db_, "PRAGMA quick_check", &check, why)) return false;
  rc = sqlite3_step(check);
  std::string verdict = rc == SQLITE_ROW && sqlite3_column_text(check, 0)
                            ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                            : sqlite3_errmsg(db_);
  sqlite3_finalize(check);
  if (verdict != "ok") {
    why = verdict;
    return false;
  }

  // Read before writing anything, so a file that is not ours is moved aside untouched.
  sqlite3_stmt* select = nullptr;
  if (!Prepare(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'store'", &select, why))
    return false;
  bool hasTable = sqlite3_step(select) == SQLITE_ROW && sqlite3_column_int(select, 0) > 0;
  sqlite3_finalize(select);
  int skipped = 0;
  std::map<std::string, Value, std::less<>> loaded;
  if (hasTable) {
    if (!Prepare(db_, "SELECT key, kind, value FROM store", &select, why)) return false;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
      const char* k = static_cast<const char*>(sqlite3_column_blob(select, 0));
      std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
      Value v;
      if (ReadRow(select, v))
        loaded[std::move(key)] = std::move(v);
      else
        ++skipped;
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
      why = sqlite3_errmsg(db_);
      return false;
    }
  }

  // WAL with normal sync: a commit is atomic and survives a killed process.
  if (!Exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", why)) return false;
  if (!hasTable && !Exec(db_, kSchema, why)) return false;

  if (!Prepare(db_,
               "INSERT INTO store(key, kind, value) VALUES(?1, ?2, ?3)"
               " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
               &upsert_, why) ||
      !Prepare(db_, "BEGIN IMMEDIATE", &begin_, why) || !Prepare(db_, "COMMIT", &commit_, why))
    return false;

  values_ = std::move(loaded);
  if (skipped > 0)
    Log::Error("Store file " + path_ + ": " + std::to_string(skipped) +
               " entries of an unknown kind were ignored");
  Log::Info("Store opened: " + path_ + " (" + std::to_string(values_.size()) + " keys)");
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

bool Store::WritePending() {
  if (sqlite3_step(begin_) != SQLITE_DONE) {
    sqlite3_reset(begin_);
    return false;
  }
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
    ok = sqlite3_step(upsert_) == SQLITE_DONE;
    sqlite3_reset(upsert_);
    if (!ok) break;
  }
  sqlite3_clear_bindings(upsert_);
  if (ok) {
    ok = sqlite3_step(commit_) == SQLITE_DONE;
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
  if (!db_) {
    dirty_.clear();
    return true;
  }
  if (!WritePending()) {
    // Logged once per run of failures, so a full disk does not flood the log.
    if (!commitFailing_)
      Log::Error("Store file " + path_ + " could not be written (" + sqlite3_errmsg(db_) +
                 "); the changes are kept and tried again");
    commitFailing_ = true;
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
