/*
 * Loads, plays and edits sound emitters and judges them by measured loudness, by the audio
 * manager's slot counts and by the flags kept with each sound. An emitter finds its sounds by key,
 * and a playing sound holds a handle to a slot in the manager, so many tests check that sound,
 * handle and slot still agree after a pause, an end or a removal. Loudness checks use ratios or
 * tolerances instead of exact levels. The fixture supplies the manager and settings for all tests
 * but the last, which starts the manager itself with a clock it moves by hand and must step the
 * refresh and the update in turn.
 */
#include "Composition/SoundEmitter.h"

#include <gtest/gtest.h>

#include <imgui.h>

#include <fstream>

#include "Audio/Sound.h"
#include "Composition/Transform.h"
#include "support/EmitterAudioFixture.h"
#include "support/LogCapture.h"
#include "support/ShippedImporters.h"

namespace {

using SoundEmitterTest = EmitterAudioTest;

TEST_F(SoundEmitterTest, StoredSoundsLoadAndSaveBackEqual) {
  // Both entries stand in key order, the order in which an emitter saves them, so the arrays can
  // be compared element by element. The second has ranges because it is positional.
  const nlohmann::json stored = nlohmann::json::parse(R"({
    "Rtti Type": "SoundEmitter",
    "SoundData": [
      {"Key": "data/music/Menu.mp3", "Rtti Type": "SoundData", "Is Positional": false,
       "Is Paused": true, "Is Looping": false},
      {"Key": "data/sfx/Cannon_Shoot.mp3", "Rtti Type": "SoundData", "Is Positional": true,
       "Min range": 2.5, "Max range": 40.0, "Is Paused": false, "Is Looping": true}
    ]})");
  SoundEmitter* emitter = MakeEmitter();
  // Loads from a copy, so the comparison below does not depend on what FromJson does with its
  // argument.
  nlohmann::json in = stored;
  emitter->FromJson(in);
  nlohmann::json out;
  // The variant with the type is needed for equality, as the stored text carries "Rtti Type" at
  // its top level.
  emitter->ToJsonWithType(out);
  EXPECT_EQ(out, stored);
  EXPECT_FALSE(out["SoundData"][0].contains("Min range"));  // only positional sounds keep their ranges
}

TEST_F(SoundEmitterTest, SceneWithAnEmitterLoadsSavesBackEqualAndPlaysPlaced) {
  const std::string tone = File("tone.wav");
  nlohmann::json stored = nlohmann::json::parse(R"({
    "Name": "Harbour", "Rtti Type": "Scene",
    "Spaces": [{"Name": "level", "Rtti Type": "Space", "GameObjects": [{
      "Name": "bell", "Rtti Type": "GameObject",
      "Components": [
        {"Rtti Type": "Transform", "pos": {"x": 0.0, "y": 0.0, "z": -20.0},
         "rot": {"x": 0.0, "y": 0.0, "z": 0.0}, "scale": {"x": 1.0, "y": 1.0, "z": 1.0}},
        {"Rtti Type": "SoundEmitter", "SoundData": [
          {"Key": "TONE", "Rtti Type": "SoundData", "Is Positional": true,
           "Min range": 10.0, "Max range": 100.0, "Is Paused": false, "Is Looping": true}]}
      ]}]}]})");
  // The scratch path is known only at run time, so it replaces the TONE placeholder before the
  // file is written.
  stored["Spaces"][0]["GameObjects"][0]["Components"][1]["SoundData"][0]["Key"] = tone;
  const std::string scenePath = File("Harbour.json");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the scene reads it.
  std::ofstream(scenePath) << stored.dump(4);

  Scene& scene = Scene::GetInstance();
  ASSERT_TRUE(scene.LoadFromFile(scenePath));
  ASSERT_TRUE(scene.SaveToFile(File("Saved.json")));
  std::ifstream saved(File("Saved.json"));
  // Other parts of the game may add top-level key sections of their own (the match layout); the emitter lives
  // in the Spaces.
  const nlohmann::json savedScene = nlohmann::json::parse(saved);
  EXPECT_EQ(savedScene["Spaces"], stored["Spaces"]);
  EXPECT_EQ(savedScene["Name"], stored["Name"]);

  // The stored flags are live: the bell loops, placed 20 units away in a network match.
  GameObject* bell = scene.FindSpace("level")->FindObjectByName("bell");
  // Stops here if the object did not load, since the next statement dereferences the pointer.
  ASSERT_NE(bell, nullptr);
  auto* emitter = bell->GetComponent<SoundEmitter>();
  m_manager.SetNetworkMatch(true);
  emitter->Play(tone);
  const double placed = Loudness();
  EXPECT_GT(placed, 0.02);
  Run(6.0);  // past the end of the file
  // A sound that did not loop would be silent by now, so an unchanged level shows that the stored
  // looping flag reached the channel.
  EXPECT_NEAR(Loudness(), placed, placed * 0.05);
  emitter->SetPositional(tone, false);
  // The bell is 20 units away with a minimum range of 10, which gives 10 / 20 = 0.5 of the level
  // heard once it is no longer positional.
  EXPECT_NEAR(placed / Loudness(), 0.5, 0.03);
}

