/*
 * Walks the object's components in list order, comparing the clean name of each one's runtime type
 * with typeName.
 */
#include "Composition/ComponentLookup.h"

#include <typeinfo>

#include "Composition/GameObject.h"
#include "Core/TypeName.h"

IComp* FindComponentByTypeName(const GameObject& object, const std::string& typeName) {
  for (IComp* component : object.components)
    if (component && GetCleanTypeName(typeid(*component)) == typeName) return component;
  return nullptr;
}
