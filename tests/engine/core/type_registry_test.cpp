// The type registry: names, fields with declared types and shapes, inheritance, operations by
// name, markers, and code libraries.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/register_core.h"
#include "engine/core/type_builder.h"
#include "engine/core/type_of.h"
#include "engine/core/world.h"
#include "support/log_capture.h"

namespace regtest {

enum class Mode { Off, Dim, Bright };
// An enum cannot have a member Bind, so a free function in its own namespace lists its values. The
// order given here is the order EnumValues() returns.
void LanternBindEnum(lantern::TypeBuilder<Mode>& type) {
    type.Value("Off", Mode::Off).Value("Dim", Mode::Dim).Value("Bright", Mode::Bright);
}

// A test fills rows with braces, as in {1, "one"}, so id has to stay declared before text.
struct Row {
    LANTERN_STRUCT(Row, void)
    int id = 0;
    std::string text;
};
void Row::Bind(lantern::TypeBuilder<Row>& type) {
    type.Field("id", &Row::id);
    type.Field("text", &Row::text);
}

// It uses the same LANTERN_STRUCT line as Row, but with its pure virtual method it is registered
// as an Interface, where Row is a Struct.
class IDial {
    LANTERN_STRUCT(IDial, void)
    virtual ~IDial() = default;
    virtual int Reading() const = 0;
};
// There is nothing to describe, but the Bind that the macro declares still needs a body.
void IDial::Bind(lantern::TypeBuilder<IDial>&) {}

namespace other {
// Shares its short name with the Lamp below, which makes a search for plain "Lamp" ambiguous. It
// also serves as the type that the other Lamp's marker points to.
class Lamp : public lantern::Component {
    LANTERN_CLASS(Lamp, lantern::Component)
};
void Lamp::Bind(lantern::TypeBuilder<Lamp>&) {}
}  // namespace other

class Lamp : public lantern::Component {
    LANTERN_CLASS(Lamp, lantern::Component)
public:
    float brightness = 1;
    void SetBrightness(float value) { brightness = value; }
};
// What is declared here reaches Gauge by inheritance: its tests look up the field, the operation
// and the marker without Gauge repeating them.
void Lamp::Bind(lantern::TypeBuilder<Lamp>& type) {
    type.Field("brightness", &Lamp::brightness);
    type.Operation("SetBrightness", &Lamp::SetBrightness);
    type.Marker("DefaultImplementation", lantern::TypeOf<other::Lamp>());
}

// The interface comes first, so the Lamp part lies at an offset inside a Gauge.
class Gauge : public IDial, public Lamp {
    // The macro names one base, the component one. The interface is stated apart, in Bind.
    LANTERN_CLASS(Gauge, Lamp)
public:
    int level = 0;
    float ratio = 0.5f;
    std::string caption;
    Mode mode = Mode::Off;
    std::vector<float> marks;
    lantern::Ref<lantern::GameObject> target;
    lantern::Ref<Lamp> partner;
    Row row;
    std::vector<Row> rows;

    int Reading() const override { return level; }
    void SetLevel(int value) { level = value; }
    void SetCaption(std::string text) { caption = std::move(text); }
    // Takes a plain pointer and stores it in a Ref, the form in which the field is registered.
    void Aim(lantern::GameObject* object) { target = object; }
    int Secret() const { return m_secret; }
    void SetSecret(int value) { m_secret = value; }

private:
    int m_secret = 0;
};
// The order of the Field calls is what OwnFields() gives back, and a test spells it out in full. A
// new field belongs in both places.
void Gauge::Bind(lantern::TypeBuilder<Gauge>& type) {
    // Replaces the name made from the namespace, so "regtest.Gauge" finds nothing afterwards.
    type.Name("Test.Gauge");
    // IDial is not in the chain of bases given to LANTERN_CLASS, so this line is what tells the
    // registry of it.
    type.Implements<IDial>();
    type.Marker("Category", lantern::TypeOf<Row>());
    type.Field("level", &Gauge::level);
    type.Field("ratio", &Gauge::ratio);
    type.Field("caption", &Gauge::caption);
    type.Field("mode", &Gauge::mode);
    type.Field("marks", &Gauge::marks);
    type.Field("target", &Gauge::target);
    type.Field("partner", &Gauge::partner);
    type.Field("row", &Gauge::row);
    type.Field("rows", &Gauge::rows);
    // Bind is a member, so it may name the private m_secret. The access is passed along to make
    // HasPublicField("secret") false.
    type.Field("secret", &Gauge::m_secret, lantern::Access::Private);
    type.Operation("SetLevel", &Gauge::SetLevel);
    type.Operation("SetCaption", &Gauge::SetCaption);
    type.Operation("Aim", &Gauge::Aim);
}

// Named like Gauge by mistake.
struct Impostor {
    LANTERN_STRUCT(Impostor, void)
};
// Asks for a name that Gauge holds by then, since the fixture registers Gauge before any test body
// runs.
void Impostor::Bind(lantern::TypeBuilder<Impostor>& type) { type.Name("Test.Gauge"); }

}  // namespace regtest