TEST_F(SoundEmitterTest, FilesWithKeysOnlyLoadWithTheDefaults) {
  SoundEmitter* emitter = MakeEmitter();
  // The keys are given in reverse order on purpose: JSON arrays keep their order, so a sorted
  // result can only come from the emitter.
  nlohmann::json in = nlohmann::json::parse(R"({"SoundData": [{"Key": "b.wav"}, {"Key": "a.wav"}]})");
  emitter->FromJson(in);
  nlohmann::json out;
  emitter->ToJson(out);
  // Holds no ranges, because a sound that is not positional is saved without them.
  const nlohmann::json defaults = {{"Rtti Type", "SoundData"}, {"Is Positional", false},
                                   {"Is Paused", false}, {"Is Looping", false}};
  nlohmann::json first = defaults, second = defaults;
  first["Key"] = "a.wav";  // saved in key order
  second["Key"] = "b.wav";
  EXPECT_EQ(out, (nlohmann::json{{"SoundData", {first, second}}}));

  // A missing "SoundData" section is valid input and leaves the emitter without sounds.
  nlohmann::json none = nlohmann::json::object();
  SoundEmitter* empty = MakeEmitter("Quiet");
  empty->FromJson(none);
  EXPECT_TRUE(empty->GetSounds().empty());
}

// Separates two kinds of bad input. A bad entry in the array is skipped and the load still
// succeeds, while a value of the wrong type makes the load fail with an error that names the file.
TEST_F(SoundEmitterTest, BrokenEntriesAreReportedNotFatal) {
  struct Case {
    const char* name;
    const char* text;
    bool loads;
    size_t sounds;
  };
  // In the second case the number 7 and the entry with an empty key are both skipped, which leaves
  // 0 sounds. In the last case the load fails, yet 1 sound is expected, because the entry is
  // already added by the time its flag is read.
  const Case cases[] = {
      {"entry without a key is skipped", R"({"SoundData": [{"Is Looping": true}, {"Key": "a.wav"}]})", true, 1},
      {"entry that is no object is skipped", R"({"SoundData": [7, {"Key": ""}]})", true, 0},
      {"SoundData that is no array", R"({"SoundData": {"Key": "a.wav"}})", false, 0},
      {"flag of the wrong type", R"({"SoundData": [{"Key": "a.wav", "Is Looping": "yes"}]})", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = File("emitter.json");
    std::ofstream(path) << c.text;
    SoundEmitter* emitter = MakeEmitter(c.name);
    // Created anew in each pass, so an error logged for an earlier case cannot satisfy the check
    // for this one, though the path is the same.
    LogCapture log;
    EXPECT_EQ(static_cast<bool>(emitter->LoadFromFile(path)), c.loads);
    EXPECT_EQ(emitter->GetSounds().size(), c.sounds);
    if (!c.loads) {
      EXPECT_TRUE(log.Contains(path, LogLevel::Error));
    }
  }
}

TEST_F(SoundEmitterTest, PlayingANewKeyAddsAPositionalEffectAndReplayKeepsItsSettings) {
  // Set before the first Play, because a sound added by playing takes its volume from the effects
  // setting at that moment.
  m_settings.SetEffectsVolume(0.4f);
  SoundEmitter* emitter = MakeEmitter();
  emitter->Play(File("tone.wav"));
  SoundData* sound = emitter->GetSound(File("tone.wav"));
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->m_isPositional);
  EXPECT_FALSE(sound->m_isLooping);
  ASSERT_NE(sound->GetSlot(), nullptr);
  EXPECT_FLOAT_EQ(sound->GetSlot()->m_volume, 0.4f);

  // Both settings now differ from what a first Play gives, so the replay would show it if it
  // applied those defaults again.
  emitter->SetPositional(File("tone.wav"), false);
  emitter->SetVolume(File("tone.wav"), 0.9f);
  emitter->Play(File("tone.wav"));
  // The replay has to find the existing key. The pointer taken after the first Play is used again
  // below, so the entry must also stay at its address.
  EXPECT_EQ(emitter->GetSounds().size(), 1u);
  EXPECT_FALSE(sound->m_isPositional);
  EXPECT_FLOAT_EQ(sound->GetSlot()->m_volume, 0.9f);
  EXPECT_EQ(m_manager.GetPlayingSlotCount(), 1);  // the replay stopped the first channel
}

