// The bound fields of every saveable class of the saving module, in order. The save walk writes
// its records in this order, so a change here is a change of the save files: update the table
// only together with a deliberate change of the stored format.

#include "game/saving/register_saving.h"

#include "engine/core/type_registry.h"
#include "engine/runtime/register_engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

/// The names of the fields a class binds, then those of its registered bases, in order.
std::string StoredFields(const lantern::TypeInfo& type) {
    // Joins the names with single spaces and puts none before the first. A class that binds
    // nothing, and whose bases bind nothing, gives "".
    std::string out;
    // Goes from the class up to its bases, so the class's own fields come first. Base() returns
    // null at the top, which ends the loop.
    for (const lantern::TypeInfo* t = &type; t; t = t->Base()) {
        for (const auto& field : t->OwnFields()) out += (out.empty() ? "" : " ") + field.name;
    }
    return out;
}

// A type counts as saveable in one of three ways: it is the saveable component or derives from it,
// it has public Guid and IsSave fields as the boxes do, or it is the parameter group. The group
// has to be named because it has a Guid but no IsSave, so the second test would miss it.
bool IsSaveable(const lantern::TypeInfo& type) {
    const lantern::TypeInfo* component =
        lantern::TypeRegistry::Instance().FindByName("Ferrowin.SavingSystem.SaveableComponent");
    // The null check keeps the other two tests working when the component type is not registered.
    // IsA is also true for the type itself, which is why SaveableComponent appears in the table.
    return (component && type.IsA(*component)) ||
           (type.HasPublicField("Guid") && type.HasPublicField("IsSave")) ||
           type.FullName() == "Ferrowin.SavingSystem.SaveableParameters";
}

TEST(StoredFieldOrder, EverySaveableClassOfTheSavingModuleKeepsItsFieldOrder) {
    // The registry has to be filled before it is walked; without these calls the loop would find
    // none of the expected types.
    lantern::RegisterEngine();
    Ferrowin::RegisterGameSaving();
    // Keyed by full type name and therefore sorted, so the order in which classes are registered
    // does not matter. Only the order of the fields inside each string does.
    std::map<std::string, std::string> actual;
    for (const auto& library : lantern::TypeRegistry::Instance().Libraries()) {
        // Types of other libraries are skipped even if they would pass IsSaveable.
        if (library->name != "Ferrowin.Game") continue;
        for (const lantern::TypeInfo* type : library->types) {
            if (IsSaveable(*type)) actual[type->FullName()] = StoredFields(*type);
        }
    }
    // Has to list every type that IsSaveable accepts in this library, even one without fields such
    // as SaveableComponent with its "". A new box or component needs an entry here before the test
    // passes again.
    const std::map<std::string, std::string> expected = {
        {"Ferrowin.SavingSystem.SaveTest",
         "floatValue doubleValue intValue uintValue longValue uLongValue boolValue charValue vec3Value"},
        {"Ferrowin.SavingSystem.SaveableArray<Ferrowin.InventorySystem.ItemState>",
         "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableArray<float>", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableArray<bool>", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableArray<char16_t>", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableArray<double>", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableArray<int>", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableArray<long>", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableArray<short>", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableArray<string>", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableArray<unsigned int>", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableArray<unsigned long>", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableBoolean", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableChar", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableComponent", ""},
        {"Ferrowin.SavingSystem.SaveableDouble", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableFloat", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableInt", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableList<Ferrowin.InventorySystem.ItemState>",
         "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableList<float>", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableList<bool>", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableList<char16_t>", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableList<double>", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableList<int>", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableList<long>", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableList<short>", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableList<string>", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableList<unsigned int>", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableList<unsigned long>", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableLong", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableObject", "saveableParameters"},
        {"Ferrowin.SavingSystem.SaveableParameters",
         "Guid Position Rotation IsActive IsEnabled IsParented WasDestroyed"},
        {"Ferrowin.SavingSystem.SaveableQuaternion", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableShort", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableString", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableUInt", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableULong", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableVector2", "Guid Value IsSave IsLoaded"},
        {"Ferrowin.SavingSystem.SaveableVector3", "Guid Value IsSave IsLoaded"},
    };
    // Compares the whole maps, so a missing type, an additional type and a changed order all fail.
    // Swapping two bindings of a box, for example, would give "Value Guid IsSave IsLoaded" and no
    // longer match.
    EXPECT_EQ(actual, expected);
}

}  // namespace
