// Saveable values: the datum each member stores, loads of the wrong kind, the events.

#include "game/saving/saveable_values.h"
#include "game/saving/register_saving.h"
#include "game/saving/save_file_codec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace Ferrowin::SavingSystem;
using Ferrowin::InventorySystem::ItemState;

// Load on the box sets the value but leaves IsLoaded alone, so code that calls Load directly must
// not expect the flag to change.
TEST(SaveableValues, AFreshBoxSavesAndLoadsButTheSaveSystemAloneMarksItLoaded) {
    SaveableInt box;
    EXPECT_TRUE(box.IsSave);
    EXPECT_FALSE(box.IsLoaded);
    EXPECT_TRUE(box.Guid.empty());
    std::string error;
    ASSERT_TRUE(box.Load(Datum(std::int32_t{7}), error)) << error;
    EXPECT_EQ(static_cast<std::int32_t>(box), 7);
    EXPECT_FALSE(box.IsLoaded);
}

TEST(SaveableValues, SaveRaisesTheEventsAroundTheDatumSoARefreshIsCaptured) {
    SaveableBoolean box;
    std::vector<std::string> order;
    box.OnBeforeDataSaved.Add([&] {
        // The handler changes the value while the save is running. The datum has to be true, so
        // Save must read Value after this event and not before it.
        order.push_back("before");
        box.Value = true;
    });
    box.OnAfterDataSaved.Add([&] { order.push_back("after"); });
    const Datum datum = box.Save();
    EXPECT_EQ(datum, Datum(true));
    EXPECT_EQ(order, (std::vector<std::string>{"before", "after"}));
}

TEST(SaveableValues, EachMemberStoresItsOwnKind) {
    SaveableFloat f;
    f.Value = 1.5f;
    SaveableDouble d;
    d.Value = 2.25;
    SaveableShort s;
    s.Value = -3;
    SaveableUInt u;
    u.Value = 4;
    SaveableLong l;
    l.Value = -5;
    SaveableULong ul;
    ul.Value = 6;
    SaveableChar c;
    c.Value = u'ж';
    SaveableString text;
    text.Value = "текст";
    // Each expected datum is built from the exact C++ type, because datums of different kinds are
    // never equal: Int16 -3 is not Int32 -3. A member that stored its number in a wider type would
    // fail here.
    EXPECT_EQ(f.Save(), Datum(1.5f));
    EXPECT_EQ(d.Save(), Datum(2.25));
    EXPECT_EQ(s.Save(), Datum(std::int16_t{-3}));
    EXPECT_EQ(u.Save(), Datum(std::uint32_t{4}));
    EXPECT_EQ(l.Save(), Datum(std::int64_t{-5}));
    EXPECT_EQ(ul.Save(), Datum(std::uint64_t{6}));
    EXPECT_EQ(c.Save(), Datum(u'ж'));
    EXPECT_EQ(text.Save(), Datum(std::string("текст")));
    // A string without a value is stored as the null datum, which is not the same as an empty
    // string.
    text.Value.reset();
    EXPECT_EQ(text.Save(), Datum());
}