TEST_F(SoundEmitterTest, PlayingAPausedSoundResumesIt) {
  SoundEmitter* emitter = MakeEmitter();
  emitter->Play(File("tone.wav"));
  // The handle is copied, not referenced, so that it can be compared after the second Play.
  const SlotHandle first = emitter->GetSound(File("tone.wav"))->m_slot;
  const double playing = Loudness();
  emitter->SetPaused(File("tone.wav"), true);
  EXPECT_LT(Loudness(), 1e-4);
  emitter->Play(File("tone.wav"));
  // An equal handle means that the paused channel went on. Stopping it and starting a new one
  // would have given another handle.
  EXPECT_EQ(emitter->GetSound(File("tone.wav"))->m_slot, first);
  EXPECT_NEAR(Loudness(), playing, playing * 0.05);
}

TEST_F(SoundEmitterTest, FinishedSoundGivesItsSlotBackAndPlaysAfreshNextTime) {
  SoundEmitter* emitter = MakeEmitter();
  emitter->Play(File("blip.wav"));
  SoundData* blip = emitter->GetSound(File("blip.wav"));
  ASSERT_NE(blip->GetSlot(), nullptr);
  Run(0.2);
  // The handle itself is cleared when the sound ends, so the next Play starts on a new slot
  // instead of trying to resume the old one.
  EXPECT_FALSE(blip->m_slot);
  // With no sound playing 1000 slots are free, so this count shows that the slot went back to the
  // pool.
  EXPECT_EQ(m_manager.GetFreeSlotCount(), 1000);
  emitter->Play(File("blip.wav"));
  EXPECT_NE(blip->GetSlot(), nullptr);
}

TEST_F(SoundEmitterTest, LoopingSoundWithoutAChannelIsRefusedCleanly) {
  struct Case {
    const char* name;
    bool fillEverySlot;
    bool withSystem;
    const char* file;
  };
  const Case cases[] = {
      {"no free slot", true, true, "tone.wav"},
      {"no sound system", false, false, "tone.wav"},
      {"missing file", false, true, "missing.wav"},
  };
  const auto tone = m_manager.CreateSound(File("tone.wav"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.withSystem) m_manager.Shutdown();
    if (c.fillEverySlot)
      while (m_manager.PlaySound(tone, true)) {}
    // Counted after the case is set up, so an equal count later shows that the refused Play kept
    // no slot for itself.
    const int freeSlots = m_manager.GetFreeSlotCount();
    SoundEmitter* emitter = MakeEmitter(c.name);
    emitter->AddSound("loop", File(c.file));
    emitter->SetLooping("loop", true);
    emitter->Play("loop");
    EXPECT_EQ(emitter->GetSound("loop")->GetSlot(), nullptr);
    EXPECT_EQ(m_manager.GetFreeSlotCount(), freeSlots);
    Run(0.05);
  }
}

