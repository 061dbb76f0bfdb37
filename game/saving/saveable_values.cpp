/*
 * Registers the type names of the saveable values and converts vectors and rotations to and from
 * float arrays. Each LoadData gets its array through Floats, which checks kind and length, and
 * builds the value from the leading elements; each SaveData packs the components through
 * FloatsDatum in the same order. The scalar types have only their names registered here.
 */
#include "game/saving/saveable_values.h"

#include <cstddef>

namespace Ferrowin::SavingSystem {

void ISaveable<void>::Bind(lantern::TypeBuilder<ISaveable<void>>& type) {
    type.Name("Ferrowin.SavingSystem.ISaveable");
}

// `#Cls` turns the class name into a literal that joins the prefix, so SaveableInt registers as
// "Ferrowin.SavingSystem.SaveableInt"; renaming a class therefore changes its registered name too.
#define FERROWIN_SAVEABLE_BIND(Cls) \
    void Cls::Bind(lantern::TypeBuilder<Cls>& type) { type.Name("Ferrowin.SavingSystem." #Cls); }
FERROWIN_SAVEABLE_BIND(SaveableFloat)
FERROWIN_SAVEABLE_BIND(SaveableDouble)
FERROWIN_SAVEABLE_BIND(SaveableInt)
FERROWIN_SAVEABLE_BIND(SaveableShort)
FERROWIN_SAVEABLE_BIND(SaveableUInt)
FERROWIN_SAVEABLE_BIND(SaveableLong)
FERROWIN_SAVEABLE_BIND(SaveableULong)
FERROWIN_SAVEABLE_BIND(SaveableBoolean)
FERROWIN_SAVEABLE_BIND(SaveableChar)
FERROWIN_SAVEABLE_BIND(SaveableVector3)
FERROWIN_SAVEABLE_BIND(SaveableVector2)
FERROWIN_SAVEABLE_BIND(SaveableQuaternion)
FERROWIN_SAVEABLE_BIND(SaveableString)
#undef FERROWIN_SAVEABLE_BIND

namespace {

/// The first `count` floats of a Single[] datum; null with `error` set otherwise.
const std::vector<float>* Floats(const Datum& datum, std::size_t count, std::string& error) {
    // A datum of the right kind can still hold a null array; it skips this block and gets the kind
    // message below. The pointer returned is borrowed from the datum and must not outlive its
    // array.
    if (const FloatArray* array = std::get_if<FloatArray>(&datum); array && *array) {
        if ((*array)->size() >= count) return array->get();
        error = "expected Single[] of at least " + std::to_string(count) + " elements, found " +
                std::to_string((*array)->size());
        return nullptr;
    }
    error = "expected Single[] of at least " + std::to_string(count) + " elements, found " +
            DatumKindName(datum);
    return nullptr;
}

// Allocates a new array on every call, so a datum saved earlier keeps its numbers when the value
// changes later.
Datum FloatsDatum(std::initializer_list<float> values) {
    return Datum(std::make_shared<std::vector<float>>(values));
}

}  // namespace

std::optional<lantern::Vector3> SaveableVector3::LoadData(const Datum& datum, std::string& error) {
    const std::vector<float>* f = Floats(datum, 3, error);
    if (!f) return std::nullopt;
    return lantern::Vector3((*f)[0], (*f)[1], (*f)[2]);
}
Datum SaveableVector3::SaveData() { return FloatsDatum({Value.x, Value.y, Value.z}); }
lantern::Vector3 operator*(const SaveableVector3& v, float s) { return v.Value * s; }
lantern::Vector3 operator*(float s, const SaveableVector3& v) { return v.Value * s; }

std::optional<lantern::Vector2> SaveableVector2::LoadData(const Datum& datum, std::string& error) {
    const std::vector<float>* f = Floats(datum, 2, error);
    if (!f) return std::nullopt;
    return lantern::Vector2((*f)[0], (*f)[1]);
}
Datum SaveableVector2::SaveData() { return FloatsDatum({Value.x, Value.y}); }
lantern::Vector2 operator*(const SaveableVector2& v, float s) { return v.Value * s; }
lantern::Vector2 operator*(float s, const SaveableVector2& v) { return v.Value * s; }

std::optional<lantern::Quaternion> SaveableQuaternion::LoadData(const Datum& datum,
                                                                std::string& error) {
    const std::vector<float>* f = Floats(datum, 4, error);
    if (!f) return std::nullopt;
    // The element order must match SaveData below: x, y, z, w, with w last.
    return lantern::Quaternion((*f)[0], (*f)[1], (*f)[2], (*f)[3]);
}
Datum SaveableQuaternion::SaveData() { return FloatsDatum({Value.x, Value.y, Value.z, Value.w}); }
// Rotation is not commutative like the scaling operators above, so there is no form with the
// vector first.
lantern::Vector3 operator*(const SaveableQuaternion& q, const lantern::Vector3& v) {
    return q.Value * v;
}

}  // namespace Ferrowin::SavingSystem
