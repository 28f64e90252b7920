/*
 * Runs the audio menu as two modes told apart by m_barSelected: choosing among four buttons, or
 * moving the bar that was taken. The mute flags and percentages live in AudioManager, so they
 * outlast the menu, and Initialize draws them from there. Changes go the other way: ToggleMute and
 * AdjustVolume write to AudioManager, pass a volume from 0 to 1 to AudioSettings and then redraw
 * the button or fill. A bar is two scene objects, a frame that the highlight grows and a fill
 * whose x scale is the percentage.
 */
#include "Menus/AudioOptions.h"

#include "Audio/AudioManager.h"
#include "Audio/AudioSettings.h"
#include "Composition/GameObject.h"
#include "Composition/Transform.h"
#include "Core/InputManager.h"
#include "Graphics/Renderer.h"
#include "Menus/MenuSounds.h"
#include "Model/Model.h"

namespace {
constexpr int32_t kMuteEffects = 0;
constexpr int32_t kEffectsBar = 1;
constexpr int32_t kMuteMusic = 2;
constexpr int32_t kMusicBar = 3;
const glm::vec4 kTakenColour{0.92f, 0.98f, 0.02f, 1.0f};
const glm::vec4 kReleasedColour{0.0f, 1.0f, 0.0f, 1.0f};
constexpr float kMuteGrowth = 0.2f;
const glm::vec3 kBarGrowth{1.0f, 0.0f, 1.0f};
}  // namespace

void AudioOptions::Initialize() {
  StartButtonMenu(kMusicBar, kMusicBar, {"MuteEffects", "EffectsBar0", "MuteSound", "SoundBar0"});
  m_backToMain = false;
  m_backToOptions = true;
  const AudioManager& audio = AudioManager::GetInstance();
  // Only the muted state swaps a mesh, so the scene itself has to show both mute buttons as
  // unmuted.
  if (audio.m_musicMuted) SwapMesh(FindObject("MuteSound"), m_musicMuteMeshes[0]);
  if (audio.m_effectsMuted) SwapMesh(FindObject("MuteEffects"), m_effectsMuteMeshes[0]);
  if (Transform* fill = Fill(false)) ShowPercentage(*fill, audio.m_effectsVolumePercentage);
  if (Transform* fill = Fill(true)) ShowPercentage(*fill, audio.m_musicVolumePercentage);
}

void AudioOptions::Update() {
  // With a bar taken this block is passed over, so B or Escape then lets go of the bar instead of
  // leaving the menu, and up and down do not move the selection.
  if (!m_barSelected) {
    Highlight();
    if (PadZeroOrKeyPressed(PadButton::A, Key::Enter) || PadPressed(0, PadButton::Start)) {
      MenuSounds::Play(MenuSounds::kSelect);
      Select();
    }
    if (RepeatGateClosed() || GoBackIfAsked()) return;
    StepWithUpAndDown();
    return;
  }
  // A bar is taken only from one of the two bar buttons, so anything but the music bar here means
  // the effects bar.
  const bool music = m_current == kMusicBar;
  if (PadZeroOrKeyPressed(PadButton::B, Key::Escape)) {
    m_barSelected = false;
    Colour(Fill(music), kReleasedColour);
    return;
  }
  const InputManager& input = Input();
  float horizontal = StickOutsideDeadZone(0, PadAxis::LeftX);
  // A held key replaces the stick's value, and Right, tested last, wins when both keys are held.
  // No repeat gate applies here, so a full sweep from 0 to 100 takes 20 frames.
  if (input.GetKey(Key::Left) == KeyState::Held) horizontal = -1.0f;
  if (input.GetKey(Key::Right) == KeyState::Held) horizontal = 1.0f;
  if (horizontal != 0.0f) AdjustVolume(horizontal > 0.0f, !music, Fill(music));
}

void AudioOptions::Select() {
  switch (m_current) {
    case kMuteEffects: ToggleMute(true); break;
    case kMuteMusic: ToggleMute(false); break;
    case kEffectsBar:
    case kMusicBar:
      Colour(Fill(m_current == kMusicBar), kTakenColour);
      m_barSelected = true;
      break;
    default: break;
  }
}

