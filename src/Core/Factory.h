#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "Composition/IBase.h"
#include "Core/ICreator.h"
#include "Core/Log.h"
#include "Core/TCreator.h"
#include "Core/TypeName.h"

// Makes and destroys every Space, GameObject and component by clean type name, from per-type pools.
class Factory {
 public:
  // The single Factory, made on first use and never destroyed.
  static Factory& GetInstance();

  // Registers every type of the engine, in the order that also orders the editor's component list.
  void RegisterTypes();

  // Registers T under name (which also becomes T's clean type name); a name registered again is
  // reported and its creator replaced.
  template <typename T>
  void Register(const std::string& name);
  // Appends T's clean name to the editor's component-name list.
  template <typename T>
  void AddComponentName();
  // The clean names of the components the editor offers, in registration order.
  const std::vector<std::string>& GetComponentNames() const { return m_componentNames; }

  // A new object of the named type, as its IBase; never null. An unknown name stops the program.
  IBase* Create(const std::string& typeName);
  // Destroys an object the Factory made, through the creator of its most derived type; null does nothing.
  template <typename T>
  void Destroy(T* object);

  // The creator registered under typeName, null when there is none.
  ICreator* FindCreator(const std::string& typeName) const;

 private:
  Factory() = default;
  ICreator& RequireCreator(const std::string& typeName, const char* operation) const;

  std::map<std::string, std::unique_ptr<ICreator>> m_creators;
  std::vector<std::string> m_componentNames;
};

template <typename T>
void Factory::Register(const std::string& name) {
  RegisterTypeName<T>(name);
  const std::string cleanName = GetCleanTypeName<T>();
  if (m_creators.count(cleanName) != 0)
    Log::CoreWarn("Factory: type \"" + cleanName + "\" registered twice; the new creator replaces the old one");
  m_creators[cleanName] = std::make_unique<TCreator<T>>();
}

template <typename T>
void Factory::AddComponentName() {
  m_componentNames.push_back(GetCleanTypeName<T>());
}

template <typename T>
void Factory::Destroy(T* object) {
  if (!object) return;
  IBase* base = object;
  RequireCreator(GetCleanTypeName(typeid(*base)), "Destroy").Destroy(base);
}