// Checks that a handle to a finished sound has no power over the next sound in the same slot. Both
// handles share an index, so the test passes only if the index alone does not identify a slot.
// Volume, pause, refresh and removal of the old emitter are tried in turn.
TEST_F(SoundEmitterTest, ReclaimedSlotIsNoLongerControlledByItsOldSound) {
  SoundEmitter* stale = MakeEmitter("Stale");
  stale->Play(File("blip.wav"));
  // Kept because its index tells below when the same slot is handed out again.
  const SlotHandle old = stale->GetSound(File("blip.wav"))->m_slot;
  stale->enabled = false;  // the refresh skips it, so only the audio step sees the end
  Run(0.2);

  // The slot goes to another sound.
  const auto tone = m_manager.CreateSound(File("tone.wav"));
  // Slots are taken until the index of the old one comes round, and every handle is kept so that
  // the extra channels can be stopped.
  std::vector<SlotHandle> others;
  do others.push_back(m_manager.PlaySound(tone, false));
  while (others.back().index != old.index);
  const SlotHandle reissued = others.back();
  others.pop_back();
  // With the other channels stopped, the loudness measured next comes from the reissued slot
  // alone.
  for (const SlotHandle other : others) m_manager.StopChannel(other);
  const double full = Loudness();
  ASSERT_GT(full, 0.05);

  // Through a stale handle these two calls would silence or pause the new sound, which the
  // loudness and the paused flag below would show.
  stale->SetVolume(File("blip.wav"), 0.0f);
  stale->SetPaused(File("blip.wav"), true);
  // Enabled again so that the refresh also runs on the emitter with its outdated handle.
  stale->enabled = true;
  Run(0.05);
  EXPECT_NEAR(Loudness(), full, full * 0.05);
  ASSERT_NE(m_manager.GetSlot(reissued), nullptr);
  EXPECT_FALSE(m_manager.GetSlot(reissued)->m_paused);

  // Removing an emitter stops its own sounds, so this is the last way in which the old handle
  // could end the new channel.
  stale->owner->RemoveComponent(stale);
  EXPECT_NEAR(Loudness(), full, full * 0.05);
  EXPECT_NE(m_manager.GetSlot(reissued), nullptr);
}

TEST_F(SoundEmitterTest, DestroyedEmitterStopsItsSoundsAndLeavesTheVolumeList) {
  SoundEmitter* emitter = MakeEmitter();
  emitter->Play(File("tone.wav"));
  emitter->Play(File("low.wav"));
  ASSERT_GT(Loudness(), 0.05);
  // Emitters of other parts (the match music) may live on beside it.
  const auto& emitters = m_settings.GetEmitters();
  // A copy of the size is needed, because the reference above follows the list as it shrinks.
  const size_t before = emitters.size();
  emitter->owner->RemoveComponent(emitter);
  EXPECT_EQ(m_manager.GetPlayingSlotCount(), 0);
  EXPECT_LT(Loudness(), 1e-4);
  EXPECT_EQ(m_settings.GetEmitters().size(), before - 1);
  m_settings.SetEffectsVolume(0.5f);  // reaches no freed emitter
}

TEST_F(SoundEmitterTest, EmptyKeyIsAFatalCheck) {
  SoundEmitter* emitter = MakeEmitter();
  // The call runs in a child process that is expected to die, and the text is matched as a regular
  // expression against its error output. The emitter in this process stays unchanged.
  EXPECT_DEATH(emitter->AddSound("", "a.wav"), "key != \"\"");
}

TEST_F(SoundEmitterTest, SoundsShareTheCachedFile) {
  SoundEmitter* first = MakeEmitter("First");
  SoundEmitter* second = MakeEmitter("Second");
  first->AddSound("shot", File("tone.wav"));
  second->AddSound("boom", File("tone.wav"));
  // Checked first, since two sounds that both failed to load would compare equal as null.
  ASSERT_NE(first->GetSound("shot")->m_sound, nullptr);
  EXPECT_EQ(first->GetSound("shot")->m_sound, second->GetSound("boom")->m_sound);
  EXPECT_EQ(m_manager.GetLoadedSoundCount(), 1);
}