void AudioOptions::ToggleMute(bool effects) {
  AudioManager& audio = AudioManager::GetInstance();
  AudioSettings& settings = AudioSettings::GetInstance();
  bool& muted = effects ? audio.m_effectsMuted : audio.m_musicMuted;
  muted = !muted;
  // Muting sends 0 but leaves the remembered volume and the percentage alone, so the bar keeps its
  // length and unmuting has a value to return to.
  const float volume = muted ? 0.0f : (effects ? m_effectsVolume : m_musicVolume);
  if (effects)
    settings.SetEffectsVolume(volume);
  else
    settings.SetMusicVolume(volume);
  const auto& meshes = effects ? m_effectsMuteMeshes : m_musicMuteMeshes;
  // Mesh 0 of each pair shows the muted state and mesh 1 the unmuted one, the same order
  // Initialize relies on.
  SwapMesh(FindObject(effects ? "MuteEffects" : "MuteSound"), meshes[muted ? 0 : 1]);
}

void AudioOptions::AdjustVolume(bool raise, bool effects, Transform* bar) {
  AudioManager& audio = AudioManager::GetInstance();
  float& percentage = effects ? audio.m_effectsVolumePercentage : audio.m_musicVolumePercentage;
  // Range tests rather than equality: a percentage off the 5-point grid still stays within 0 to 100.
  const float next = percentage + (raise ? m_volumeStep : -m_volumeStep);
  // With the default limits this refuses a result above 105 - 5 = 100 or below -5 + 5 = 0. From 95
  // a raise gives 100 and is taken; from 98 it would give 103, so the percentage stays at 98.
  if (next > m_volumeCeiling - m_volumeStep || next < m_volumeFloor + m_volumeStep) return;
  percentage = next;
  const float volume = percentage * 0.01f;
  AudioSettings& settings = AudioSettings::GetInstance();
  if (effects) {
    m_effectsVolume = volume;
    settings.SetEffectsVolume(volume);
  } else {
    m_musicVolume = volume;
    settings.SetMusicVolume(volume);
  }
  if (bar) ShowPercentage(*bar, percentage);
}

void AudioOptions::ShowPercentage(Transform& bar, float percentage) const {
  // At 50 percent the length is 37 * 0.5 = 18.5 and z becomes 150.174 - 18.5 = 131.674. Position
  // minus length is 113.174 at every percentage, which is what holds one end still.
  const float length = percentage >= 100.0f ? m_barFullLength : m_barFullLength * percentage * 0.01f;
  bar.scale.x = length;
  bar.AddScale(glm::vec3(0.0f));  // refits the updatable volumes to the new scale
  bar.SetPosition({bar.position.x, bar.position.y, m_barAnchor - (m_barFullLength - length)});
}

void AudioOptions::Highlight() {
  // Growth is added to the current scale, so it must happen once per change of selection; without
  // this test the button would grow every frame.
  if (m_previous == m_current) return;
  if (m_previous != -1) {
    if (m_previous < 0 || m_previous >= static_cast<int32_t>(m_buttons.size()) || !FindObject(m_buttons[m_previous]))
      return;
    Grow(m_previous, -1.0f);
  }
  if (m_current < 0 || m_current >= static_cast<int32_t>(m_buttons.size()) || !FindObject(m_buttons[m_current]))
    return;
  Grow(m_current, 1.0f);
  m_previous = m_current;
}

void AudioOptions::Grow(int32_t index, float sign) const {
  GameObject* button = FindObject(m_buttons[index]);
  auto* transform = button ? button->GetComponent<Transform>() : nullptr;
  if (!transform) return;
  const bool bar = index == kEffectsBar || index == kMusicBar;
  // Only the bar's frame grows: the fill's x scale is its length, which shows the volume.
  transform->AddScale(sign * (bar ? kBarGrowth : glm::vec3(kMuteGrowth)));
}

Transform* AudioOptions::Fill(bool music) const {
  GameObject* fill = FindObject(m_barNames[music ? 1 : 0]);
  return fill ? fill->GetComponent<Transform>() : nullptr;
}

void AudioOptions::Colour(Transform* fill, const glm::vec4& colour) {
  GameObject* object = fill ? fill->owner : nullptr;
  Model* model = object ? object->GetComponent<Model>() : nullptr;
  const RenderEntry* entry = model ? Renderer::GetInstance().FindEntry(model) : nullptr;
  if (!entry) return;
  // The entry is read-only here, so the colour is changed in a copy and handed back through
  // SetMesh with the model's present mesh path.
  RenderSettings settings = entry->settings;
  settings.colour = colour;
  model->SetMesh(model->MeshPath(), settings);
}
