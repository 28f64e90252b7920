#pragma once

#include <string>

#include "Composition/LogicComp.h"

class GameObject;

// A scripted level object that sinks when hit by particular weapons (by the exact names of the projectile or
// ship objects). Sinkables form numbered groups (SinkGroups); a group whose members have all sunk is cleared
// and runs its event: group 0 hands the player from "Galleon" to "PhantomGalleon" after a flight along
// "BezierCurve1", groups 1 and 2 raise "Chalice3" and "Chalice4". F1 to F3 sink groups 0 to 2 at once.
class Sinkable : public LogicComp {
 public:
  // Height the revealed chalices rise to, and their speed.
  static constexpr float kChaliceHeight = 5.0f;
  // Seconds of the view's flight in the group-0 event.
  static constexpr float kFlightTime = 5.0f;

  // Afloat again; a group member is listed and counted in its group; only members of groups other than 0
  // move under physics.
  void Initialize() override;
  // Editor panel: the sink time and the groups with their members.
  void Edit() override;
  // The debug keys, the sink timer (a sunk member counts down its group) and the cleared groups' events.
  void Update() override;
  // The first sinking hit starts the sinking and makes the object three times heavier.
  void OnCollisionStarted(const CollisionStartedEvent& event) override;
  // Reads "Sink Time", "Owner group idx", "Name on group", "Belongs to a group" and "Number of groups" (which
  // resizes the group tables).
  void FromJson(nlohmann::json& value) override;
  // Writes the keys FromJson reads, in the same order.
  void ToJson(nlohmann::json& value) override;

  // Whether other is one of the weapons that sink a sinkable.
  static bool IsSinkingHit(const GameObject& other);
  // The start of the group-0 event: the player's view stops following, "Galleon" stops being steered.
  void OnFirstGroupCleared(int group);
  // One frame of the event of every cleared group 0 to 2.
  void RunGroupEvents();
  // One frame of each group's event.
  void RunPhantomGalleonEvent();
  void RevealChalice3();
  void RevealChalice4();

  bool m_sinking = false;
  float m_sinkTimer = 0.0f;
  float m_sinkTime = 2.0f;
  bool m_hit = false;
  int m_groupIndex = 0;
  std::string m_nameOnGroup;
  bool m_inGroup = false;
  float m_eventTime = 0.0f;
  bool m_eventDone = false;
  bool m_chalice3Raised = false;
  bool m_chalice4Raised = false;

 private:
  void DebugKeys();
  void CountSunk();
  // Raises chaliceName one frame toward kChaliceHeight; done once it is there.
  static void RevealChalice(const char* chaliceName, bool& done);
  void EditGroup(int group);
};
