#include "Gameplay/SinkGroups.h"

#include <algorithm>

#include "Composition/Scene.h"
#include "Core/Log.h"

SinkGroups& SinkGroups::Get() {
  static SinkGroups* tables = [] {
    auto* made = new SinkGroups();  // read by scene loads until the very end
    // A scene loaded again starts with its own groups, not the counts of the last load.
    Scene::GetInstance().SetKeySection("SinkGroups", [made](nlohmann::json&) { made->Clear(); }, nullptr);
    return made;
  }();
  return *tables;
}

void SinkGroups::Clear() {
  names.clear();
  remaining.clear();
  cleared.clear();
}

void SinkGroups::Resize(long long count) {
  if (count < 0 || count > kMaxGroups)
    Log::CoreWarn("Sinkable: " + std::to_string(count) + " groups asked for; keeping 0 to " +
                  std::to_string(kMaxGroups));
  const size_t size = static_cast<size_t>(std::clamp<long long>(count, 0, kMaxGroups));
  names.resize(size);
  remaining.resize(size, 0);
  cleared.resize(size, false);
}

void SinkGroups::AddGroup() {
  if (Count() < kMaxGroups) Resize(Count() + 1);
}

void SinkGroups::RemoveGroup(int index) {
  if (!Has(index)) return;
  names.erase(names.begin() + index);
  remaining.erase(remaining.begin() + index);
  cleared.erase(cleared.begin() + index);
}
