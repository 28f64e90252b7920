#pragma once

// Root of everything the Factory makes: components, GameObjects, Spaces and resources.
class IBase {
 public:
  virtual ~IBase() = default;
};
