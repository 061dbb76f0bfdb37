/*
 * Builds a Dear ImGui window over a world and adds debug shapes for it. Draw records the frame
 * time, then shows statistics, switches, the live lines of components and the object tree; a click
 * in the tree sets the selection that the inspector reads further down in the same call.
 * FeedDebugDraw is a separate path that reads the switches set by those checkboxes. Calls that
 * begin and end windows, tree nodes, IDs and colours have to stay paired.
 */
#include "engine/app/debug_overlay.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/core/world.h"
#include "engine/gl/render_system.h"
#include "engine/nav/nav_mesh_system.h"
#include "engine/physics/debug_draw.h"
#include "engine/physics/physics_world.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace lantern {

namespace {

/// A field's value as one line of text (long values cut).
std::string FieldText(const FieldInfo& field, void* owner) {
    // Without a toJson codec or an address there is nothing to read, so a question mark stands in.
    if (!field.codec.toJson || !field.address) return "?";
    nlohmann::json value;
    field.codec.toJson(field.address(owner), value);
    // Strings are taken raw because dump would put quotes and escapes around them.
    std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    // 197 kept bytes plus three dots give 200.
    if (text.size() > 200) {
        text.resize(197);
        text.append("...");
    }
    return text;
}

}  // namespace

void DebugOverlay::FeedDebugDraw(World& world, DebugDraw& draw) const {
    // Physics and navigation shapes follow their own switches even while the overlay is hidden;
    // gizmos also need it visible.
    if (m_physics) {
        if (const auto* physics = world.GetSystem<PhysicsWorld>()) physics->DrawDebug(draw);
    }
    if (m_navigation) {
        if (const auto* nav = world.GetSystem<NavMeshSystem>()) nav->DrawDebug(draw);
    }
    if (m_visible && m_gizmos) {
        world.ForEachObject([&](GameObject& object) {
            if (!object.ActiveInHierarchy()) return;
            for (const auto& component : object.Components()) {
                if (!component->IsEnabled()) continue;
                // A cast across to an interface that a component may implement beside its
                // Component base; null just means it does not.
                if (const auto* gizmos = dynamic_cast<const DebugGizmos*>(component.get()))
                    gizmos->DrawGizmos(draw);
            }
        });
    }
}

void DebugOverlay::DrawLive(World& world) {
    std::vector<std::string> lines;
    world.ForEachObject([&](GameObject& object) {
        if (!object.ActiveInHierarchy()) return;
        for (const auto& component : object.Components()) {
            const auto* gizmos = dynamic_cast<const DebugGizmos*>(component.get());
            if (!gizmos || !component->IsEnabled()) continue;
            lines.clear();
            gizmos->DescribeLive(lines);
            // No lines, no heading. An object with two describing components gets its name twice.
            if (lines.empty()) continue;
            ImGui::TextColored(ImVec4(1.0f, 0.85f, 0.4f, 1.0f), "%s", object.Name().c_str());
            for (const std::string& line : lines) ImGui::BulletText("%s", line.c_str());
        }
    });
}

