#include "base/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <regex>

namespace base {

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    if (status != 0 || !demangled) return type.name();
    // The layers' namespaces, wherever they qualify a name (template arguments too); a longer
    // name that ends in one of them ("Quorvel::Mivu::") is no layer's.
    static const std::regex layerPrefix(R"((^|[^A-Za-z0-9_:])(?:audio|base|core|world|library|libraryui|ads|ui)::)");
    return std::regex_replace(std::string(demangled.get()), layerPrefix, "$1");
}

}  // namespace base
