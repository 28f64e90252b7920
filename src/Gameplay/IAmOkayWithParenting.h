#pragma once

#include "Composition/LogicComp.h"

// A marker without behaviour: a Model or Billboard whose object carries it is drawn in its parents' space.
class IAmOkayWithParenting : public LogicComp {
 public:
  void Initialize() override {}
  void Update() override {}
  // No keys.
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}
};
