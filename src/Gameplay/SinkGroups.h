#pragma once

#include <string>
#include <vector>

// The numbered groups of sinkable objects of the loaded scene, shared by every Sinkable: the members' names,
// how many are still afloat and whether the group has been cleared. Emptied at every scene load; group
// numbers are bounded and every access checks its index.
class SinkGroups {
 public:
  // The most groups a scene may hold.
  static constexpr int kMaxGroups = 16;

  // The tables; the first call also has every scene load empty them.
  static SinkGroups& Get();

  // Empties the three tables.
  void Clear();
  // Resizes the three tables to count groups (clamped to [0, kMaxGroups]; a larger count is reported).
  void Resize(long long count);
  // Adds an empty group, unless there are kMaxGroups already; the tables stay the same length.
  void AddGroup();
  // Removes group index from the three tables (later groups move down); nothing for a bad index.
  void RemoveGroup(int index);
  // Whether index names a group.
  bool Has(int index) const { return index >= 0 && index < Count(); }
  int Count() const { return static_cast<int>(names.size()); }

  std::vector<std::vector<std::string>> names;
  std::vector<int> remaining;
  std::vector<bool> cleared;

 private:
  SinkGroups() = default;
};