TEST(SaveableValues, VectorsAndRotationsAreFreshFloatArrays) {
    SaveableVector3 v;
    v.Value = {1, 2, 3};
    const Datum datum = v.Save();
    ASSERT_TRUE(std::holds_alternative<FloatArray>(datum));
    EXPECT_EQ(*std::get<FloatArray>(datum), (std::vector<float>{1, 2, 3}));
    // The datum holds a shared pointer, and two such datums are equal only if they point to the
    // same array. Unequal datums with the same numbers therefore prove that a later save can't
    // change what an earlier one returned.
    EXPECT_NE(v.Save(), datum) << "every save makes a new array";

    SaveableVector3 back;
    std::vector<lantern::Vector3> raised;
    back.OnDataLoaded.Add([&](const lantern::Vector3& loaded) { raised.push_back(loaded); });
    std::string error;
    ASSERT_TRUE(back.Load(datum, error)) << error;
    EXPECT_EQ(back.Value, lantern::Vector3(1, 2, 3));
    // One entry means that the event was raised once, and its content shows that it carried the
    // new value.
    EXPECT_EQ(raised, (std::vector<lantern::Vector3>{{1, 2, 3}}));

    SaveableQuaternion q;
    q.Value = lantern::Quaternion(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(*std::get<FloatArray>(q.Save()), (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f}));
    SaveableVector2 v2;
    v2.Value = {7, 8};
    EXPECT_EQ(*std::get<FloatArray>(v2.Save()), (std::vector<float>{7, 8}));
    // The operators work on the box itself, from either side, and give a plain vector: {1, 2, 3} *
    // 2 is {2, 4, 6} and 2 * {7, 8} is {14, 16}.
    EXPECT_EQ(v * 2.0f, lantern::Vector3(2, 4, 6));
    EXPECT_EQ(2.0f * v2, lantern::Vector2(14, 16));
}

