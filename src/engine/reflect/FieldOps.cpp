/*
 * Turns JSON into field values and back for the kinds too large to sit inline in the header: float
 * tuples, registered records, object references and colours. The record helpers look the type up
 * in TypeRegistry and hand each of its fields to that field's own ops, so a record inside a record
 * comes back through here. Readers report through the LoadContext and return false; copying or
 * writing an unregistered record type does nothing beyond yielding an empty object, with no
 * message.
 */
#include "engine/reflect/FieldOps.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/JsonNumbers.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace detail {

std::string JsonKindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an int";
        case Json::value_t::number_float:
            return "a float";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

// The length is checked before any element is read, so the index stays in range. Reading stops at
// the first bad element and may leave out partly filled, which is why callers pass a scratch array
// and assign their value only on true.
bool ReadFloats(const Json& j, float* out, int n, LoadContext& ctx, const char* kind) {
    bool ok = j.is_array() && j.size() == static_cast<std::size_t>(n);
    for (int i = 0; ok && i < n; ++i) {
        ok = JsonToFloat(j[static_cast<std::size_t>(i)], out[i]);
    }
    if (!ok)
        ctx.Error(std::string("expected ") + kind + " as " + std::to_string(n) + " numbers, got " +
                  JsonKindName(j));
    return ok;
}

std::string RecordName(std::type_index type) {
    const TypeInfo* t = TypeRegistry::Find(type);
    return t ? t->name : std::string("unregistered record");
}

bool ReadRecord(const Json& j, void* value, std::type_index type, LoadContext& ctx) {
    const TypeInfo* t = TypeRegistry::Find(type);
    if (!t) {
        ctx.Error(std::string("record type ") + type.name() + " is not registered");
        return false;
    }
    return TypeRegistry::ReadFields(*t, value, j, ctx);
}

// Runs after the caller has assigned the whole record, which leaves references still pointing into
// the original; copying again field by field lets each kind re-point them through ctx. The
// const_cast is needed because access takes a mutable pointer, while Copy takes its source as
// const.
void CopyRecordRefs(const void* src, void* dst, std::type_index type, const CopyContext& ctx) {
    const TypeInfo* t = TypeRegistry::Find(type);
    if (!t) return;
    for (const FieldInfo& f : t->fields()) f.ops->Copy(f.access(const_cast<void*>(src)), f.access(dst), ctx);
}

Json WriteRecord(const void* value, std::type_index type) {
    Json out = Json::object();
    const TypeInfo* t = TypeRegistry::Find(type);
    if (!t) return out;
    for (const FieldInfo& f : t->fields()) out[f.name] = f.ops->Write(f.access(const_cast<void*>(value)));
    return out;
}

bool ReadRefTarget(const Json& j, LoadContext& ctx, LoadContext::RefTarget& out) {
    if (!j.is_string() || j.get_ref<const std::string&>().empty() ||
        j.get_ref<const std::string&>()[0] != '@') {
        ctx.Error("expected a reference \"@id\", \"@id:Type\" or \"@\", got " + JsonKindName(j));
        return false;
    }
    std::string error;
    // Success without a game object also counts as unresolved, and the fallback message covers a
    // resolver that left error empty.
    if (!ctx.ResolveRef(j.get_ref<const std::string&>(), out, error) || !out.gameObject) {
        ctx.Error(error.empty() ? "unresolved reference '" + j.get<std::string>() + "'" : error);
        return false;
    }
    return true;
}

Json WriteRef(const Object* o) {
    if (!o) return Json();
    std::string s(1, '@');
    s += o->name();
    return s;
}

}  // namespace detail

bool FieldTraits<Color>::Read(const Json& j, Color& v, LoadContext& ctx) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            char* end = nullptr;
            unsigned long x = std::strtoul(s.c_str() + 1, &end, 16);
            // Parsing must reach the end of the text: "#12G456" stops at G and falls through to
            // the error.
            if (end && *end == '\0') {
                v = Color::Hex(static_cast<uint32_t>(x), s.size() == 9);
                return true;
            }
        }
        ctx.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got '" + s + "'");
        return false;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so [1, 0.5, 0] becomes Color(1, 0.5, 0, 1).
        float f[4] = {0, 0, 0, 1};
        if (!detail::ReadFloats(j, f, static_cast<int>(j.size()), ctx, "Color")) return false;
        v = Color(f[0], f[1], f[2], f[3]);
        return true;
    }
    ctx.Error("expected a colour [r, g, b] or [r, g, b, a], got " + detail::JsonKindName(j));
    return false;
}

}  // namespace engine
