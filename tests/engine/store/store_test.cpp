/*
 * Checks the key-value store against real SQLite files, mostly by comparing what the store reports
 * with what a separate connection reads from disk. Each test works in its own folder, prepares a
 * file there by raw SQL, plain bytes or an earlier store, and then opens a Store on it. Some
 * stores stand alone and write their changes when they are committed or destroyed; others are
 * modules of the runtime and commit at the end of a frame. The failure tests cover broken files,
 * files of other programs, locked files and disks that refuse writes, and they count error lines
 * as well as data. Log and trace are shared, so tests clear them before counting again.
 */
#include "engine/store/store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>

#include "tests/support/fixture.h"
#include "tests/support/immutable.h"

namespace {

namespace fs = std::filesystem;
using bl::Store;

// Writes a file the way another program would.
void Sql(const std::string& file, const char* sql) {
  // Opening creates the file when it is missing. A failed ASSERT here leaves only this helper, not
  // the test that called it.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// What another program reads from a header pragma ("application_id", "user_version").
int64_t Pragma(const std::string& file, const char* name) {
  sqlite3* db = nullptr;
  int64_t v = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, (std::string("PRAGMA ") + name).c_str(), -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      v = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
  }
  // SQLite usually hands out a handle even when opening fails, so it is closed on both paths;
  // closing a null handle does nothing.
  sqlite3_close(db);
  return v;
}

// A full disk: every connection opened from now on may not grow the file past its size.
int gPageLimit = 0;
// SQLite runs this for each new connection while it is registered. Returning SQLITE_OK lets the
// opening go on, so the failure shows up only later, when a write needs more pages than the limit.
int LimitPages(sqlite3* db, const char**, const sqlite3_api_routines*) {
  sqlite3_exec(db, ("PRAGMA max_page_count = " + std::to_string(gPageLimit)).c_str(), nullptr, nullptr, nullptr);
  return SQLITE_OK;
}
// The registration holds for the whole process, the test's own helper connections included, so
// TearDown has to switch it off. Connections already open keep the limit they were given.
void DiskFull(bool full) {
  sqlite3_initialize();  // the extension list's lock is made there
  if (full)
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(LimitPages));
  else
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(LimitPages));
}

class StoreTest : public bltest::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // A slash in the name of a parameterised test would otherwise be taken as a folder separator.
    for (char& c : name)
      if (c == '/') c = '_';
    // The process id keeps test processes running at the same time out of each other's folders.
    dir = fs::path(::testing::TempDir()) / ("bl_store_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "store.db").string();
  }
  void TearDown() override {
    RuntimeTest::TearDown();
    DiskFull(false);
    // A test may stop while its file or folder is still immutable, and then nothing could be
    // deleted, so both flags are cleared before remove_all.
    bltest::SetImmutable(path, false);
    bltest::SetImmutable(dir.string(), false);
    fs::remove_all(dir);
  }

  // What another process would read from the file right now: key -> "kind:value".
  std::map<std::string, std::string> FileRows() const {
    // The rows come through a connection of its own, so changes still pending in a Store do not
    // show. A missing file or table gives an empty map, just as an empty table does.
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* s = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM store", -1, &s, nullptr) == SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW)
          rows[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] =
              std::to_string(sqlite3_column_int(s, 1)) + ":" +
              reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
      sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return rows;
  }
  static std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
      std::string n = e.path().filename().string();
      // A database that was moved aside may have its -wal and -shm files beside it. Leaving them
      // out makes one broken store count as one entry.
      if (n.rfind("store.db.corrupt-", 0) == 0 && n.find("-wal") == std::string::npos &&
          n.find("-shm") == std::string::npos)
        out.push_back(e.path());
    }
    return out;
  }
  // Every entry of the folder with its type and, for files, its bytes.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
      // The status is that of the entry itself, so links are recorded as links and not followed.
      // Only regular files are read, as opening a FIFO would block until someone writes to it.
      auto type = e.symlink_status().type();
      out[e.path().filename().string()] =
          std::to_string(static_cast<int>(type)) + (type == fs::file_type::regular ? ":" + ReadFile(e.path()) : "");
    }
    return out;
  }
  int ErrorLines() const {
    // Counts the error lines still in the log, that is, those since it was last cleared.
    int n = 0;
    for (const auto& l : bl::Log::Lines()) n += l.level == bl::LogLevel::Error;
    return n;
  }

  fs::path dir;
  std::string path;
};

