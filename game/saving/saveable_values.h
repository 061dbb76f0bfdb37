#pragma once
// The concrete saveable values. Each is a plain data row that components embed as a field; in
// a scene file: "isOpen": {"Guid": "…", "Value": true, "IsSave": true}.

#include "game/saving/saveable_base.h"

#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace Ferrowin::SavingSystem {

#define FERROWIN_SAVEABLE_STRUCT(Name, T)             \
    class Name final : public SaveableStructBase<T> { \
        LANTERN_STRUCT(Name, SaveableStructBase<T>)   \
    };

/// Stored as a Single.
FERROWIN_SAVEABLE_STRUCT(SaveableFloat, float)
/// Stored as a Double.
FERROWIN_SAVEABLE_STRUCT(SaveableDouble, double)
/// Stored as an Int32.
FERROWIN_SAVEABLE_STRUCT(SaveableInt, std::int32_t)
/// Stored as an Int16.
FERROWIN_SAVEABLE_STRUCT(SaveableShort, std::int16_t)
/// Stored as a UInt32.
FERROWIN_SAVEABLE_STRUCT(SaveableUInt, std::uint32_t)
/// Stored as an Int64.
FERROWIN_SAVEABLE_STRUCT(SaveableLong, std::int64_t)
/// Stored as a UInt64.
FERROWIN_SAVEABLE_STRUCT(SaveableULong, std::uint64_t)
/// Stored as a Boolean.
FERROWIN_SAVEABLE_STRUCT(SaveableBoolean, bool)
/// A UTF-16 code unit, stored as a Char.
FERROWIN_SAVEABLE_STRUCT(SaveableChar, char16_t)

#undef FERROWIN_SAVEABLE_STRUCT

/// A 3-vector, stored as a fresh Single[3]: x, y, z. Loading needs a Single[] of at least 3.
class SaveableVector3 final : public SaveableStructBase<lantern::Vector3> {
    LANTERN_STRUCT(SaveableVector3, SaveableStructBase<lantern::Vector3>)

protected:
    std::optional<lantern::Vector3> LoadData(const Datum& datum, std::string& error) override;
    Datum SaveData() override;
};
/// Each component times the scalar.
lantern::Vector3 operator*(const SaveableVector3& v, float s);
lantern::Vector3 operator*(float s, const SaveableVector3& v);

/// A 2-vector, stored as a fresh Single[2]: x, y. Loading needs a Single[] of at least 2.
class SaveableVector2 final : public SaveableStructBase<lantern::Vector2> {
    LANTERN_STRUCT(SaveableVector2, SaveableStructBase<lantern::Vector2>)

protected:
    std::optional<lantern::Vector2> LoadData(const Datum& datum, std::string& error) override;
    Datum SaveData() override;
};
lantern::Vector2 operator*(const SaveableVector2& v, float s);
lantern::Vector2 operator*(float s, const SaveableVector2& v);

/// A rotation, stored as a fresh Single[4]: x, y, z, w. Loading needs a Single[] of at least 4.
class SaveableQuaternion final : public SaveableStructBase<lantern::Quaternion> {
    LANTERN_STRUCT(SaveableQuaternion, SaveableStructBase<lantern::Quaternion>)

protected:
    std::optional<lantern::Quaternion> LoadData(const Datum& datum, std::string& error) override;
    Datum SaveData() override;
};
/// Rotates the vector by the box's rotation.
lantern::Vector3 operator*(const SaveableQuaternion& q, const lantern::Vector3& v);

/// A text that may be none, stored as a String (none as null).
class SaveableString final : public SaveableClassBase<std::optional<std::string>> {
    LANTERN_STRUCT(SaveableString, SaveableClassBase<std::optional<std::string>>)
};

/// An array of any stored kind (bool, std::int32_t, std::int16_t, std::int64_t, std::uint32_t,
/// std::uint64_t, float, double, char16_t, std::optional<std::string> — a text that may be none,
/// as SaveableString holds — or ItemState), stored as the same array object (none as null).
template <typename T>
class SaveableArray final : public SaveableClassBase<std::shared_ptr<std::vector<T>>> {
    LANTERN_STRUCT(SaveableArray, SaveableClassBase<std::shared_ptr<std::vector<T>>>)
};
namespace detail {
/// The text element's name in type names ("string"), as the compiler's spelling of
/// std::optional<std::string> differs between standard libraries.
template <typename T>
void NameTextElement(lantern::TypeBuilder<T>& type, const char* box) {
    type.Name(std::string("Ferrowin.SavingSystem.") + box + "<string>");
}
}  // namespace detail

template <typename T>
void SaveableArray<T>::Bind(lantern::TypeBuilder<SaveableArray<T>>& type) {
    if constexpr (std::is_same_v<T, std::optional<std::string>>)
        detail::NameTextElement(type, "SaveableArray");
}

/// A growable list of any kind SaveableArray takes. The save file has one form for both, so a
/// list is stored as the array it holds, the same object (none as null).
template <typename T>
class SaveableList final : public SaveableClassBase<std::shared_ptr<std::vector<T>>> {
    LANTERN_STRUCT(SaveableList, SaveableClassBase<std::shared_ptr<std::vector<T>>>)
};
template <typename T>
void SaveableList<T>::Bind(lantern::TypeBuilder<SaveableList<T>>& type) {
    if constexpr (std::is_same_v<T, std::optional<std::string>>)
        detail::NameTextElement(type, "SaveableList");
}

}  // namespace Ferrowin::SavingSystem
