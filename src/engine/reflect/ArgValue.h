#pragma once
// The constant argument of an authored event binding (or the value an event passes on).
#include <string>
#include <variant>

#include "engine/core/Ref.h"

namespace engine {

enum class ArgKind { None, Int, Float, Bool, String, Object };

struct ArgValue {
    std::variant<std::monostate, int, float, bool, std::string, Ref<Object>> value;

    ArgKind kind() const { return static_cast<ArgKind>(value.index()); }
    bool empty() const { return value.index() == 0; }
};

}  // namespace engine