enum class Kind { Int, Float, String };

struct ReadCase {
  const char* what;
  std::optional<Store::Value> stored;  // written under "key" first
  const char* readKey;
  Kind readAs;
  std::optional<Store::Value> def;  // none: the reader passes no default
  Store::Value expected;
};

// The default must hold the type that readAs names, or std::get throws. Without a default the
// one-argument getter is called, so its built-in fallback is tested too.
Store::Value Read(const Store& s, const ReadCase& c) {
  switch (c.readAs) {
    case Kind::Int: return c.def ? s.GetInt(c.readKey, std::get<int32_t>(*c.def)) : s.GetInt(c.readKey);
    case Kind::Float: return c.def ? s.GetFloat(c.readKey, std::get<float>(*c.def)) : s.GetFloat(c.readKey);
    case Kind::String:
      return c.def ? s.GetString(c.readKey, std::get<std::string>(*c.def)) : s.GetString(c.readKey);
  }
  return {};
}

// A Value holds one type at a time, so just one of the three setters runs.
void Write(Store& s, const std::string& key, const Store::Value& v) {
  if (auto* i = std::get_if<int32_t>(&v)) s.SetInt(key, *i);
  if (auto* f = std::get_if<float>(&v)) s.SetFloat(key, *f);
  if (auto* t = std::get_if<std::string>(&v)) s.SetString(key, *t);
}

using namespace std::string_literals;
const int32_t kMin = std::numeric_limits<int32_t>::min();
const int32_t kMax = std::numeric_limits<int32_t>::max();

// The s suffix matters for the NUL case: it gives a string of three characters, where a plain C
// string would end after the first. The mismatch rows at the end expect the reader's default and
// no conversion, so the text "12" read as an int gives 0.
const ReadCase kReadCases[] = {
    {"absent int", {}, "key", Kind::Int, {}, int32_t{0}},
    {"absent float", {}, "key", Kind::Float, {}, 0.0f},
    {"absent string", {}, "key", Kind::String, {}, ""s},
    {"absent int, default", {}, "key", Kind::Int, int32_t{7}, int32_t{7}},
    {"absent float, default", {}, "key", Kind::Float, 30.0f, 30.0f},
    {"absent string, default", {}, "key", Kind::String, "x"s, "x"s},
    {"int", int32_t{33}, "key", Kind::Int, int32_t{1}, int32_t{33}},
    {"int min", kMin, "key", Kind::Int, {}, kMin},
    {"int max", kMax, "key", Kind::Int, {}, kMax},
    {"float", -0.25f, "key", Kind::Float, 14.0f, -0.25f},
    {"float keeps all bits", 0.1f, "key", Kind::Float, {}, 0.1f},
    {"string", "Ünïcode name"s, "key", Kind::String, "d"s, "Ünïcode name"s},
    {"string with NUL", "a\0b"s, "key", Kind::String, {}, "a\0b"s},
    {"empty string is a value", ""s, "key", Kind::String, "d"s, ""s},
    {"int read as string", int32_t{33}, "key", Kind::String, "d"s, "d"s},
    {"int read as float", int32_t{4}, "key", Kind::Float, 1.5f, 1.5f},
    {"float read as int", 14.5f, "key", Kind::Int, int32_t{-1}, int32_t{-1}},
    {"digits read as int", "12"s, "key", Kind::Int, {}, int32_t{0}},
    {"keys are case-sensitive", int32_t{33}, "Key", Kind::Int, {}, int32_t{0}},
};

