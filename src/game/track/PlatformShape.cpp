/*
 * Registers PlatformShape as a JSON asset kind and turns a parsed document into a shape. The
 * registered create callback passes the JSON to FromJson, which dispatches on each field name and
 * sends values through small checked readers. Those readers throw with the source, field and
 * vertex index in the message, so a bad value ends the load instead of being replaced by a
 * default.
 */
#include "game/track/PlatformShape.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/assets/AssetKind.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/JsonNumbers.h"

using nlohmann::json;

namespace com::quivo::BezierCurve {

namespace {
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// Strict about type: 0, 1 and "true" are all rejected.
bool Bool(const json& j, const std::string& where) {
    if (!j.is_boolean()) Fail(where, "expected true or false, got " + j.dump());
    return j.get<bool>();
}

float Float(const json& j, const std::string& where) {
    float v = 0.0f;
    // JsonToFloat reports failure through its result, so both a non-number and a number too large
    // for a float end up here.
    if (!engine::JsonToFloat(j, v)) Fail(where, "expected a number within float range, got " + j.dump());
    return v;
}
engine::Vector2 Vec2(const json& j, const std::string& where) {
    engine::Vector2 v;
    // Evaluation stops at the first failed test, so the elements are indexed only once the array
    // is known to hold two.
    if (!j.is_array() || j.size() != 2 || !engine::JsonToFloat(j[0], v.x) || !engine::JsonToFloat(j[1], v.y))
        Fail(where, "expected [x, y], got " + j.dump());
    return v;
}
}  // namespace

// Constructed during static initialisation; nothing else in these sources has to call it.
const engine::AssetKindRegistrar kPlatformShapeKind{[] {
    engine::AssetKind kind;
    kind.name = "PlatformShape";
    kind.type = typeid(PlatformShape);
    kind.extensions = {".json"};
    kind.parseJson = true;
    kind.create = [](engine::AssetLoadContext& ctx) -> std::shared_ptr<engine::Asset> {
        // Messages name the file, while the shape itself is named by its asset path. An exception
        // from FromJson leaves through this callback.
        auto shape = std::make_shared<PlatformShape>(PlatformShape::FromJson(ctx.source().json, ctx.file()));
        shape->name = ctx.path();
        return shape;
    };
    engine::AssetRegistry::Register(std::move(kind));
}};

PlatformShape PlatformShape::FromJson(const json& j, const std::string& source) {
    if (!j.is_object()) Fail(source, "expected a shape object");
    PlatformShape s;
    // Fields may come in any order, and absent ones keep the defaults of PlatformShape. Names must
    // match exactly: "isBordered" is an unknown field, since the key is "isbordered".
    for (const auto& [name, value] : j.items()) {
        const std::string at = source + ": " + name;
        if (name == "type") {
            // The field may be left out, but a value that is present must match; a non-string
            // compares unequal and fails too.
            if (value != "PlatformShape") Fail(at, "expected \"PlatformShape\"");
        } else if (name == "isPlatform")
            s.isPlatform(Bool(value, at));
        else if (name == "isFence")
            s.isFence(Bool(value, at));
        else if (name == "isbordered")
            s.isbordered(Bool(value, at));
        else if (name == "isBorder")
            s.isBorder(Bool(value, at));
        else if (name == "borderCount") {
            // A number written as 3.0 is stored as floating point and is refused.
            if (!value.is_number_integer()) Fail(at, "expected a whole number");
            // An index into the swept samples: small, and never read from a wrapped number.
            if (value.is_number_unsigned()
                    ? value.get<std::uint64_t>() > std::uint64_t{kMaxBorderCount}
                    : value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > kMaxBorderCount)
                Fail(at, "is " + value.dump() + "; must be 0 .. " + std::to_string(kMaxBorderCount));
            // Converted only after the 64-bit range check. Read straight into an int, 4294967297
            // would typically become 1 and pass for a valid count.
            s.borderCount(value.get<int>());
        } else if (name == "offset")
            s.offset = Vec2(value, at);
        else if (name == "comment")
            continue;
        else if (name == "platformShapeVertices") {
            if (!value.is_array()) Fail(at, "expected a list of vertices");
            s.platformShapeVertices.reserve(value.size());
            for (size_t i = 0; i < value.size(); ++i) {
                const std::string vi = at + "[" + std::to_string(i) + "]";
                if (!value[i].is_object()) Fail(vi, "expected a vertex object");
                // A fresh vertex on each pass, so a field missing from one vertex takes its
                // default and not the previous vertex's value.
                PlatformShapeVertex v;
                for (const auto& [vn, vv] : value[i].items()) {
                    if (vn == "point")
                        v.point = Vec2(vv, vi + ".point");
                    else if (vn == "normal")
                        v.normal = Vec2(vv, vi + ".normal");
                    else if (vn == "uCoord")
                        v.uCoord = Float(vv, vi + ".uCoord");
                    else if (vn == "border")
                        v.border = Bool(vv, vi + ".border");
                    else if (vn == "uVZero")
                        v.uVZero = Bool(vv, vi + ".uVZero");
                    else
                        Fail(vi + "." + vn, "unknown vertex field");
                }
                // File order is kept, and an empty list gives a shape with no vertices.
                s.platformShapeVertices.push_back(v);
            }
        } else {
            Fail(at, "unknown field");
        }
    }
    return s;
}

}  // namespace com::quivo::BezierCurve
