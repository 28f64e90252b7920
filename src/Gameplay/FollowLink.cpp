/*
 * Reads and changes a follow component through its JSON form, without knowing its class: Of lets
 * it write itself out and picks two values, while SetTarget hands it a partial object.
 */
#include "Gameplay/FollowLink.h"

#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"

namespace {
const char* const kFollowType = "FollowAnObject";
// Both keys must match those in FollowAnObject's ToJson and FromJson, or the link no longer
// reaches its fields.
const char* const kNameKey = "ToFollow Name";
const char* const kOffsetKey = "Offset";
}  // namespace

std::optional<FollowLink> FollowLink::Of(const GameObject& object) {
  IComp* follow = object.FindComponentNamed(kFollowType);
  if (!follow) return std::nullopt;
  nlohmann::json keys = nlohmann::json::object();
  follow->ToJson(keys);
  FollowLink link;
  ReadString(MemberOrNull(keys, kNameKey), link.targetName);
  ReadVec3(MemberOrNull(keys, kOffsetKey), link.offset);
  return link;
}

bool FollowLink::SetTarget(GameObject& object, const std::string& targetName) {
  IComp* follow = object.FindComponentNamed(kFollowType);
  if (!follow) return false;
  // Only the name is given: every other key keeps its value.
  nlohmann::json keys = {{kNameKey, targetName}};
  follow->FromJson(keys);
  return true;
}
