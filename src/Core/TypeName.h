#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

// Clean type names: the names under which files, the Factory, the resource manager and the event bus
// know a type ("GameObject", "Transform"). They come from registration, since this compiler's typeid
// names are mangled.

// Records the clean name of a type; registering the same type again replaces its name.
void RegisterTypeName(std::type_index type, const std::string& name);

template <typename T>
void RegisterTypeName(const std::string& name) {
  RegisterTypeName(std::type_index(typeid(T)), name);
}

// The registered clean name of a type; an unregistered type gives its demangled name with the words
// "class " and "struct " removed.
std::string GetCleanTypeName(const std::type_info& type);

template <typename T>
std::string GetCleanTypeName() {
  return GetCleanTypeName(typeid(T));
}

// Whether GetCleanTypeName(type) is name, without making the name: each thread keeps the names it has made, by
// the type's address, until a type is registered again. Cheap enough for every component of every object.
bool HasCleanTypeName(const std::type_info& type, const std::string& name);

// Removes every "class " and then every "struct " from a type name, searching from the start each time.
std::string StripTypeWords(std::string typeName);
