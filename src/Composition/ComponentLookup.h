#pragma once

#include <string>

class GameObject;
class IComp;

// The first component of object whose clean type name is typeName, or null. Lets drawing code ask for
// gameplay components ("IAmOkayWithParenting", "BoatStats") without depending on their classes.
IComp* FindComponentByTypeName(const GameObject& object, const std::string& typeName);