TEST_F(StoreTest, ReadsGiveTheStoredValueOnlyForItsOwnKind) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.what);
    // The -wal and -shm files go together with the database, since a log left from the previous
    // case could be applied to the new file.
    fs::remove(path);
    fs::remove(path + "-wal");
    fs::remove(path + "-shm");
    {
      Store s(path);
      ASSERT_TRUE(s.Persistent());
      if (c.stored) Write(s, "key", *c.stored);
      EXPECT_EQ(Read(s, c), c.expected) << "in memory";
      // HasKey asks only whether the exact key exists, so it is true even in the rows where the
      // value is read as another kind.
      EXPECT_EQ(s.HasKey(c.readKey), c.stored.has_value() && std::string(c.readKey) == "key");
      // Commit also succeeds in the rows that store nothing, where there is no change to write.
      ASSERT_TRUE(s.Commit());
    }
    Store reopened(path);
    EXPECT_EQ(Read(reopened, c), c.expected) << "after reopening the file";
  }
  EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(StoreTest, WritingAnotherKindReplacesTheValue) {
  {
    // There is no Commit in this block: destroying the store at its end is what writes the change.
    Store s(path);
    s.SetInt("Weapon", 3);
    s.SetString("Weapon", "Rifle");
  }
  Store s(path);
  // The key now holds a string, so reading it as an int falls back to the default of -1; the
  // earlier 3 is gone.
  EXPECT_EQ(s.GetInt("Weapon", -1), -1);
  EXPECT_EQ(s.GetString("Weapon"), "Rifle");
}

TEST_F(StoreTest, ChangesOfAFrameAreCommittedInOneTransactionAtFrameEnd) {
  Store& s = rt->AddModule<Store>(path);
  for (int i = 0; i < 100; ++i) s.SetInt("UnlockLevel_" + std::to_string(i), 1);
  s.SetString("Name_Farst", "Ada");
  EXPECT_EQ(s.PendingCount(), 101);
  EXPECT_TRUE(FileRows().empty()) << "nothing reaches the file before the frame ends";

  Step();
  EXPECT_EQ(s.PendingCount(), 0);
  EXPECT_EQ(s.CommitCount(), 1);
  auto rows = FileRows();
  EXPECT_EQ(rows.size(), 101u);
  // FileRows gives kind and value, so an int of 1 reads "0:1" and a string starts with "2:".
  EXPECT_EQ(rows["UnlockLevel_42"], "0:1");
  EXPECT_EQ(rows["Name_Farst"], "2:Ada");

  // The same key written many times in a frame is one pending change.
  for (int i = 0; i < 5; ++i) s.SetInt("TotalCash", s.GetInt("TotalCash") + 1000);
  EXPECT_EQ(s.PendingCount(), 1);
  // Only the first of these three frames has something to commit, so the count goes from 1 to 2.
  // Each GetInt in the loop saw the value still pending, hence 5 * 1000 in the file.
  Step(3);
  EXPECT_EQ(s.CommitCount(), 2) << "frames without changes write nothing";
  EXPECT_EQ(FileRows()["TotalCash"], "0:5000");
}

TEST_F(StoreTest, UnchangedWriteIsNoChangeAndNoTrace) {
  Store& s = rt->AddModule<Store>(path);
  s.SetInt("prof", 33);
  s.SetFloat("TouchS", 30.5f);
  s.SetString("Weapon", "AK");
  EXPECT_TRUE(TraceHas(R"("ev":"store","key":"prof","value":33})"));
  EXPECT_TRUE(TraceHas(R"("ev":"store","key":"TouchS","value":30.5})"));
  EXPECT_TRUE(TraceHas(R"("ev":"store","key":"Weapon","value":"AK"})"));
  // The first values have to be committed before the trace is cleared, so that the pending count
  // and trace checked below come from the repeated writes alone.
  Step();
  bl::Trace::Clear();

  s.SetInt("prof", 33);
  s.SetFloat("TouchS", 30.5f);
  s.SetString("Weapon", "AK");
  EXPECT_EQ(s.PendingCount(), 0);
  EXPECT_FALSE(TraceHas(R"("ev":"store")"));
  Step();
  EXPECT_EQ(s.CommitCount(), 1);

  // Same number, other kind: that is a change.
  s.SetFloat("prof", 33.0f);
  EXPECT_EQ(s.PendingCount(), 1);
  // The entry is a float now, so the int reader gets its fallback of 0 although the number is the
  // same.
  EXPECT_EQ(s.GetInt("prof"), 0);
}

