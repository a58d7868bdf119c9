/*
 * Opens the content pack from the build folder, creates the audio manager from the template in it,
 * and checks that its sources and clips were filled in. The asset state is reset and the folders
 * set before the source manager starts, because it reads from there. Without a built pack the test
 * is skipped.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "CoreFixture.h"
#include "core/audio/AudioMgr.h"
#include "core/bundles/Assets.h"
#include "core/resources/ResourcesManager.h"
#include "core/resources/SourceManager.h"
#include "engine/assets/SoundData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"

// The pack the build makes (target pixolet_packed_content), read as a store.
TEST_F(CoreTest, BuiltMainshellPackCreatesTheAudioManager) {
  const std::filesystem::path content = std::filesystem::path(PIXOLET_BINARY_DIR) / "app" / "content";
  if (!std::filesystem::exists(content / "bundles")) GTEST_SKIP() << "pack not built";
  Assets::Reset();
  SourceManager::ResetForTests();
  Env::SetFolders(content.string(), content.string());
  // Set before the manager exists, so playing music needs no sound device.
  eng::AudioSystem::Get().UseBackend(std::make_unique<eng::NullAudioBackend>());
  SourceManager::Instance().InitSourceManager();
  // This check takes the full asset path, while the load below takes one relative to
  // Assets/OutResources.
  EXPECT_TRUE(Assets::ContainsAsset("Assets/OutResources/Main/Prefab/Audio/AudioMgr.prefab"));
  EXPECT_TRUE(ResourcesManager::Load<eng::SoundData>("Main/Audio/FallDownClip.mp3"));
  auto* mgr = AudioMgr::CreateFromTemplate();
  ASSERT_TRUE(mgr);
  EXPECT_EQ(mgr->Object().Name(), "AudioMgr");
  EXPECT_EQ(AudioMgr::Existing(), mgr);
  EXPECT_TRUE(mgr->GameBGM && mgr->GameSound && mgr->FlatironSound);
  EXPECT_TRUE(mgr->FallDownClip && mgr->NewFallDownClip && mgr->FillColor && mgr->PaperIn && mgr->PaperOut &&
              mgr->CollectCoins && mgr->Finish && mgr->RewardBackHome);
  mgr->PlayBGM();
  EXPECT_TRUE(mgr->GameBGM->IsPlaying());
  Assets::Reset();
}
