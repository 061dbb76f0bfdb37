/*
 * Collects what test components do in one list shared by the whole process and builds the world
 * they run in. Moments and operations of a Probe go through Record, which appends the labelled
 * text and then calls the test's hook. The WorldTest constructor empties the list, and TakeMoments
 * hands over what has gathered since.
 */
#include "probe.h"

#include <memory>
#include <utility>

#include "engine/core/type_builder.h"

namespace lantern::test {

std::vector<std::string>& Moments() {
    static std::vector<std::string> moments;
    return moments;
}

void Probe::Bind(TypeBuilder<Probe>& type) {
    type.Name("Test.Probe");
    type.Field("label", &Probe::label);
    type.Field("count", &Probe::count);
    type.Field("inner", &Probe::inner);
    type.Field("outer", &Probe::outer);
    type.Field("partner", &Probe::partner);
    type.Operation("Ping", &Probe::Ping);
    type.Operation("Pong", &Probe::Pong);
    type.Operation("Add", &Probe::Add);
}

void Probe::Ping() { Record("Ping"); }
void Probe::Pong() { Record("Pong"); }
void Probe::Add(int amount) {
    count += amount;
    Record("Add(" + std::to_string(amount) + ")");
}

void Probe::Record(std::string_view moment) {
    Moments().push_back(label + "." + std::string(moment));
    // Called after the entry is stored, so moments the hook itself causes follow the one that
    // triggered them.
    if (onMoment) onMoment(*this, moment);
}

WorldTest::WorldTest() {
    RegisterEngineCore();
    Moments().clear();
    world.SetBuildList({"Main", "Second"});
    world.SetSceneSource([](World&, Scene&) { return true; });
    world.LoadSceneNow("Main");
}

Probe& WorldTest::AddProbe(GameObject& object, std::string label) {
    // Labelled before it is attached: an active object's probe records OnCreate at once.
    auto probe = std::make_unique<Probe>();
    probe->label = std::move(label);
    return static_cast<Probe&>(*object.Attach(std::move(probe)));
}

Probe& WorldTest::MakeProbed(const std::string& name) {
    return AddProbe(world.CreateObject(name), name);
}

std::vector<std::string> WorldTest::TakeMoments() {
    std::vector<std::string> out;
    // Swapping with an empty vector returns the entries and clears the shared list in one step.
    out.swap(Moments());
    return out;
}

}  // namespace lantern::test
