#pragma once
// SaveableBase<T>: the typed box with a Guid that saveable values share, and its two
// intermediate bases for values stored as copies (SaveableStructBase) and for values stored as
// the same object (SaveableClassBase).

#include "game/saving/i_saveable.h"
#include "game/saving/save_data.h"
#include "game/saving/saveable_field_traits.h"

#include "engine/core/event.h"
#include "engine/core/type_of.h"

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace Ferrowin::SavingSystem {

namespace detail {

template <typename T, typename V>
struct IsAlternative;
template <typename T, typename... A>
struct IsAlternative<T, std::variant<A...>> : std::bool_constant<(std::is_same_v<T, A> || ...)> {};

/// True when a T is stored as itself in a Datum.
template <typename T>
inline constexpr bool kIsDatum =
    IsAlternative<T, Datum>::value && !std::is_same_v<T, std::monostate>;

/// The kind name of T's datum ("Int32", "Single[]", ...).
template <typename T>
const char* KindName() {
    return DatumKindName(Datum(std::in_place_type<T>));
}

}  // namespace detail

/// The box: designer data `Guid`, `Value` (the starting value) and `IsSave` from the scene
/// file ({"Guid": "...", "Value": ..., "IsSave": true}); `IsLoaded` is run-time state.
template <typename T>
class SaveableBase : public ISaveable<T> {
    LANTERN_STRUCT(SaveableBase, void)
    /// Raised by Load with the loaded value.
    lantern::Event<const T&> OnDataLoaded;
    /// The value's identity in the save file; unique among the scene's saveable values.
    std::string Guid;
    /// The current value; writing it raises nothing.
    T Value{};
    /// False takes the value out of saving and loading.
    bool IsSave = true;
    /// True once the save system loaded this value in the current scene (run-time state).
    bool IsLoaded = false;

    bool GetIsLoaded() const override { return IsLoaded; }
    void SetIsLoaded(bool loaded) override { IsLoaded = loaded; }

    /// OnBeforeDataSaved, the datum, OnAfterDataSaved.
    Datum Save() override {
        this->OnBeforeDataSaved.Raise();
        Datum datum = SaveData();
        this->OnAfterDataSaved.Raise();
        return datum;
    }
    /// Sets Value from the datum and raises OnDataLoaded; IsLoaded, Guid and IsSave are left
    /// to the save system. On a datum of the wrong kind nothing changes and nothing is raised.
    bool Load(const Datum& datum, std::string& error) override {
        std::optional<T> loaded = LoadData(datum, error);
        if (!loaded) return false;
        Value = *loaded;
        OnDataLoaded.Raise(*loaded);
        return true;
    }

protected:
    /// The datum's value; none with `error` set when the datum has the wrong kind.
    virtual std::optional<T> LoadData(const Datum& datum, std::string& error) = 0;
    virtual Datum SaveData() = 0;
};

template <typename T>
void SaveableBase<T>::Bind(lantern::TypeBuilder<SaveableBase<T>>& type) {
    type.template Implements<ISaveable<>>();
    type.Field("Guid", &SaveableBase::Guid);
    type.Field("Value", &SaveableBase::Value);
    type.Field("IsSave", &SaveableBase::IsSave);
    type.Field("IsLoaded", &SaveableBase::IsLoaded);
}

/// A box of a value type, stored as an independent copy of exactly type T. Members whose T has
/// no datum of its own (vectors, rotations) override SaveData and LoadData.
template <typename T>
class SaveableStructBase : public SaveableBase<T> {
    LANTERN_STRUCT(SaveableStructBase, SaveableBase<T>)
    operator T() const { return this->Value; }

protected:
    std::optional<T> LoadData(const Datum& datum, std::string& error) override {
        if constexpr (detail::kIsDatum<T>) {
            if (const T* v = std::get_if<T>(&datum)) return *v;
            error = std::string("expected ") + detail::KindName<T>() + ", found " +
                    DatumKindName(datum);
        } else {
            error = "this value has no stored form";
        }
        return std::nullopt;
    }
    Datum SaveData() override {
        if constexpr (detail::kIsDatum<T>) {
            return Datum(this->Value);
        } else {
            return Datum();
        }
    }
};

template <typename T>
void SaveableStructBase<T>::Bind(lantern::TypeBuilder<SaveableStructBase<T>>&) {}

namespace detail {

/// How a reference-like T is a datum: an optional text, or a shared array; none is null.
template <typename T>
struct ClassDatum;
template <>
struct ClassDatum<std::optional<std::string>> {
    using Stored = std::string;
    static Datum To(const std::optional<std::string>& v) { return v ? Datum(*v) : Datum(); }
    static std::optional<std::string> From(const std::string& s) { return s; }
};
template <typename E>
struct ClassDatum<std::shared_ptr<std::vector<E>>> {
    using Stored = std::shared_ptr<std::vector<E>>;
    static_assert(kIsDatum<Stored>, "arrays of this element type have no stored form");
    static Datum To(const Stored& v) { return v ? Datum(v) : Datum(); }
    static Stored From(const Stored& s) { return s; }
};

}  // namespace detail

/// A box of a reference type: the datum is Value itself (for arrays the same object, so
/// changes in place show in the save table until it is written); none loads as none.
template <typename T>
class SaveableClassBase : public SaveableBase<T> {
    LANTERN_STRUCT(SaveableClassBase, SaveableBase<T>)

protected:
    std::optional<T> LoadData(const Datum& datum, std::string& error) override {
        using Stored = typename detail::ClassDatum<T>::Stored;
        if (std::holds_alternative<std::monostate>(datum)) return T{};
        if (const Stored* v = std::get_if<Stored>(&datum)) return detail::ClassDatum<T>::From(*v);
        error = std::string("expected ") + detail::KindName<Stored>() + " or null, found " +
                DatumKindName(datum);
        return std::nullopt;
    }
    Datum SaveData() override { return detail::ClassDatum<T>::To(this->Value); }
};

template <typename T>
void SaveableClassBase<T>::Bind(lantern::TypeBuilder<SaveableClassBase<T>>&) {}

}  // namespace Ferrowin::SavingSystem