TEST_F(StoreTest, PauseAndQuitCommitAtOnce) {
  Store& s = rt->AddModule<Store>(path);
  s.SetInt("PP", 4);
  // No Step runs in this test: each notification must bring the change to the file by itself.
  bl::App::NotifyPause(true);
  EXPECT_EQ(FileRows()["PP"], "0:4");

  s.SetInt("TotalCash", 1000);
  rt->NotifyQuit();
  EXPECT_EQ(FileRows()["TotalCash"], "0:1000");

  // Closing the runtime mid-frame keeps the last changes too.
  s.SetInt("Blue", 4);
  // This destroys the store too, so s must not be used afterwards and the result is read from the
  // file.
  rt.reset();
  EXPECT_EQ(FileRows()["Blue"], "0:4");
}

TEST_F(StoreTest, ChangesWaitWhileAnotherProgramHoldsTheFile) {
  Store& s = rt->AddModule<Store>(path);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, so any other connection that tries to write
  // is told the database is busy.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  s.SetInt("TotalCash", 1000);
  EXPECT_FALSE(s.Commit());
  // The frame end tries the same change again and fails again, yet the failed Commit before it and
  // this attempt share one error line.
  Step();
  EXPECT_EQ(s.PendingCount(), 1) << "nothing is dropped";
  EXPECT_EQ(ErrorLines(), 1) << "one line, not one per frame";

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // No new write is needed: the change kept from before goes out at the next frame end once the
  // lock is gone.
  Step();
  EXPECT_EQ(s.PendingCount(), 0);
  EXPECT_EQ(FileRows()["TotalCash"], "0:1000");
}

struct CorruptCase {
  const char* what;
  void (*make)(const std::string& path);
};

// The first three are not readable databases. The last one is valid SQLite and carries our mark,
// but without the store table it is treated as broken and not as another program's file.
const CorruptCase kCorruptCases[] = {
    {"garbage bytes",
     [](const std::string& p) {
       std::ofstream(p, std::ios::binary) << "this is not a store\n" << std::string(5000, 'x');
     }},
    {"a database header over garbage",
     [](const std::string& p) {
       // The header text ends in a NUL byte, which is written as a separate character because
       // streaming a C string stops before its terminator.
       std::ofstream(p, std::ios::binary) << "SQLite format 3" << '\0' << std::string(8192, '\x7f');
     }},
    {"one byte", [](const std::string& p) { std::ofstream(p, std::ios::binary) << "x"; }},
    {"our mark without the table",
     [](const std::string& p) { Sql(p, "PRAGMA application_id = 1112298324; PRAGMA user_version = 1; CREATE TABLE t(x)"); }},
};

TEST_F(StoreTest, UnreadableFileIsMovedAsideAndTheStoreStartsFresh) {
  for (const CorruptCase& c : kCorruptCases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    bl::Log::Clear();
    c.make(path);
    // The bytes are taken before any Store opens the file, so the comparison below also shows that
    // opening did not alter it before the move.
    std::string before = ReadFile(path);
    {
      Store s(path);
      EXPECT_EQ(ErrorLines(), 1);
      EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, "moved it to " + path + ".corrupt-"));
      auto aside = AsideFiles();
      // This has to be an ASSERT, since the next line uses the first element.
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_TRUE(ReadFile(aside[0]) == before) << "the broken file is kept as it was";
      ASSERT_TRUE(s.Persistent());
      EXPECT_FALSE(s.HasKey("PP"));
      s.SetInt("PP", 4);
    }
    Store reopened(path);
    EXPECT_EQ(reopened.GetInt("PP"), 4);
    // Still the one line from the first opening: the fresh file is accepted without complaint the
    // second time.
    EXPECT_EQ(ErrorLines(), 1);
  }
}

// The make function also gets the folder, because the link cases need a second path beside the
// store. The why text is what must follow the path in the refusal.
struct RefusedCase {
  const char* what;
  void (*make)(const fs::path& dir, const std::string& path);
  const char* why;
};

// The store's table with one row and no mark. On its own it is accepted as an older store; the
// refusal cases below add another table, another id or a later version to it.
const char* kOurSchema =
    "CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
    "INSERT INTO store VALUES('TotalCash', 0, 2000);";

