/*
 * Checks that SaveLoad is a thin layer over the engine's store: its getters supply defaults for
 * missing keys and its setters write straight through. The tests read and write the same store
 * directly, so the key names here are the ones saved data depends on, and changing one would
 * orphan existing values.
 */
#include "game/framework/save_load.h"

#include <gtest/gtest.h>

#include "engine/store/store.h"
#include "tests/support/fixture.h"

namespace {

using Brassfire::SaveLoad;

class SaveLoadTest : public bltest::RuntimeTest {
 protected:
  bl::Store& store() { return bl::Store::Instance(); }
};

TEST_F(SaveLoadTest, FreshInstallReadsThirtyFourteenAndOff) {
  EXPECT_FLOAT_EQ(SaveLoad::TouchpadSensitivity(), 30.0f);
  EXPECT_FLOAT_EQ(SaveLoad::TouchpadAimingSensitivity(), 14.0f);
  EXPECT_FALSE(SaveLoad::IsAutoShoot());
  EXPECT_EQ(SaveLoad::WeaponTag(), "");
  EXPECT_FALSE(store().HasKey("TouchS"));  // reading writes nothing
}

TEST_F(SaveLoadTest, AutoShootIsOnOnlyForOne) {
  struct Case {
    int32_t stored;
    bool on;
  };
  // Only an exact 1 counts as on. A plain non-zero test would wrongly accept 2, -1 and 33.
  for (Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{-1, false}, Case{33, false}}) {
    store().SetInt("AutoShot", c.stored);
    EXPECT_EQ(SaveLoad::IsAutoShoot(), c.on) << "stored " << c.stored;
  }
}

TEST_F(SaveLoadTest, PropertiesWriteTheirKeysAndCacheNothing) {
  SaveLoad::SetWeaponTag("AK");
  SaveLoad::SetTouchpadSensitivity(12.5f);
  SaveLoad::SetTouchpadAimingSensitivity(3.0f);
  SaveLoad::SetIsAutoShoot(true);
  EXPECT_EQ(store().GetString("Weapon"), "AK");
  EXPECT_FLOAT_EQ(store().GetFloat("TouchS"), 12.5f);
  EXPECT_FLOAT_EQ(store().GetFloat("TouchAS"), 3.0f);
  EXPECT_EQ(store().GetInt("AutoShot"), 1);

  // A write behind SaveLoad's back is what the next read sees.
  store().SetFloat("TouchS", 40.0f);
  store().SetString("Weapon", "M4");
  EXPECT_FLOAT_EQ(SaveLoad::TouchpadSensitivity(), 40.0f);
  EXPECT_EQ(SaveLoad::WeaponTag(), "M4");

  SaveLoad::SetIsAutoShoot(false);
  // The fallback of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(store().GetInt("AutoShot", -1), 0);
}

// The PC form has no separator before the number, and 12 shows that both digits are kept.
TEST_F(SaveLoadTest, LevelKeysAppendTheDecimalLevelNumber) {
  EXPECT_EQ(StoreKeys::UnlockLevel(4), "UnlockLevel_4");
  EXPECT_EQ(StoreKeys::UnlockLevelPC(3), "UnlockLevel_PC3");
  EXPECT_EQ(StoreKeys::UnlockLevelPC(12), "UnlockLevel_PC12");
}

}  // namespace
