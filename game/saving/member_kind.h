#pragma once
// What the save walk, the load walk and `stillhouse content fill-guids` make of a member: one
// description per registered type, worked out once from its fields instead of looking fields
// up by name at every value.

#include "game/saving/i_saveable.h"

#include "engine/core/type_info.h"

#include <string>

namespace Ferrowin::SavingSystem {

/// What a member of a saveable component is to the walks.
enum class MemberKind {
    Plain,           ///< no public Guid: stores nothing itself; the walks look inside it
    SaveableValue,   ///< a public Guid and IsSave (the Saveable* values): one record by Guid
    ParameterGroup,  ///< SaveableParameters: a Guid of its own (no record) and values inside
    Unsaved,         ///< a public Guid, no IsSave and no group: neither stored nor entered
};

/// The kind of a type and where its Guid, IsSave and IsLoaded fields lie (the first field of
/// that name, the class's own before its bases'; used only when it is a public value of the
/// expected type, text or flag).
class MemberShape {
public:
    /// The shape of `type` (worked out on the first call for it).
    static const MemberShape& Of(const lantern::TypeInfo& type);

    MemberKind Kind() const { return m_kind; }
    /// A SaveableValue or a ParameterGroup: what the walks store or enter by Guid.
    bool HoldsSavedValues() const {
        return m_kind == MemberKind::SaveableValue || m_kind == MemberKind::ParameterGroup;
    }
    /// Whether the class implements ISaveable (the save walk starts only at such members and
    /// at groups).
    bool IsSaveable() const { return m_saveable; }

    /// The value's Guid, IsSave and IsLoaded fields in an instance `value` of the type; null
    /// when the type has no such public field of that type.
    std::string* Guid(void* value) const;
    const bool* IsSave(void* value) const;
    const bool* IsLoaded(void* value) const;
    /// `value` as an ISaveable; null if its class is none.
    ISaveable<>* AsSaveable(void* value) const;

    explicit MemberShape(const lantern::TypeInfo& type);

private:
    /// A field found in the class or in one of its bases (`level` steps of ToBase up).
    struct Place {
        const lantern::FieldInfo* field = nullptr;
        int level = 0;
    };
    Place Find(std::string_view name, const lantern::TypeInfo& valueType) const;
    void* At(const Place& place, void* value) const;

    const lantern::TypeInfo* m_type;
    MemberKind m_kind = MemberKind::Plain;
    bool m_saveable = false;
    Place m_guid, m_isSave, m_isLoaded;
};

}  // namespace Ferrowin::SavingSystem
