/*
 * Works out from a type's reflected fields how its values take part in saving, and reaches their
 * Guid, IsSave and IsLoaded fields without knowing the C++ type. A shape is built once per type,
 * by MemberShape::Of, and holds where each field was found. The accessors then apply those places
 * to a given value, which must be an instance of the type the shape was made for.
 */
#include "game/saving/member_kind.h"

#include "game/saving/saveable_parameters.h"

#include "engine/core/type_of.h"

#include <memory>
#include <unordered_map>

namespace Ferrowin::SavingSystem {

namespace {

using lantern::TypeInfo;

/// `self` (an instance of `from`) as its `target` base or interface; null if it is none.
void* Upcast(const TypeInfo& from, void* self, const TypeInfo& target) {
    if (&from == &target) return self;
    // Interfaces are searched depth first, then the base class. Each step converts the pointer as
    // well as the type, since a base or interface may lie at another address within the object.
    for (const auto& entry : from.Interfaces()) {
        if (void* found = Upcast(*entry.type, entry.cast(self), target)) return found;
    }
    if (const TypeInfo* base = from.Base()) return Upcast(*base, from.ToBase(self), target);
    return nullptr;
}

}  // namespace

const MemberShape& MemberShape::Of(const TypeInfo& type) {
    // The shapes are held by pointer, so a returned reference stays valid when the map grows.
    static std::unordered_map<const TypeInfo*, std::unique_ptr<MemberShape>> shapes;
    auto& shape = shapes[&type];
    if (!shape) shape = std::make_unique<MemberShape>(type);
    return *shape;
}

MemberShape::MemberShape(const TypeInfo& type) : m_type(&type) {
    m_guid = Find("Guid", lantern::TypeOf<std::string>());
    m_isSave = Find("IsSave", lantern::TypeOf<bool>());
    m_isLoaded = Find("IsLoaded", lantern::TypeOf<bool>());
    m_saveable = type.IsA(lantern::TypeOf<ISaveable<>>());
    // The order matters: a public Guid is needed for every kind but Plain, and IsSave is looked
    // for before the parameter group. The group is matched by exact type, so a class derived from
    // SaveableParameters does not count as one.
    if (!type.HasPublicField("Guid")) {
        m_kind = MemberKind::Plain;
    } else if (type.HasPublicField("IsSave")) {
        m_kind = MemberKind::SaveableValue;
    } else if (&type == &lantern::TypeOf<SaveableParameters>()) {
        m_kind = MemberKind::ParameterGroup;
    } else {
        m_kind = MemberKind::Unsaved;
    }
}

MemberShape::Place MemberShape::Find(std::string_view name, const TypeInfo& valueType) const {
    int level = 0;
    for (const TypeInfo* t = m_type; t; t = t->Base(), ++level) {
        for (const lantern::FieldInfo& field : t->OwnFields()) {
            if (field.name != name) continue;
            // The first field of the name decides: another kind of field there is no such field.
            if (field.access != lantern::Access::Public ||
                field.shape != lantern::FieldShape::Value || field.type != &valueType)
                return {};
            // The level is the number of base steps from m_type to the declaring class: 0 for its
            // own field, 2 for one declared in its base's base.
            return {&field, level};
        }
    }
    return {};
}

void* MemberShape::At(const Place& place, void* value) const {
    if (!place.field || !value) return nullptr;
    const TypeInfo* t = m_type;
    // The field's address is taken from the class that declares it, so the value is first
    // converted up by as many bases as Find counted.
    for (int i = 0; i < place.level; ++i) {
        value = t->ToBase(value);
        t = t->Base();
    }
    return place.field->address(value);
}

std::string* MemberShape::Guid(void* value) const {
    return static_cast<std::string*>(At(m_guid, value));
}

const bool* MemberShape::IsSave(void* value) const {
    return static_cast<const bool*>(At(m_isSave, value));
}

const bool* MemberShape::IsLoaded(void* value) const {
    return static_cast<const bool*>(At(m_isLoaded, value));
}

ISaveable<>* MemberShape::AsSaveable(void* value) const {
    // The cast from void* is right only because Upcast has already moved the pointer to the
    // ISaveable<> part; a type without that interface gives null.
    return static_cast<ISaveable<>*>(Upcast(*m_type, value, lantern::TypeOf<ISaveable<>>()));
}

}  // namespace Ferrowin::SavingSystem
