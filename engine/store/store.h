// Store: the persistent key-value store of progress and settings.
//
// Case-sensitive keys map to one value of one kind: 32-bit integer, 32-bit
// float or string. A read gives the caller's default when the key is absent
// or holds another kind. Writes land in memory at once and are committed in
// one SQLite transaction at the end of the frame (an unchanged write costs no
// I/O), and on app pause and quit.
//
// Our files carry a mark (SQLite application id and format version). At
// start the file is read through a read-only connection, then:
// - absent: it is created, with its folders;
// - ours: its progress is loaded;
// - unreadable as a store (not a database, damaged): it is moved aside as
//   "<file>.corrupt-<time>" with one error line and the game starts fresh;
// - refused, left untouched, progress kept in memory only: another
//   program's database, a folder, a device or FIFO, a link to nothing
//   (`Refusal` says so before a run starts, so the game can exit instead).
// A store that reads but cannot be written (full disk, file-size limit,
// read-only file or folder) keeps its progress and every change in memory,
// logs one error line, retries at each commit and logs once more when a
// write lands again; it never moves the file aside.
//
// Every write that changes a value emits a "store" trace event (key, value).
//
//   bl::Store::Instance().SetInt("prof", 33);
//   int coins = bl::Store::Instance().GetInt("TotalCash");
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/runtime.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bl {

class Store : public Module {
 public:
  using Value = std::variant<int32_t, float, std::string>;

  // A store that lives in memory only (tests, --fresh).
  Store();
  // A store backed by an SQLite file; parent folders are created.
  explicit Store(std::string path);

  // Why `path` must not be opened as a store (it is left untouched), or ""
  // when it may: absent, ours, or unreadable (then it is moved aside).
  static std::string Refusal(const std::string& path);
  // Our SQLite application id ("BLST") and the format of the store table.
  static constexpr int32_t kApplicationId = 0x424C5354;
  static constexpr int32_t kFormat = 1;
  ~Store() override;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // The current runtime's store; an in-memory one is added if none was installed.
  static Store& Instance();

  int32_t GetInt(std::string_view key, int32_t def = 0) const;
  float GetFloat(std::string_view key, float def = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view def = "") const;
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;

  // Writes every pending change in one transaction. Returns false when the
  // file cannot be written (the changes stay pending and are tried again at
  // the next commit).
  bool Commit();
  int PendingCount() const { return static_cast<int>(dirty_.size()); }
  // Transactions written to the file so far.
  int64_t CommitCount() const { return commits_; }
  // Backed by a file, even while writes to it fail.
  bool Persistent() const { return backed_; }
  // True while the last attempt to open or write the file failed.
  bool WriteFailing() const { return commitFailing_; }
  const std::string& Path() const { return path_; }

  void OnStage(Stage stage) override;
  void OnAppPause(bool paused) override;
  void OnQuit() override;

 private:
  void Set(std::string_view key, Value v);
  bool OpenForWrite(std::string& why);
  void Close();
  bool MoveAside(const std::string& why);
  bool WritePending(std::string& why);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;
  int64_t commits_ = 0;
  bool backed_ = false;
  bool createFile_ = false;  // the file was absent (or set aside) at start
  bool adoptUnmarked_ = false;  // a store file from before the mark, to be marked
  bool commitFailing_ = false;
};

}  // namespace bl
