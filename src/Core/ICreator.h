#pragma once

class IBase;

// Makes and destroys the objects of one registered type.
class ICreator {
 public:
  virtual ~ICreator() = default;
  // A new object with its default values, handed out as its IBase.
  virtual IBase* Create() = 0;
  // Destroys an object this creator made, given through any of its IBase views; null does nothing.
  virtual void Destroy(IBase* object) = 0;
};