void DebugOverlay::Draw(World& world) {
    const float dt = world.GetTime().UnscaledDeltaTime();
    // Recorded before the visibility test, so the graph already has its history when the overlay
    // is opened.
    m_frameTimes[static_cast<std::size_t>(m_frameIndex)] = dt * 1000.0f;
    // After the step the index points at the oldest sample; with 120 slots, 119 wraps to 0.
    m_frameIndex = (m_frameIndex + 1) % static_cast<int>(m_frameTimes.size());
    if (!m_visible) return;

    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, 560), ImGuiCond_FirstUseEver);
    ImGui::Begin("Debug (F1)");
    float sum = 0, worst = 0;
    for (float t : m_frameTimes) {
        sum += t;
        worst = std::max(worst, t);
    }
    const float average = sum / static_cast<float>(m_frameTimes.size());
    ImGui::Text("frame %.2f ms (%.0f fps), worst %.2f ms", average,
                average > 0 ? 1000.0f / average : 0.0f, worst);
    // m_frameIndex as the offset makes the plot start at the oldest sample. The top of the scale
    // stays at 33 ms until a worse frame raises it, for example to 50.
    ImGui::PlotLines("##frames", m_frameTimes.data(), static_cast<int>(m_frameTimes.size()),
                     m_frameIndex, nullptr, 0.0f, std::max(33.0f, worst), ImVec2(-1, 40));
    ImGui::Text("game time %.2f s, time scale %.2f, frame %llu", world.GetTime().GameTime(),
                world.GetTime().TimeScale(),
                static_cast<unsigned long long>(world.GetTime().FrameCount()));
    if (const auto* render = world.GetSystem<RenderSystem>()) {
        const RenderStats& s = render->Stats();
        ImGui::Text("%d cameras, %d draw calls, %d triangles, %d lights%s, %d UI graphics",
                    s.cameras, s.drawCalls, s.triangles, s.lights, s.shadowMap ? " (shadowed)" : "",
                    s.uiGraphics);
        ImGui::Text("3D view %d x %d (%.0f %%)", s.sceneWidth, s.sceneHeight,
                    render->RenderScale() * 100.0f);
    }
    ImGui::Checkbox("physics shapes", &m_physics);
    ImGui::SameLine();
    ImGui::Checkbox("navigation mesh", &m_navigation);
    ImGui::SameLine();
    ImGui::Checkbox("gizmos", &m_gizmos);
    ImGui::Separator();
    DrawLive(world);
    ImGui::Separator();

    ImGui::BeginChild("tree", ImVec2(0, 200), true);
    std::vector<Scene*> scenes = world.LoadedScenes();
    // The list is a local copy, so adding the kept scene does not touch the world's own.
    scenes.push_back(&world.KeptScene());
    for (Scene* scene : scenes) {
        if (scene->Roots().empty()) continue;
        // The scene's address is the node ID, so scenes with equal names keep separate open
        // states.
        if (ImGui::TreeNodeEx(scene, ImGuiTreeNodeFlags_DefaultOpen, "%s",
                              scene->Name().empty() ? "(kept)" : scene->Name().c_str())) {
            for (GameObject* root : scene->Roots()) DrawTree(*root);
            ImGui::TreePop();
        }
    }
    ImGui::EndChild();

    if (GameObject* selected = m_selected.Get()) DrawInspector(world, *selected);
    ImGui::End();
}

void DebugOverlay::DrawTree(GameObject& object) {
    const auto& children = object.GetTransform().Children();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    // ImGui treats a leaf as open, so it too reaches the TreePop below.
    if (children.empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (m_selected.Get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
    if (!object.ActiveInHierarchy())
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1));
    const bool open = ImGui::TreeNodeEx(&object, flags, "%s", object.Name().c_str());
    // Popped before the children are drawn, so each picks its own colour; the condition has to
    // match the push.
    if (!object.ActiveInHierarchy()) ImGui::PopStyleColor();
    // A click on the arrow only folds or unfolds the node and leaves the selection alone.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) m_selected.Reset(&object);
    if (open) {
        for (Transform* child : children) DrawTree(child->GetGameObject());
        ImGui::TreePop();
    }
}

void DebugOverlay::DrawInspector(World& world, GameObject& object) {
    ImGui::Separator();
    ImGui::Text("%s  tag %s  layer %s%s", object.Name().c_str(), object.Tag().c_str(),
                world.LayerName(object.Layer()).c_str(), object.ActiveSelf() ? "" : "  (inactive)");
    const Transform& t = object.GetTransform();
    const Vector3 p = t.Position(), r = t.EulerAngles(), s = t.LossyScale();
    ImGui::Text("position %.2f %.2f %.2f  rotation %.1f %.1f %.1f  scale %.2f %.2f %.2f", p.x, p.y,
                p.z, r.x, r.y, r.z, s.x, s.y, s.z);
    for (const auto& component : object.Components()) {
        const TypeInfo* type = component->GetTypeInfo();
        if (!type || component.get() == &t) continue;
        // The address as ID keeps two components of the same type apart, since their header titles
        // can be equal.
        ImGui::PushID(component.get());
        std::string title = type->FullName();
        if (!component->IsEnabled()) title.append(" (disabled)");
        if (ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            // Fields from the base class down, each class's in declaration order.
            std::vector<std::pair<const TypeInfo*, void*>> chain;
            // The cast yields the address of the complete object, matching the most derived type.
            // ToBase then adjusts it at each step, because a base part can lie at another address
            // and each field has to be read from its own class's part.
            void* self = dynamic_cast<void*>(component.get());
            for (const TypeInfo* k = type; k; k = k->Base()) {
                chain.emplace_back(k, self);
                self = k->ToBase(self);
            }
            std::reverse(chain.begin(), chain.end());
            for (const auto& [klass, owner] : chain) {
                for (const FieldInfo& field : klass->OwnFields()) {
                    ImGui::TextWrapped("%s: %s", field.name.c_str(),
                                       FieldText(field, owner).c_str());
                }
            }
        }
        ImGui::PopID();
    }
}

}  // namespace lantern
