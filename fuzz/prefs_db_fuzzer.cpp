// "prefs.db" as a damaged disk may leave it. Whatever the file holds, the store opens, and a value
// saved to a store that says it persists is there when the file is opened again.

#include "engine/store/pref_store.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path dir = fuzz::ScratchDir() / "prefs";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "prefs.db";
  fuzz::WriteFile(file, fuzz::AsText(data, size));
  bool persistent = false;
  {
    engine::PrefStore store(file);
    for (const engine::PrefEntry& entry : store.Entries()) (void)store.HasKey(entry.key);
    store.SetInt("Coins", 4321);
    store.SetString("PlayerName", "Rider");
    store.Save();
    persistent = store.isPersistent() && !store.HasUnsavedChanges();
  }
  if (persistent) {
    engine::PrefStore again(file);
    fuzz::Require(again.GetInt("Coins") == 4321 && again.GetString("PlayerName") == "Rider",
                  "a saved value is there on the next open");
  }
  return 0;
}
