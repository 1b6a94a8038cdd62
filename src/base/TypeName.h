#pragma once
#include <string>
#include <typeinfo>

namespace base {

/// The compiler's name of a type, demangled, as messages show it: without the game layers'
/// namespaces (`SongUI`, `GenericPool<SongUI>`, not `libraryui::SongUI`), so that a message
/// reads the same whichever namespace a layer's class lives in. Other namespaces (`std::`,
/// `engine::`) stay. The mangled name when it cannot be demangled.
std::string ReadableTypeName(const std::type_info& type);

}  // namespace base