// The right table is not enough to be accepted: a foreign table beside it, a foreign application
// id or a later format each lead to refusal. A database with no tables is refused as well once its
// user_version is 3 without our mark.
const RefusedCase kRefusedCases[] = {
    {"another program's database",
     [](const fs::path&, const std::string& p) { Sql(p, "CREATE TABLE notes(x); INSERT INTO notes VALUES(1)"); },
     "is another program's database"},
    {"a table named store of another shape",
     [](const fs::path&, const std::string& p) { Sql(p, "CREATE TABLE store(x); INSERT INTO store VALUES(1)"); },
     "is another program's database"},
    {"our table beside another program's",
     [](const fs::path&, const std::string& p) { Sql(p, (std::string(kOurSchema) + "CREATE TABLE notes(x)").c_str()); },
     "is another program's database"},
    {"another application id",
     [](const fs::path&, const std::string& p) {
       Sql(p, (std::string("PRAGMA application_id = 7;") + kOurSchema).c_str());
     },
     "is another program's database"},
    {"our mark in a format of a later version",
     [](const fs::path&, const std::string& p) {
       Sql(p, (std::string("PRAGMA application_id = 1112298324; PRAGMA user_version = 2;") + kOurSchema).c_str());
     },
     "is in store format 2"},
    {"an empty database of another program",
     [](const fs::path&, const std::string& p) { Sql(p, "PRAGMA user_version = 3"); },
     "is another program's database"},
    {"a folder", [](const fs::path&, const std::string& p) { fs::create_directory(p); }, "is a directory"},
    {"a FIFO", [](const fs::path&, const std::string& p) { mkfifo(p.c_str(), 0644); }, "is not a regular file"},
    {"a link to a folder",
     [](const fs::path& d, const std::string& p) {
       // The target lies in the same folder, so the snapshot comparison covers it along with the
       // link.
       fs::create_directory(d / "Documents");
       fs::create_symlink(d / "Documents", p);
     },
     "is a directory"},
    {"a link to nothing",
     [](const fs::path& d, const std::string& p) { fs::create_symlink(d / "gone.db", p); },
     "is a link to a missing file"},
};

TEST_F(StoreTest, WhatIsNotOurStoreIsRefusedAndLeftUntouched) {
  for (const RefusedCase& c : kRefusedCases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    bl::Log::Clear();
    c.make(dir, path);
    // Taken before Refusal is called, so the comparison at the end covers both that check and the
    // whole life of the Store.
    auto before = Snapshot();
    std::string refusal = Store::Refusal(path);
    EXPECT_NE(refusal.find("Store file " + path + " " + c.why), std::string::npos) << refusal;
    {
      Store s(path);
      EXPECT_FALSE(s.Persistent());
      s.SetInt("TotalCash", 5);
      // A refused store goes on working in memory, and Commit reports success although nothing is
      // written to a file.
      EXPECT_TRUE(s.Commit());
    }
    // Refusal only returns its text. The single line comes from the Store, and neither its Commit
    // nor its destruction adds another.
    EXPECT_EQ(ErrorLines(), 1);
    EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, "left untouched"));
    EXPECT_TRUE(Snapshot() == before) << "nothing renamed, written or created beside it";
  }
  EXPECT_NE(Store::Refusal("/dev/null").find("is not a regular file"), std::string::npos);
}