TEST(SaveableValues, ALoadOfTheWrongKindFailsAndLeavesTheValueAndEventsAlone) {
    struct Case {
        const char* what;
        // Points to the boxes declared below through their common base, so one loop can load them
        // all.
        ISaveable<>* box;
        Datum datum;
        const char* error;
    };
    SaveableInt i;
    // Differs from the 5 in the first case, so a load that stored the value before checking its
    // kind would be seen at the end.
    i.Value = 1;
    SaveableQuaternion q;
    SaveableVector3 v;
    SaveableBoolean b;
    SaveableArray<float> a;
    // Nothing is converted, even where it would fit: an Int64 5 is refused by an Int32 box, and
    // the text "true" by a Boolean. Null is refused by the Int32 box, while the array's message
    // names null as acceptable. Float arrays are judged by length as well as by kind.
    const Case cases[] = {
        {"Int32 from Int64", &i, Datum(std::int64_t{5}), "expected Int32, found Int64"},
        {"Int32 from none", &i, Datum(), "expected Int32, found null"},
        {"rotation from 3 floats", &q,
         Datum(std::make_shared<std::vector<float>>(std::vector<float>{1, 2, 3})),
         "expected Single[] of at least 4 elements, found 3"},
        {"vector from a Double", &v, Datum(1.0),
         "expected Single[] of at least 3 elements, found Double"},
        {"Boolean from a String", &b, Datum(std::string("true")), "expected Boolean, found String"},
        {"Single[] from ItemState[]", &a, Datum(std::make_shared<std::vector<ItemState>>()),
         "expected Single[] or null, found ItemState[]"},
    };
    // One counter serves both subscribed boxes, and it has to stay 0 through all the cases.
    int raised = 0;
    i.OnDataLoaded.Add([&](const std::int32_t&) { ++raised; });
    q.OnDataLoaded.Add([&](const lantern::Quaternion&) { ++raised; });
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(c.box->Load(c.datum, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
    EXPECT_EQ(i.Value, 1);
    EXPECT_EQ(q.Value, lantern::Quaternion());
    EXPECT_EQ(raised, 0);
}

TEST(SaveableValues, ClassMembersShareTheirValueWithTheDatumAndLoadNoneAsNone) {
    SaveableArray<ItemState> slots;
    // Two default elements. Save stores the pointer to this vector and not a copy, unlike the
    // vector and rotation boxes, so the change made after Save shows through the datum.
    slots.Value = std::make_shared<std::vector<ItemState>>(2);
    const Datum datum = slots.Save();
    (*slots.Value)[0].Id = "key";  // a change in place shows in the stored datum
    EXPECT_EQ((*std::get<ItemStateArray>(datum))[0].Id, "key");

    SaveableString text;
    text.Value = "old";
    std::vector<std::optional<std::string>> raised;
    text.OnDataLoaded.Add([&](const std::optional<std::string>& v) { raised.push_back(v); });
    std::string error;
    ASSERT_TRUE(text.Load(Datum(), error));
    EXPECT_EQ(text.Value, std::nullopt);
    // Loading null counts as a successful load: the old text is cleared and the event is raised
    // once, with no value.
    EXPECT_EQ(raised, (std::vector<std::optional<std::string>>{std::nullopt}));
}

// The value of a Box<E> (an array or a list) saved into a table, through the save file and
// loaded into a fresh box: why it did not come back as the same elements of the datum kind
// `kind`, or empty.
template <template <typename> class Box, typename E>
std::string RoundTrip(const std::vector<E>& elements, const std::string& kind) {
    Box<E> saved;
    // The box gets its own copy, so the comparison at the end is made against elements that
    // neither saving nor loading could have touched.
    saved.Value = std::make_shared<std::vector<E>>(elements);
    SaveTable table;
    table.Set("g", {"Box.Value", saved.Save()});
    // Goes through the encoded bytes in memory, without a file on disk.
    const SaveReadResult read = ReadSaveFile(WriteSaveFile(table));
    if (read.status != SaveReadStatus::Ok) return read.error;
    const Datum& datum = read.table.Find("g")->Data;
    // Checked on the datum that was read back and before the load, so a kind that changed in the
    // file is named as such and not reported as a failed load.
    if (DatumKindName(datum) != kind) return std::string("stored as ") + DatumKindName(datum);
    Box<E> loaded;
    std::string error;
    if (!loaded.Load(datum, error)) return error;
    // A null value is tested first, because an empty array has to come back as an empty array and
    // not as none.
    if (!loaded.Value || *loaded.Value != elements) return "other elements";
    return "";
}

template <typename E>
void ExpectBothRoundTrip(const std::vector<E>& elements, const std::string& kind) {
    // The inner parentheses keep the comma between the template arguments from being taken as a
    // separator of macro arguments.
    EXPECT_EQ((RoundTrip<SaveableArray, E>(elements, kind)), "") << "SaveableArray " << kind;
    EXPECT_EQ((RoundTrip<SaveableList, E>(elements, kind)), "") << "SaveableList " << kind;
}

TEST(SaveableValues, ArraysAndListsOfEveryStoredKindComeBackThroughTheSaveFile) {
    // The element type is written out in each call because it can't be deduced from a braced list.
    // Most values sit at the edge of their type, where a wrong width or sign would show:
    // 0xFFFFFFFF read as signed would be -1.
    ExpectBothRoundTrip<bool>({true, false, true}, "Boolean[]");
    ExpectBothRoundTrip<std::int32_t>({-1, std::numeric_limits<std::int32_t>::max()}, "Int32[]");
    ExpectBothRoundTrip<std::int16_t>({-32768, 5}, "Int16[]");
    ExpectBothRoundTrip<std::int64_t>({std::numeric_limits<std::int64_t>::min()}, "Int64[]");
    ExpectBothRoundTrip<std::uint32_t>({0xFFFFFFFFu, 0}, "UInt32[]");
    ExpectBothRoundTrip<std::uint64_t>({~std::uint64_t{0}}, "UInt64[]");
    ExpectBothRoundTrip<float>({1.5f, -2.0f}, "Single[]");
    ExpectBothRoundTrip<double>({0.1, -1e300}, "Double[]");
    // The last two elements are a surrogate pair, two units that form one character in UTF-16.
    // They have to come back as two separate elements, neither joined nor replaced.
    ExpectBothRoundTrip<char16_t>({u'a', u'\u0416', 0xD83D, 0xDE00}, "Char[]");
    // Null and "" are both present because the file has to keep them apart.
    ExpectBothRoundTrip<std::optional<std::string>>({"a", std::nullopt, "", std::nullopt},
                                                    "String[]");
    ExpectBothRoundTrip<ItemState>({{"knife", "g-1", 2}, {std::nullopt, std::nullopt, 0}},
                                   "ItemState[]");
    // An array without elements still has to carry its kind through the file.
    ExpectBothRoundTrip<std::int32_t>({}, "Int32[]");
}

}  // namespace
