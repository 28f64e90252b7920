/*
 * Gives types their clean names from one table shared by the program, falling back to the
 * demangled typeid name. Registration writes the table and then raises a counter; the name
 * comparison keeps a cache per thread and drops it once that counter has moved.
 */
#include "Core/TypeName.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <unordered_map>

namespace {
// Built on the first call, so a registration run while another file's statics are initialised
// still finds a constructed table.
std::unordered_map<std::type_index, std::string>& Names() {
  static std::unordered_map<std::type_index, std::string> names;
  return names;
}

// Counts the registrations, so the kept names of HasCleanTypeName are dropped when one may be out of date.
std::atomic<unsigned>& Registrations() {
  static std::atomic<unsigned> registrations{0};
  return registrations;
}

std::string Demangle(const char* mangled) {
  int status = 0;
  // The demangler returns a malloc buffer, so it has to be released with free, not delete.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

void RemoveAll(std::string& text, const std::string& word) {
  for (auto at = text.find(word); at != std::string::npos; at = text.find(word)) text.erase(at, word.size());
}
}  // namespace

void RegisterTypeName(std::type_index type, const std::string& name) {
  Names()[type] = name;
  // Raised after the write, so a cache refilled under the new count does not pick up the replaced
  // name.
  ++Registrations();
}

std::string GetCleanTypeName(const std::type_info& type) {
  auto found = Names().find(std::type_index(type));
  if (found != Names().end()) return found->second;
  return StripTypeWords(Demangle(type.name()));
}

bool HasCleanTypeName(const std::type_info& type, const std::string& name) {
  struct Kept {
    unsigned registrations = 0;
    std::unordered_map<const std::type_info*, std::string> names;
  };
  thread_local Kept kept;
  const unsigned registrations = Registrations().load();
  if (kept.registrations != registrations) {
    kept.names.clear();
    kept.registrations = registrations;
  }
  auto found = kept.names.find(&type);
  if (found == kept.names.end()) found = kept.names.emplace(&type, GetCleanTypeName(type)).first;
  return found->second == name;
}

// For example "class Grid<struct Cell>" becomes "Grid<Cell>".
std::string StripTypeWords(std::string typeName) {
  RemoveAll(typeName, "class ");
  RemoveAll(typeName, "struct ");
  return typeName;
}
