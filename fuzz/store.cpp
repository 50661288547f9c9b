// Store loader: any bytes as the store file are loaded, moved aside or
// refused untouched; never a crash, and a loaded store takes writes that a
// second open reads back.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/store/store.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// In memory when the machine has a RAM disk: each input syncs the file a few times.
const fs::path& Dir() {
  static const fs::path dir = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                              ("bl_fuzz_store_" + std::to_string(getpid()));
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bl::Log::SetQuiet(true);
  bl::Log::Clear();
  fs::remove_all(Dir());
  fs::create_directories(Dir());
  const std::string path = (Dir() / "store.db").string();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(path, std::ios::binary) << bytes;

  bool refused = !bl::Store::Refusal(path).empty();
  bool loaded = false;
  {
    bl::Store s(path);
    if (refused && s.Persistent()) std::abort();
    (void)s.GetInt("TotalCash");
    (void)s.GetFloat("TouchS", 30);
    (void)s.GetString("Name_Farst");
    s.SetString("Name_Farst", "Ada");
    s.SetInt("TotalCash", 1000);
    loaded = s.Persistent() && s.Commit();
  }
  if (refused && ReadAll(path) != bytes) std::abort();
  if (loaded) {
    bl::Store again(path);
    if (again.GetString("Name_Farst") != "Ada" || again.GetInt("TotalCash") != 1000) std::abort();
  }
  fs::remove_all(Dir());
  return 0;
}