TEST_F(StoreTest, OurFilesAreMarkedAndStoresFromBeforeTheMarkAreKept) {
  {
    Store s(path);
    s.SetInt("PP", 4);
  }
  EXPECT_EQ(Pragma(path, "application_id"), Store::kApplicationId);
  EXPECT_EQ(Pragma(path, "user_version"), Store::kFormat);

  // A store written before files were marked, and an empty file (created, never written).
  struct Case {
    const char* what;
    std::string sql;
    // The number of rows already in the file. It decides whether TotalCash must be found, and with
    // PP added the file ends with two rows for the unmarked store and one for the empty file.
    size_t keys;
  } cases[] = {{"unmarked store", std::string(kOurSchema) + "PRAGMA journal_mode = WAL", 1}, {"empty file", "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    bl::Log::Clear();
    if (c.sql.empty())
      std::ofstream(path, std::ios::binary).flush();
    else
      Sql(path, c.sql.c_str());
    EXPECT_EQ(Store::Refusal(path), "");
    {
      Store s(path);
      EXPECT_TRUE(s.Persistent());
      EXPECT_EQ(s.HasKey("TotalCash"), c.keys == 1);
      s.SetInt("PP", 4);
    }
    EXPECT_EQ(ErrorLines(), 0);
    EXPECT_TRUE(AsideFiles().empty());
    // Using an accepted file adds the mark it lacked, without losing the rows it held.
    EXPECT_EQ(Pragma(path, "application_id"), Store::kApplicationId);
    EXPECT_EQ(FileRows().size(), c.keys + 1);
  }
}

struct UnwritableCase {
  const char* what;
  // Makes the store unwritable (true) or writable again (false); false when it cannot.
  bool (*set)(const fs::path& dir, const std::string& path, bool unwritable);
  const char* message;  // SQLite's own words in the error line
};

const UnwritableCase kUnwritableCases[] = {
    {"read-only file",
     [](const fs::path&, const std::string& p, bool on) { return bltest::SetImmutable(p, on); },
     "the file is read-only"},
    {"read-only folder",
     [](const fs::path& d, const std::string&, bool on) { return bltest::SetImmutable(d.string(), on); },
     "unable to open database file"},
    {"full disk",
     [](const fs::path&, const std::string& p, bool on) {
       // The limit is the file's present size in pages, so writes that fit in it could pass, while
       // the large string written by the test cannot.
       gPageLimit = static_cast<int>(Pragma(p, "page_count"));
       DiskFull(on);
       return true;
     },
     "database or disk is full"},
};

TEST_F(StoreTest, StoreThatCannotBeWrittenKeepsItsProgressAndWritesOnceItCan) {
  const std::string big(64 * 1024, 'x');  // grows the file by many pages
  for (const UnwritableCase& c : kUnwritableCases) {
    SCOPED_TRACE(c.what);
    rt.reset();
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
      Store s(path);
      s.SetInt("TotalCash", 2000);
    }
    if (!c.set(dir, path, true)) GTEST_SKIP() << "this file system has no immutable attribute";

    // A run that ends before the disk is writable loses only its own changes.
    for (int run = 0; run < 2; ++run) {
      // The first run ends while the store is still unwritable; the second is made writable
      // halfway. Each clears the log so that its error lines are counted alone.
      bl::Log::Clear();
      rt = std::make_unique<bl::Runtime>();
      Store& s = rt->AddModule<Store>(path);
      EXPECT_TRUE(s.Persistent());
      // This holds in the second run too, because the 3000 of the first run never reached the
      // file.
      EXPECT_EQ(s.GetInt("TotalCash"), 2000) << "the progress is loaded";
      s.SetInt("TotalCash", 3000);
      s.SetString("Big", big);
      Step(3);
      // Both changes stay pending, though the small one alone might have fitted on the full disk:
      // a commit takes all of them or none.
      EXPECT_EQ(s.PendingCount(), 2);
      EXPECT_TRUE(s.WriteFailing());
      EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, c.message)) << c.message;
      if (run == 0) {
        rt.reset();
        EXPECT_EQ(ErrorLines(), 2) << "one when it fails, one for what is lost at quit";
        continue;
      }
      EXPECT_EQ(ErrorLines(), 1) << "one line, not one per frame";
      // Lifting the disk limit does not change connections that are already open, so in that case
      // the store needs a new connection for the next Step to succeed.
      EXPECT_TRUE(c.set(dir, path, false));
      Step();
      EXPECT_EQ(s.PendingCount(), 0);
      EXPECT_FALSE(s.WriteFailing());
      EXPECT_EQ(bl::Log::Count("written again"), 1);
    }
    rt.reset();
    EXPECT_TRUE(AsideFiles().empty()) << "a store that reads is never moved aside";
    Store reopened(path);
    EXPECT_EQ(reopened.GetInt("TotalCash"), 3000);
    EXPECT_EQ(reopened.GetString("Big"), big);
  }
}