// Compares each placed sound with the same sound unplaced, so the expected values are pure ratios.
// Beyond the minimum range the share is minimum range / distance, so 20 units give 10 / 20 = 0.5.
// At 40 units a placed sound would give 0.25, so 1.0 in those cases shows that no distance was
// applied.
TEST_F(SoundEmitterTest, PositionalSoundsFadeFromTheirObjectOnlyInANetworkMatch) {
  struct Case {
    const char* name;
    bool networkMatch;
    bool positional;
    bool withTransform;
    float distance;        // of the object from the origin, along -z
    bool listenerAtSound;  // the listener is an object at the sound's place
    double expectedShare;  // of the unattenuated loudness
  };
  const Case cases[] = {
      {"split screen, far", false, true, true, 5000.0f, false, 1.0},
      {"network, at the minimum range", true, true, true, 10.0f, false, 1.0},
      {"network, twice the minimum range", true, true, true, 20.0f, false, 0.5},
      {"network, music is never placed", true, false, true, 40.0f, false, 1.0},
      {"network, no Transform", true, true, false, 40.0f, false, 1.0},
      {"network, listener beside the sound", true, true, true, 40.0f, true, 1.0},
  };
  GameObject* listener = MakeObject("Listener");
  auto* listenerTransform = Attach<Transform>(listener, "Transform");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_manager.SetNetworkMatch(c.networkMatch);
    GameObject* ship = MakeObject(c.name);
    if (c.withTransform) Attach<Transform>(ship, "Transform")->position = {0.0f, 0.0f, -c.distance};
    auto* emitter = Attach<SoundEmitter>(ship, "SoundEmitter");
    emitter->AddSound("engine", File("tone.wav"));
    emitter->SetPositional("engine", c.positional);
    emitter->GetSound("engine")->m_maxRange = 100.0f;
    listenerTransform->position = {0.0f, 0.0f, c.listenerAtSound ? -c.distance : 0.0f};
    m_manager.SetListener(0, c.listenerAtSound ? listener : nullptr);
    emitter->Play("engine");
    const double loudness = Loudness();
    // Switching off both the match and the positional flag gives the full level of the same
    // channel as the reference.
    m_manager.SetNetworkMatch(false);
    emitter->SetPositional("engine", false);
    Run(0.05);
    const double full = Loudness();
    EXPECT_NEAR(loudness / full, c.expectedShare, 0.04);
    // The sound has to stop here, or it would add to the loudness measured in the next case.
    ship->RemoveComponent(emitter);
    listenerTransform->position = {0.0f, 0.0f, 0.0f};
    // Has to run while the object is still the listener. Detaching it first would leave this
    // update without an object to read the origin from.
    m_manager.UpdateListeners();  // back to the origin for the next case
    m_manager.SetListener(0, nullptr);
  }
}

TEST_F(SoundEmitterTest, RefreshMovesPlayingSoundsWithTheirObject) {
  m_manager.SetNetworkMatch(true);
  GameObject* ship = MakeObject("Ship");
  auto* transform = Attach<Transform>(ship, "Transform");
  transform->position = {0.0f, 0.0f, -10.0f};
  auto* emitter = Attach<SoundEmitter>(ship, "SoundEmitter");
  emitter->Play(File("tone.wav"));
  // At 10 units, the minimum range, the sound has its full level and serves as the reference for
  // both ratios below.
  const double near = Loudness();
  transform->position = {0.0f, 0.0f, -40.0f};
  // Four times the minimum range gives 10 / 40 = 0.25. The emitter is not played again, so the
  // refresh alone must carry the new distance to the channel.
  EXPECT_NEAR(Loudness() / near, 0.25, 0.03);
  emitter->enabled = false;  // a disabled emitter is not refreshed
  transform->position = {0.0f, 0.0f, -10.0f};
  // The object is back at 10 units, so a refreshed sound would return to a ratio of 1. Staying at
  // 0.25 shows that the refresh left it out.
  EXPECT_NEAR(Loudness() / near, 0.25, 0.03);
  m_manager.SetNetworkMatch(false);
}