namespace lantern {
namespace {

using regtest::Gauge;
using regtest::Lamp;
using ::testing::ElementsAre;

class TypeRegistryTest : public ::testing::Test {
protected:
    // TypeOf registers a type when it is first asked for, so these calls are made for that effect
    // and their results dropped. They run again before each test, which is harmless because what
    // is registered already is not added twice.
    TypeRegistryTest() {
        RegisterEngineCore();
        (void)TypeOf<Gauge>();
        (void)TypeOf<regtest::other::Lamp>();
    }
    // One registry serves the whole process: types and libraries added by one test are still there
    // in the next. The library tests therefore use names that do not overlap.
    TypeRegistry& registry = TypeRegistry::Instance();
};

TEST_F(TypeRegistryTest, FullNamesComeFromNamespacesUnlessSetAndShortNamesFindUniqueOnes) {
    EXPECT_EQ(TypeOf<Lamp>().FullName(), "regtest.Lamp");
    EXPECT_EQ(TypeOf<regtest::other::Lamp>().FullName(), "regtest.other.Lamp");
    EXPECT_EQ(TypeOf<Gauge>().FullName(), "Test.Gauge");
    // The part after the last dot of the set name.
    EXPECT_EQ(TypeOf<Gauge>().ShortName(), "Gauge");
    EXPECT_EQ(TypeOf<Component>().FullName(), "Lantern.Component");
    // Built-in C++ types have names in the registry as well, not taken from any namespace.
    EXPECT_EQ(TypeOf<int>().FullName(), "System.Int32");

    EXPECT_EQ(registry.FindByName("Test.Gauge"), &TypeOf<Gauge>());
    // FindByName takes a short name as long as a single type bears it; "Lamp" below gives null
    // because two do.
    EXPECT_EQ(registry.FindByName("Gauge"), &TypeOf<Gauge>());
    EXPECT_EQ(registry.FindByName("regtest.Gauge"), nullptr) << "the C++ name was replaced";
    EXPECT_EQ(registry.FindByName("Lamp"), nullptr) << "two classes are called Lamp";
    EXPECT_EQ(registry.FindByName("regtest.Lamp"), &TypeOf<Lamp>());
    // The strict search does not fall back to short names.
    EXPECT_EQ(registry.FindByFullName("Gauge"), nullptr);
    EXPECT_EQ(registry.Find(typeid(Gauge)), &TypeOf<Gauge>());
}

TEST_F(TypeRegistryTest, ASecondClassUnderATakenNameIsReportedAndTheFirstKeepsIt) {
    // The capture has to be in place before TypeOf<Impostor>(), because that call registers the
    // type and writes the error.
    test::LogCapture log;
    // With the wanted name taken, the type falls back to the one made from its namespace and stays
    // usable under it.
    EXPECT_EQ(TypeOf<regtest::Impostor>().FullName(), "regtest.Impostor");
    EXPECT_THAT(log.Errors(), ElementsAre("[TypeRegistry] 'Test.Gauge' already names another "
                                          "type; 'regtest.Impostor' keeps its name"));
    // The first owner is not displaced, so a lookup under the shared name still leads to Gauge.
    EXPECT_EQ(registry.FindByFullName("Test.Gauge"), &TypeOf<Gauge>());
    EXPECT_EQ(registry.FindByFullName("regtest.Impostor"), &TypeOf<regtest::Impostor>());
}

// A copy of the checked parts of a FieldInfo, with the type as its full name, so that expected
// rows can be written as plain values.
struct FieldRow {
    std::string name;
    std::string type;
    FieldShape shape;
    Access access;
};
// ElementsAre compares rows with this operator.
bool operator==(const FieldRow& a, const FieldRow& b) {
    return a.name == b.name && a.type == b.type && a.shape == b.shape && a.access == b.access;
}
// GoogleTest finds this overload through the type's namespace and uses it in failure messages. The
// shape and access are cast because scoped enums do not stream.
void PrintTo(const FieldRow& r, std::ostream* out) {
    *out << r.name << ": " << r.type << " shape " << static_cast<int>(r.shape) << " access "
         << static_cast<int>(r.access);
}

TEST_F(TypeRegistryTest, FieldsKeepDeclarationOrderWithDeclaredTypesAndShapes) {
    std::vector<FieldRow> rows;
    for (const FieldInfo& f : TypeOf<Gauge>().OwnFields())
        rows.push_back({f.name, f.type->FullName(), f.shape, f.access});
    using S = FieldShape;
    using A = Access;
    // For lists and references the type is that of the element or target, and the shape tells the
    // rest: a vector of float is System.Single with List, a Ref<Lamp> is regtest.Lamp with
    // Reference. Lamp's brightness is absent, as OwnFields() stops at the class itself.
    EXPECT_THAT(rows, ElementsAre(FieldRow{"level", "System.Int32", S::Value, A::Public},
                                  FieldRow{"ratio", "System.Single", S::Value, A::Public},
                                  FieldRow{"caption", "System.String", S::Value, A::Public},
                                  FieldRow{"mode", "regtest.Mode", S::Value, A::Public},
                                  FieldRow{"marks", "System.Single", S::List, A::Public},
                                  FieldRow{"target", "Lantern.GameObject", S::Reference, A::Public},
                                  FieldRow{"partner", "regtest.Lamp", S::Reference, A::Public},
                                  FieldRow{"row", "regtest.Row", S::Value, A::Public},
                                  FieldRow{"rows", "regtest.Row", S::List, A::Public},
                                  FieldRow{"secret", "System.Int32", S::Value, A::Private}));

    EXPECT_EQ(TypeOf<regtest::Mode>().Kind(), TypeKind::Enum);
    std::vector<std::string> values;
    for (const auto& v : TypeOf<regtest::Mode>().EnumValues()) values.push_back(v.name);
    EXPECT_THAT(values, ElementsAre("Off", "Dim", "Bright"));
    EXPECT_EQ(TypeOf<regtest::Row>().Kind(), TypeKind::Struct);
    EXPECT_EQ(TypeOf<regtest::Row>().OwnFields().size(), 2u);
    EXPECT_EQ(TypeOf<regtest::IDial>().Kind(), TypeKind::Interface);
    EXPECT_EQ(TypeOf<Gauge>().Kind(), TypeKind::Component);
}

// Maps nothing: every reference stays as it is.
class SameObjects final : public CloneContext {
public:
    Object* Map(Object* source) const override { return source; }
};

TEST_F(TypeRegistryTest, InheritedFieldsAreFoundAndReachedThroughTheBase) {
    const TypeInfo& gauge = TypeOf<Gauge>();
    EXPECT_EQ(gauge.Base(), &TypeOf<Lamp>());
    EXPECT_TRUE(gauge.IsA(TypeOf<Lamp>()));
    EXPECT_TRUE(gauge.IsA(TypeOf<Component>()));
    EXPECT_TRUE(gauge.IsA(TypeOf<regtest::IDial>()));
    EXPECT_FALSE(TypeOf<Lamp>().IsA(gauge));
    // The very FieldInfo that Lamp owns, not a copy made for Gauge. It is the front one because
    // Lamp has a single field.
    EXPECT_EQ(gauge.FindField("brightness"), &TypeOf<Lamp>().OwnFields().front());
    EXPECT_TRUE(gauge.HasPublicField("brightness"));
    EXPECT_FALSE(gauge.HasPublicField("secret"));
    EXPECT_EQ(gauge.FindField("nothing"), nullptr);

    Gauge source;
    source.brightness = 0.25f;
    source.level = 4;
    source.marks = {1, 2};
    source.rows = {{1, "one"}, {2, "two"}};
    source.SetSecret(9);
    // dynamic_cast to void* yields the start of the whole Gauge. A plain Component pointer would
    // not do: the interface comes first, so that part begins further inside the object.
    void* self = dynamic_cast<void*>(static_cast<Component*>(&source));
    // The field belongs to Lamp and counts from the Lamp part, so the address must be shifted by
    // ToBase first. Taken from the start of the Gauge, it would miss brightness.
    EXPECT_EQ(gauge.FindField("brightness")->address(gauge.ToBase(self)), &source.brightness);

    Gauge copy;
    SameObjects same;
    // Target first, source second, and both as addresses of the whole object, as above.
    gauge.CopyFields(dynamic_cast<void*>(static_cast<Component*>(&copy)), self, same);
    // Brightness is a field of the base, so the copy goes through Lamp's fields too and not just
    // Gauge's own.
    EXPECT_EQ(copy.brightness, 0.25f);
    EXPECT_EQ(copy.level, 4);
    EXPECT_THAT(copy.marks, ElementsAre(1, 2));
    ASSERT_EQ(copy.rows.size(), 2u);
    EXPECT_EQ(copy.rows[1].text, "two");
    // A field registered as private is copied like the others; the access does not hold it back.
    EXPECT_EQ(copy.Secret(), 9);
}

TEST_F(TypeRegistryTest, OperationsAreCalledByNameWithTheirArgument) {
    World world;
    GameObject& object = world.CreateObject("Dial");
    // Created from its TypeInfo, the component comes back as a base pointer. The cast down is
    // valid because the type asked for is Gauge.
    auto* gauge = static_cast<Gauge*>(object.AddComponent(TypeOf<Gauge>()));
    ASSERT_NE(gauge, nullptr);
    // Asked of the object rather than of the C++ type, as a caller would who holds a mere
    // Component.
    const TypeInfo& type = *gauge->GetTypeInfo();
    EXPECT_EQ(&type, &TypeOf<Gauge>());

    struct Call {
        const char* operation;
        ArgKind kind;
        Arg arg;
        // Looks at the gauge after the call, as the call itself returns nothing that is checked.
        std::function<bool()> done;
    };
    // One call for each kind of argument. Aim receives a Ref<Object> although it takes a
    // GameObject pointer, so the reference has to be converted to the declared type on the way.
    const std::vector<Call> calls{
        {"SetLevel", ArgKind::Int, Arg{7}, [&] { return gauge->level == 7; }},
        {"SetBrightness", ArgKind::Float, Arg{0.5f},
         [&] { return gauge->brightness == 0.5f; }},  // inherited
        {"SetCaption", ArgKind::String, Arg{std::string("hi")},
         [&] { return gauge->caption == "hi"; }},
        {"Aim", ArgKind::Object, Arg{Ref<Object>(&object)},
         [&] { return gauge->target.Get() == &object; }},
        {"SetEnabled", ArgKind::Bool, Arg{false},
         [&] { return !gauge->IsEnabled(); }},  // from Component
    };
    for (const Call& c : calls) {
        // The search climbs the bases: SetLevel is Gauge's own, SetBrightness comes from Lamp and
        // SetEnabled from Component.
        const OperationInfo* op = type.FindOperation(c.operation);
        ASSERT_NE(op, nullptr) << c.operation;
        EXPECT_EQ(op->arg, c.kind) << c.operation;
        // The whole component is passed in each case, and the operation finds the base it belongs
        // to.
        op->Call(*gauge, c.arg);
        EXPECT_TRUE(c.done()) << c.operation;
    }
    EXPECT_EQ(type.FindOperation("Nothing"), nullptr);
}

TEST_F(TypeRegistryTest, MarkersAreInheritedFromTheNearestBaseCarryingThem) {
    // Gauge does not carry this marker itself; it is found on its base Lamp.
    const TypeInfo::Marker* marker = TypeOf<Gauge>().FindMarker("DefaultImplementation");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->type, &TypeOf<regtest::other::Lamp>());
    ASSERT_NE(TypeOf<Gauge>().FindMarker("Category"), nullptr);
    EXPECT_EQ(TypeOf<Gauge>().FindMarker("Category")->type, &TypeOf<regtest::Row>());
    // Inheritance goes one way: a marker set on Gauge is not seen from its base.
    EXPECT_EQ(TypeOf<Lamp>().FindMarker("Category"), nullptr);
}

TEST_F(TypeRegistryTest, LibrariesKeepTheirLoadOrderAndTheirTypesOnce) {
    CodeLibrary& first = registry.OpenLibrary("Test.First");
    CodeLibrary& second = registry.OpenLibrary("Test.Second");
    // Opening a known name gives back the same library. The reference taken earlier must also stay
    // good after another library is opened, since it is used again below.
    EXPECT_EQ(&registry.OpenLibrary("Test.First"), &first);
    registry.AddToLibrary(first, TypeOf<Lamp>());
    registry.AddToLibrary(first, TypeOf<Gauge>());
    // Adding a type a second time changes nothing: the list stays Lamp, Gauge.
    registry.AddToLibrary(first, TypeOf<Lamp>());
    registry.AddToLibrary(second, TypeOf<regtest::other::Lamp>());
    EXPECT_THAT(first.types, ElementsAre(&TypeOf<Lamp>(), &TypeOf<Gauge>()));
    EXPECT_EQ(TypeOf<Gauge>().Library(), "Test.First");

    std::vector<std::string> names;
    for (const auto& lib : registry.Libraries()) names.push_back(lib->name);
    // Gives the place of a name in the list. A name that is absent gives names.size(), which is
    // greater than any real place.
    const auto at = [&](const std::string& n) {
        return std::find(names.begin(), names.end(), n) - names.begin();
    };
    // The fixture opens "Lantern" through RegisterEngineCore() before the test opens its own two
    // libraries, so it must come first.
    EXPECT_LT(at("Lantern"), at("Test.First"));
    EXPECT_LT(at("Test.First"), at("Test.Second"));
    EXPECT_EQ(std::count(names.begin(), names.end(), "Test.First"), 1);

    RegisterEngineCore();  // again: nothing doubles
    const CodeLibrary& lantern = registry.OpenLibrary("Lantern");
    // The list is exact, in content and order, so a new core type has to be added here as well.
    EXPECT_THAT(lantern.types,
                ElementsAre(&TypeOf<Component>(), &TypeOf<Transform>(), &TypeOf<GameObject>()));
    EXPECT_EQ(TypeOf<Transform>().Library(), "Lantern");
}

TEST_F(TypeRegistryTest, AddTypesListsEachTypeOnceInTheOrderGiven) {
    CodeLibrary& lib = registry.AddTypes<regtest::IDial>("Test.Listed");
    // With no types given, the call just opens the library, which must be the one from above.
    EXPECT_EQ(&registry.AddTypes<>("Test.Listed"), &lib);
    EXPECT_THAT(lib.types, ElementsAre(&TypeOf<regtest::IDial>()));
    // A type already listed keeps its place; one given twice is listed once.
    registry.AddTypes<regtest::Row, regtest::IDial, regtest::Mode, regtest::Row>("Test.Listed");
    // Row, IDial, Mode, Row were given. Row is appended, IDial keeps its first place, Mode
    // follows, and the second Row is dropped, which leaves IDial, Row, Mode.
    EXPECT_THAT(lib.types, ElementsAre(&TypeOf<regtest::IDial>(), &TypeOf<regtest::Row>(),
                                       &TypeOf<regtest::Mode>()));
    EXPECT_EQ(TypeOf<regtest::Mode>().Library(), "Test.Listed");
}

}  // namespace
}  // namespace lantern
