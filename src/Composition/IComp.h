#pragma once

#include "Composition/IBase.h"
#include "Composition/ISerializable.h"

class GameObject;

// A component attached to one GameObject.
class IComp : public IBase, public ISerializable {
 public:
  ~IComp() override = default;

  // Called once after the owner has been loaded or created.
  virtual void Initialize() {}
  // Called by the editor right after it adds the component, before Initialize.
  virtual void OnAttach() {}
  // Draws the component's editor panel.
  virtual void Edit() {}

  // Level::Update runs only enabled logic components; not stored in files.
  bool enabled = true;
  // The object holding the component; null until it is attached.
  GameObject* owner = nullptr;
};