TEST_F(StoreTest, FailedCommitLogsSqlitesOwnMessage) {
  // The table has the expected columns, but its CHECK rejects kind 2, the kind of strings. The
  // file therefore opens as a normal store, and only writing the name fails.
  Sql(path,
      "PRAGMA application_id = 1112298324; PRAGMA user_version = 1;"
      "CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL CHECK (kind <> 2), value)"
      " WITHOUT ROWID");
  Store s(path);
  ASSERT_TRUE(s.Persistent());
  s.SetString("Name_Farst", "Ada");
  EXPECT_FALSE(s.Commit());
  EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, "could not be written (CHECK constraint failed"));
  // "not an error" is SQLite's text for SQLITE_OK. It would appear if the message were read after
  // a later successful call had replaced the error.
  EXPECT_FALSE(bl::Log::Contains("not an error"));
}

TEST_F(StoreTest, SecondBreakageInTheSameSecondKeepsTheFirstAside) {
  for (int i = 0; i < 2; ++i) {
    // Opening the stream empties the file, so in the second round the fresh store is overwritten
    // by new garbage and has to be moved aside again.
    std::ofstream(path, std::ios::binary) << "broken " << i;
    Store s(path);
    EXPECT_TRUE(s.Persistent());
  }
  // If both moves used the same name, only one file would be left here.
  EXPECT_EQ(AsideFiles().size(), 2u);
}

TEST_F(StoreTest, EntriesOfUnknownKindAreIgnoredAndTheRestIsKept) {
  // Three rows cannot be used: kind 9 is unknown, 99999999999 is beyond the int32 maximum of
  // 2147483647, and the last has text under the int kind. Each is skipped, and they are reported
  // together in one line.
  Sql(path,
      "CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
      "INSERT INTO store VALUES('TotalCash', 0, 2000), ('odd', 9, 1), ('huge', 0, 99999999999),"
      " ('text as int', 0, 'abc')");
  Store s(path);
  EXPECT_EQ(s.GetInt("TotalCash"), 2000);
  EXPECT_FALSE(s.HasKey("odd"));
  EXPECT_FALSE(s.HasKey("huge"));
  EXPECT_FALSE(s.HasKey("text as int"));
  EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, "3 entries of an unknown kind were ignored"));
  EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(StoreTest, MissingFoldersAreCreated) {
  // Neither a nor b exists yet, so opening the store has to create both before SQLite can create
  // the file.
  path = (dir / "a" / "b" / "store.db").string();
  {
    Store s(path);
    EXPECT_TRUE(s.Persistent());
    s.SetString("Age", "12");
  }
  EXPECT_EQ(FileRows()["Age"], "2:12");
}

// Reaches the store from a module's own stage, as a button raised by the input
// layer would, before any store is installed.
class EarlyWriter : public bl::Module {
 public:
  void OnStage(bl::Stage stage) override {
    // The first call adds the store while the runtime is going through its modules for this stage;
    // later frames find the same store and write the same value.
    if (stage == bl::Stage::Input) Store::Instance().SetInt("Frame", 2);
  }
};

// Does nothing itself; it only stands after the writer in the module list.
class Idle : public bl::Module {};

TEST_F(StoreTest, InstanceAddsOneMemoryStorePerRuntime) {
  // A module after the writer: the stage loop must still reach it once the store is added.
  rt->AddModule<EarlyWriter>();
  rt->AddModule<Idle>();
  Step(2);
  Store& s = Store::Instance();
  EXPECT_EQ(&s, rt->GetModule<Store>());
  EXPECT_FALSE(s.Persistent());
  EXPECT_EQ(s.GetInt("Frame"), 2);
  // Pending changes are cleared at frame end in a memory store too, and the second frame's
  // identical write adds none.
  EXPECT_EQ(s.PendingCount(), 0);

  // The old runtime is destroyed first; plain assignment would build the new one while the old
  // still exists.
  rt.reset();
  rt = std::make_unique<bl::Runtime>();
  EXPECT_FALSE(Store::Instance().HasKey("Frame")) << "a fresh runtime has a fresh store";
}

}  // namespace
