#pragma once
// The plain class name of a C++ type, without namespaces or template arguments
// ("com::quivo::game::GameManager" reads "GameManager"), as log lines show it.
#include <string>
#include <typeinfo>

namespace engine {

std::string DemangledTypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    static const std::string name = DemangledTypeName(typeid(T));
    return name;
}

}  // namespace engine
