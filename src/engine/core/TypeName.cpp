/*
 * Turns a type_info into a bare class name by demangling it through the C++ ABI and trimming the
 * text.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> raw(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                               std::free);
    std::string full = status == 0 && raw ? raw.get() : type.name();
    // Drop template arguments, then every namespace qualifier.
    if (size_t lt = full.find('<'); lt != std::string::npos) full.resize(lt);
    // Needs the template arguments gone already: "a::Box<b::Item>" is now "a::Box" and gives
    // "Box", while the last "::" of the full text lies inside the arguments.
    if (size_t colon = full.rfind("::"); colon != std::string::npos) full = full.substr(colon + 2);
    return full;
}

}  // namespace engine
