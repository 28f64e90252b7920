#pragma once

#include <memory>
#include <string>

#include "Composition/Scene.h"
#include "Gameplay/GameManager.h"
#include "Graphics/EditorCamera.h"
#include "Graphics/SceneLighting.h"
#include "Graphics/SeaAndSky.h"

// The match manager's spawn layout, put back when the snapshot goes (scene loads overwrite it).
class MatchLayoutSnapshot {
 public:
  MatchLayoutSnapshot()
      : m_match(GameManager::GetInstance()),
        m_positions(m_match.m_playerPositions),
        m_rotations(m_match.m_playerRotations),
        m_height(m_match.m_genericChaliceHeight),
        m_layout2(m_match.m_chaliceLayout2),
        m_layout3(m_match.m_chaliceLayout3),
        m_layout4(m_match.m_chaliceLayout4) {}
  ~MatchLayoutSnapshot() {
    m_match.m_playerPositions = m_positions;
    m_match.m_playerRotations = m_rotations;
    m_match.m_genericChaliceHeight = m_height;
    m_match.m_chaliceLayout2 = m_layout2;
    m_match.m_chaliceLayout3 = m_layout3;
    m_match.m_chaliceLayout4 = m_layout4;
  }
  MatchLayoutSnapshot(const MatchLayoutSnapshot&) = delete;
  MatchLayoutSnapshot& operator=(const MatchLayoutSnapshot&) = delete;

 private:
  GameManager& m_match;
  decltype(GameManager::m_playerPositions) m_positions;
  decltype(GameManager::m_playerRotations) m_rotations;
  float m_height;
  decltype(GameManager::m_chaliceLayout2) m_layout2;
  decltype(GameManager::m_chaliceLayout3) m_layout3;
  decltype(GameManager::m_chaliceLayout4) m_layout4;
};

// The scene's top-level key sections as the game and the editor have them (sea and sky, editor camera, match
// layout), so a scene read and written here carries every key the editor's save writes. The match layout is
// put back when the sections go, for the tests that follow.
class SceneKeySections {
 public:
  SceneKeySections() {
    m_sea.RegisterSceneKeys(Scene::GetInstance(), m_lighting);
    EditorCamera::RegisterSceneKeys(Scene::GetInstance(), m_camera);
  }
  ~SceneKeySections() {
    Scene::GetInstance().RemoveKeySection("SeaAndSky");
    Scene::GetInstance().RemoveKeySection("EditorCamera");
  }
  SceneKeySections(const SceneKeySections&) = delete;
  SceneKeySections& operator=(const SceneKeySections&) = delete;

 private:
  MatchLayoutSnapshot m_layout;
  SeaAndSky m_sea;
  SceneLighting m_lighting;
  std::shared_ptr<EditorCamera> m_camera = std::make_shared<EditorCamera>();
};
