/*
 * Keeps one TypeInfo per registered C++ type and finds it by name, by type_index or by live
 * object. Registration fills in a type's own fields and methods; Finalise merges in the inherited
 * ones when the type is first looked up. Registrations may therefore run in any order, but lookups
 * must wait until they are done, because a type finalised before its base is registered stays
 * without the base's members. CopyFields and ReadFields walk or search the merged lists and reach
 * members through their access functions.
 */
#include "engine/reflect/TypeRegistry.h"

#include <memory>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct Storage {
    // Held by pointer so that a TypeInfo keeps its address while the vector grows; both maps and
    // the callers of Find hold raw pointers to it.
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::string, TypeInfo*> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
Storage& Store() {
    // Built on first use, so registrations run by static initialisers elsewhere find it ready
    // whatever their order.
    static Storage s;
    return s;
}
}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const auto& f : _allFields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    for (const auto& m : _allMethods)
        if (m.name == n) return &m;
    return nullptr;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
    Storage& s = Store();
    // Registering a type again returns its first entry and ignores the new name.
    if (auto it = s.byType.find(type); it != s.byType.end()) return *it->second;
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    TypeInfo* p = info.get();
    s.types.push_back(std::move(info));
    s.byType[type] = p;
    s.byName.emplace(std::move(name), p);  // first registration of a name wins
    return *p;
}

void TypeRegistry::Finalise(TypeInfo& t) {
    if (t._finalised) return;
    t._finalised = true;  // set first: a base cycle stops here
    t._allFields.clear();
    t._allMethods.clear();
    if (t.base) {
        Storage& s = Store();
        auto it = s.byType.find(*t.base);
        if (it == s.byType.end()) {
            Log::Error("Registered type '" + t.name + "' names a base that is not registered");
        } else {
            TypeInfo& b = *it->second;
            Finalise(b);
            auto toBase = t.toBase;
            // An inherited field keeps its type and its limits; only the way to reach it changes.
            for (const FieldInfo& f : b._allFields) {
                FieldInfo inherited = f;
                // The wrapper holds copies, and wrappers nest: with C derived from B and B from A,
                // a field of A is reached by C to B, B to A, then the member.
                inherited.access = [access = f.access, toBase](void* o) { return access(toBase(o)); };
                t._allFields.push_back(std::move(inherited));
            }
            for (const MethodInfo& m : b._allMethods) {
                MethodInfo copy = m;
                auto invoke = m.invoke;
                copy.invoke = [invoke, toBase](void* o, const ArgValue& a) { invoke(toBase(o), a); };
                t._allMethods.push_back(std::move(copy));
            }
        }
    }
    // A derived field of the same name hides the inherited one.
    for (const FieldInfo& f : t.ownFields) {
        // Erasing before appending moves a redefined field to the end, and of two own fields with
        // one name the last stays.
        std::erase_if(t._allFields, [&](const FieldInfo& e) { return e.name == f.name; });
        t._allFields.push_back(f);
    }
    for (const MethodInfo& m : t.ownMethods) {
        std::erase_if(t._allMethods, [&](const MethodInfo& e) { return e.name == m.name; });
        t._allMethods.push_back(m);
    }
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Storage& s = Store();
    auto it = s.byName.find(std::string(name));
    if (it == s.byName.end()) return nullptr;
    Finalise(*it->second);
    return it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    Storage& s = Store();
    auto it = s.byType.find(type);
    if (it == s.byType.end()) return nullptr;
    Finalise(*it->second);
    return it->second;
}

// typeid gives the dynamic type, so an unregistered class yields null even when its base is
// registered.
const TypeInfo* TypeRegistry::Of(const Object* o) { return o ? Find(std::type_index(typeid(*o))) : nullptr; }

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& t : Store().types) {
        Finalise(*t);
        out.push_back(t.get());
    }
    return out;
}

bool TypeRegistry::CopyFields(const Object* src, Object* dst, const CopyContext& ctx) {
    const TypeInfo* t = Of(src);
    // One TypeInfo exists per type, so comparing pointers compares types.
    if (!t || Of(dst) != t || !t->fromObject) return false;
    void* s = t->fromObject(const_cast<Object*>(src));
    void* d = t->fromObject(dst);
    for (const FieldInfo& f : t->fields()) f.ops->Copy(f.access(s), f.access(d), ctx);
    return true;
}

bool TypeRegistry::ReadFields(const TypeInfo& type, void* object, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected an object of " + type.name + " fields, got " + detail::JsonKindName(j));
        return false;
    }
    // A bad field does not end the loop, so one load reports all of them.
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "type") continue;
        FieldScope scope(ctx, it.key());
        const FieldInfo* f = type.FindField(it.key());
        if (!f) {
            ctx.Error("unknown field of " + type.name);
            ok = false;
            continue;
        }
        if (!f->ops->Read(it.value(), f->access(object), ctx)) {
            ok = false;
            continue;
        }
        if (f->check) {
            // The check sees the value already stored: with limits 1 .. 1000, a 5000 is reported
            // and makes the result false, yet stays in the object.
            std::string wrong = f->check(f->access(object));
            if (!wrong.empty()) {
                ctx.Error(wrong);
                ok = false;
            }
        }
    }
    return ok;
}

}  // namespace engine