// Clicks an entry of the emitter's editor panel in a headless Dear ImGui frame pair (press, release).
void ClickPanelEntry(SoundEmitter& emitter, int entry) {
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(400.0f, 600.0f);
  // Keeps Dear ImGui from reading or writing its settings file, so no saved window layout can move
  // the rows.
  io.IniFilename = nullptr;
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  // Builds the font atlas, which NewFrame needs and a renderer backend would normally do. The
  // pixels themselves are not used.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  // Rows of the default style and font: the header, then one selectable row per name.
  const ImGuiStyle& style = ImGui::GetStyle();
  const float fontSize = io.Fonts->Fonts[0]->FontSize;
  const float headerHeight = fontSize + style.FramePadding.y * 2.0f;
  const float rowHeight = fontSize + style.ItemSpacing.y;
  const float firstRowY = style.WindowPadding.y + headerHeight + style.ItemSpacing.y;
  // Aims at the middle of the row's text. With the default values (font 13, frame padding 3, item
  // spacing 4, window padding 8) the header is 19 high, the first row starts at 31 and rows are 17
  // apart, so entry 4 is clicked at 31 + 68 + 6.5 = 105.5.
  const float entryY = firstRowY + rowHeight * static_cast<float>(entry) + fontSize * 0.5f;
  // The first frame only moves the mouse there, so that the window and the row under it are known
  // before the press. The click counts once the button is released in the third frame.
  for (const bool down : {false, true, false}) {
    io.MousePos = ImVec2(40.0f, entryY);
    io.MouseDown[0] = down;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(400.0f, 600.0f));
    ImGui::Begin("Components", nullptr, ImGuiWindowFlags_NoTitleBar);
    // Forces the header open in each frame, as the rows are not there to click while it is
    // collapsed.
    ImGui::SetNextItemOpen(true);
    emitter.Edit();
    ImGui::End();
    ImGui::Render();
  }
  ImGui::DestroyContext();
}

TEST_F(SoundEmitterTest, EditorPanelAddsTheChosenEffect) {
  m_settings.SetEffectsVolume(0.6f);
  SoundEmitter* emitter = MakeEmitter();
  // Rows count from 0, so this is the fifth name. Adding or reordering names above it changes the
  // key expected below.
  ClickPanelEntry(*emitter, 4);
  ASSERT_EQ(emitter->GetSounds().size(), 1u);
  EXPECT_EQ(emitter->GetSounds().begin()->first, "data/sfx/Cannon_Shoot.mp3");
  const SoundData* added = emitter->GetSound("data/sfx/Cannon_Shoot.mp3");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->m_path, "data/sfx/Cannon_Shoot.mp3");
  EXPECT_TRUE(added->m_isPositional);
  EXPECT_FALSE(added->m_isLooping);
  EXPECT_FALSE(added->m_isPaused);
  // The effects volume was set before the click, and an effect added from the panel takes it just
  // as one added by Play does.
  EXPECT_FLOAT_EQ(added->m_volume, 0.6f);
}

// Without an output device the game's audio still runs: emitters play, and their sounds end on time.
TEST(SoundEmitterWithoutDevice, PlaysAndKeepsItsBookkeeping) {
  ScratchFolder dir;
  ASSERT_TRUE(LoopbackAudio::WriteSine(dir.File("blip.wav"), 880.0, 0.05));
  RegisterShippedImporters("Sound");
  double now = 0.0;
  AudioSystem::Output none;
  // Captures the variable by reference, so assigning to it moves the audio time. It must outlive
  // the manager's use of the clock, which holds because Shutdown runs before the function returns.
  none.clock = [&] { return now; };
  AudioManager& manager = AudioManager::GetInstance();
  manager.StartUp(none);
  ASSERT_TRUE(manager.GetSystem());
  {
    // Lives in an inner scope so that its destructor runs while the manager is still up, and the
    // count after the scope can show that the second sound was stopped.
    SoundEmitter emitter;
    emitter.Play(dir.File("blip.wav"));
    SoundData* blip = emitter.GetSound(dir.File("blip.wav"));
    ASSERT_NE(blip->GetSlot(), nullptr);
    EXPECT_EQ(manager.GetPlayingSlotCount(), 1);
    // No time has passed yet, so a full refresh and update must leave the sound in its slot.
    SoundEmitter::RefreshAll();
    manager.Update();
    EXPECT_NE(blip->GetSlot(), nullptr);
    // Goes past the 0.05 seconds of the file, so the next refresh and update have to end the
    // sound.
    now = 0.1;
    SoundEmitter::RefreshAll();
    manager.Update();
    EXPECT_EQ(blip->GetSlot(), nullptr);
    EXPECT_EQ(manager.GetFreeSlotCount(), 1000);
    emitter.Play(dir.File("blip.wav"));
    EXPECT_EQ(manager.GetPlayingSlotCount(), 1);
  }
  EXPECT_EQ(manager.GetPlayingSlotCount(), 0);
  manager.Shutdown();
}

}  // namespace
