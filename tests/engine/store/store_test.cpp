#include "engine/store/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>

#include "tests/support/fixture.h"

namespace {

namespace fs = std::filesystem;
using bl::Store;

// Writes a file the way another program would.
void Sql(const std::string& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

class StoreTest : public bltest::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir = fs::path(::testing::TempDir()) / ("bl_store_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "store.db").string();
  }
  void TearDown() override {
    RuntimeTest::TearDown();
    fs::remove_all(dir);
  }

  // What another process would read from the file right now: key -> "kind:value".
  std::map<std::string, std::string> FileRows() const {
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
      if (n.rfind("store.db.corrupt-", 0) == 0 && n.find("-wal") == std::string::npos &&
          n.find("-shm") == std::string::npos)
        out.push_back(e.path());
    }
    return out;
  }
  int ErrorLines() const {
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

Store::Value Read(const Store& s, const ReadCase& c) {
  switch (c.readAs) {
    case Kind::Int: return c.def ? s.GetInt(c.readKey, std::get<int32_t>(*c.def)) : s.GetInt(c.readKey);
    case Kind::Float: return c.def ? s.GetFloat(c.readKey, std::get<float>(*c.def)) : s.GetFloat(c.readKey);
    case Kind::String:
      return c.def ? s.GetString(c.readKey, std::get<std::string>(*c.def)) : s.GetString(c.readKey);
  }
  return {};
}

void Write(Store& s, const std::string& key, const Store::Value& v) {
  if (auto* i = std::get_if<int32_t>(&v)) s.SetInt(key, *i);
  if (auto* f = std::get_if<float>(&v)) s.SetFloat(key, *f);
  if (auto* t = std::get_if<std::string>(&v)) s.SetString(key, *t);
}

using namespace std::string_literals;
const int32_t kMin = std::numeric_limits<int32_t>::min();
const int32_t kMax = std::numeric_limits<int32_t>::max();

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
    fs::remove(path);
    fs::remove(path + "-wal");
    fs::remove(path + "-shm");
    {
      Store s(path);
      ASSERT_TRUE(s.Persistent());
      if (c.stored) Write(s, "key", *c.stored);
      EXPECT_EQ(Read(s, c), c.expected) << "in memory";
      EXPECT_EQ(s.HasKey(c.readKey), c.stored.has_value() && std::string(c.readKey) == "key");
      ASSERT_TRUE(s.Commit());
    }
    Store reopened(path);
    EXPECT_EQ(Read(reopened, c), c.expected) << "after reopening the file";
  }
  EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(StoreTest, WritingAnotherKindReplacesTheValue) {
  {
    Store s(path);
    s.SetInt("Weapon", 3);
    s.SetString("Weapon", "Rifle");
  }
  Store s(path);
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
  EXPECT_EQ(rows["UnlockLevel_42"], "0:1");
  EXPECT_EQ(rows["Name_Farst"], "2:Ada");

  // The same key written many times in a frame is one pending change.
  for (int i = 0; i < 5; ++i) s.SetInt("TotalCash", s.GetInt("TotalCash") + 1000);
  EXPECT_EQ(s.PendingCount(), 1);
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
  EXPECT_EQ(s.GetInt("prof"), 0);
}

TEST_F(StoreTest, PauseAndQuitCommitAtOnce) {
  Store& s = rt->AddModule<Store>(path);
  s.SetInt("PP", 4);
  bl::App::NotifyPause(true);
  EXPECT_EQ(FileRows()["PP"], "0:4");

  s.SetInt("TotalCash", 1000);
  rt->NotifyQuit();
  EXPECT_EQ(FileRows()["TotalCash"], "0:1000");

  // Closing the runtime mid-frame keeps the last changes too.
  s.SetInt("Blue", 4);
  rt.reset();
  EXPECT_EQ(FileRows()["Blue"], "0:4");
}

TEST_F(StoreTest, ChangesWaitWhileAnotherProgramHoldsTheFile) {
  Store& s = rt->AddModule<Store>(path);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  s.SetInt("TotalCash", 1000);
  EXPECT_FALSE(s.Commit());
  Step();
  EXPECT_EQ(s.PendingCount(), 1) << "nothing is dropped";
  EXPECT_EQ(ErrorLines(), 1) << "one line, not one per frame";

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  Step();
  EXPECT_EQ(s.PendingCount(), 0);
  EXPECT_EQ(FileRows()["TotalCash"], "0:1000");
}

struct CorruptCase {
  const char* what;
  void (*make)(const std::string& path);
};

const CorruptCase kCorruptCases[] = {
    {"garbage bytes",
     [](const std::string& p) {
       std::ofstream(p, std::ios::binary) << "this is not a store\n" << std::string(5000, 'x');
     }},
    {"a database header over garbage",
     [](const std::string& p) {
       std::ofstream(p, std::ios::binary) << "SQLite format 3" << '\0' << std::string(8192, '\x7f');
     }},
    {"another program's table named store",
     [](const std::string& p) { Sql(p, "CREATE TABLE store(x); INSERT INTO store VALUES(1)"); }},
};

TEST_F(StoreTest, UnreadableFileIsMovedAsideAndTheStoreStartsFresh) {
  for (const CorruptCase& c : kCorruptCases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    bl::Log::Clear();
    c.make(path);
    std::string before = ReadFile(path);
    {
      Store s(path);
      EXPECT_EQ(ErrorLines(), 1);
      EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, "moved it to " + path + ".corrupt-"));
      auto aside = AsideFiles();
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_TRUE(ReadFile(aside[0]) == before) << "the broken file is kept as it was";
      ASSERT_TRUE(s.Persistent());
      EXPECT_FALSE(s.HasKey("PP"));
      s.SetInt("PP", 4);
    }
    Store reopened(path);
    EXPECT_EQ(reopened.GetInt("PP"), 4);
    EXPECT_EQ(ErrorLines(), 1);
  }
}

TEST_F(StoreTest, SecondBreakageInTheSameSecondKeepsTheFirstAside) {
  for (int i = 0; i < 2; ++i) {
    std::ofstream(path, std::ios::binary) << "broken " << i;
    Store s(path);
    EXPECT_TRUE(s.Persistent());
  }
  EXPECT_EQ(AsideFiles().size(), 2u);
}

TEST_F(StoreTest, EntriesOfUnknownKindAreIgnoredAndTheRestIsKept) {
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
    if (stage == bl::Stage::Input) Store::Instance().SetInt("Frame", 2);
  }
};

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
  EXPECT_EQ(s.PendingCount(), 0);

  rt.reset();
  rt = std::make_unique<bl::Runtime>();
  EXPECT_FALSE(Store::Instance().HasKey("Frame")) << "a fresh runtime has a fresh store";
}

}  // namespace
