#pragma once

#include <string>

// Something with a name; "Unnamed" until it is given one.
class INameable {
 public:
  virtual ~INameable() = default;

  std::string name = "Unnamed";
};
