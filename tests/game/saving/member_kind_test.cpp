// What the save walks and fill-guids make of a member's type, and where its Guid, IsSave and
// IsLoaded lie.

#include "game/saving/member_kind.h"

#include "game/saving/saveable_parameters.h"
#include "game/saving/saveable_values.h"

#include "engine/core/type_builder.h"
#include "engine/core/type_of.h"

#include <gtest/gtest.h>

namespace probe {

/// A Guid without IsSave: an identity that stores nothing.
struct GuidOnly {
    LANTERN_STRUCT(GuidOnly, void)
    std::string Guid;
};
void GuidOnly::Bind(lantern::TypeBuilder<GuidOnly>& type) { type.Field("Guid", &GuidOnly::Guid); }

/// Both names, but the Guid is no text: a saveable value whose Guid cannot be had.
struct NumberedGuid {
    LANTERN_STRUCT(NumberedGuid, void)
    int Guid = 0;
    bool IsSave = true;
};
void NumberedGuid::Bind(lantern::TypeBuilder<NumberedGuid>& type) {
    type.Field("Guid", &NumberedGuid::Guid);
    type.Field("IsSave", &NumberedGuid::IsSave);
}

/// A private Guid is no Guid to the walks.
struct HiddenGuid {
    LANTERN_STRUCT(HiddenGuid, void)
    std::string Guid;
};
void HiddenGuid::Bind(lantern::TypeBuilder<HiddenGuid>& type) {
    type.Field("Guid", &HiddenGuid::Guid, lantern::Access::Private);
}

}  // namespace probe

namespace Ferrowin::SavingSystem {
namespace {

TEST(MemberShape, TellsTheKindsApartByTheirPublicFields) {
    struct Case {
        const lantern::TypeInfo& type;
        MemberKind kind;
        bool holdsSavedValues;
        bool saveable;
    };
    const Case cases[] = {
        {lantern::TypeOf<SaveableInt>(), MemberKind::SaveableValue, true, true},
        {lantern::TypeOf<SaveableParameters>(), MemberKind::ParameterGroup, true, false},
        {lantern::TypeOf<probe::GuidOnly>(), MemberKind::Unsaved, false, false},
        {lantern::TypeOf<probe::NumberedGuid>(), MemberKind::SaveableValue, true, false},
        {lantern::TypeOf<probe::HiddenGuid>(), MemberKind::Plain, false, false},
        {lantern::TypeOf<std::string>(), MemberKind::Plain, false, false},
    };
    for (const Case& c : cases) {
        const MemberShape& shape = MemberShape::Of(c.type);
        EXPECT_EQ(shape.Kind(), c.kind) << c.type.FullName();
        EXPECT_EQ(shape.HoldsSavedValues(), c.holdsSavedValues) << c.type.FullName();
        EXPECT_EQ(shape.IsSaveable(), c.saveable) << c.type.FullName();
        EXPECT_EQ(&MemberShape::Of(c.type), &shape);  // worked out once
    }
}

TEST(MemberShape, FindsTheFieldsOfAnInstanceAndOnlyOfTheExpectedType) {
    SaveableInt value;
    value.Guid = "g";
    value.IsSave = false;
    value.IsLoaded = true;
    const MemberShape& shape = MemberShape::Of(lantern::TypeOf<SaveableInt>());
    EXPECT_EQ(shape.Guid(&value), &value.Guid);
    EXPECT_EQ(shape.IsSave(&value), &value.IsSave);
    EXPECT_EQ(shape.IsLoaded(&value), &value.IsLoaded);
    EXPECT_EQ(shape.AsSaveable(&value), static_cast<ISaveable<>*>(&value));
    EXPECT_EQ(shape.Guid(nullptr), nullptr);

    SaveableParameters group;
    const MemberShape& groupShape = MemberShape::Of(lantern::TypeOf<SaveableParameters>());
    EXPECT_EQ(groupShape.Guid(&group), &group.Guid);
    EXPECT_EQ(groupShape.IsSave(&group), nullptr);
    EXPECT_EQ(groupShape.AsSaveable(&group), nullptr);

    probe::NumberedGuid numbered;
    const MemberShape& numberedShape = MemberShape::Of(lantern::TypeOf<probe::NumberedGuid>());
    EXPECT_EQ(numberedShape.Guid(&numbered), nullptr);  // an int is no Guid text
    EXPECT_EQ(numberedShape.IsSave(&numbered), &numbered.IsSave);
}

}  // namespace
}  // namespace Ferrowin::SavingSystem
