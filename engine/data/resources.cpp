// Resources: project settings, and reading scene, template and data asset files.
//
// Sections:
//   FileReader — one file's id table, deferred references and error places
//   objects    — building objects and components from JSON
//   Resources  — caches, project file, resources folder

#include "engine/data/resources.h"

#include "engine/core/game_object.h"
#include "engine/core/load_context.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/type_of.h"
#include "engine/core/world.h"
#include "engine/data/json_file.h"

#include <algorithm>
#include <unordered_map>

namespace lantern {

namespace fs = std::filesystem;

namespace {
/// Deepest nesting of "children" inside one file; deeper objects are left out.
constexpr int kMaxObjectDepth = 64;
/// Deepest chain of templates inside templates.
constexpr std::size_t kMaxTemplateDepth = 16;
/// Most objects one scene or template file may build, template copies counted whole.
constexpr std::size_t kMaxObjectsPerFile = 100000;

/// Objects in the tree under `root`, the root included.
std::size_t CountObjects(const GameObject& root) {
    // Walks with its own stack instead of recursion, so a deep tree does not use up the call
    // stack. The order of visits makes no difference to a count.
    std::size_t n = 0;
    std::vector<const Transform*> stack{&root.GetTransform()};
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        ++n;
        for (const Transform* c : t->Children()) stack.push_back(c);
    }
    return n;
}
}  // namespace

// ======================================================================== FileReader

/// Reads one scene, template or asset file: keeps its ids, resolves its references once the
/// whole file is read, and reports problems with their place.
class FileReader final : public LoadContext {
public:
    FileReader(Resources& resources, World& world, std::string fileName)
        : m_resources(resources), m_world(world), m_file(std::move(fileName)) {}

    // ---- LoadContext ----
    void ResolveLater(std::string id, const TypeInfo& expected,
                      std::function<bool(Object*)> assign) override {
        // The place is recorded now: by the time Finish resolves the id, the reader has moved on
        // and Where() would name something else. The expected type is kept by address, so it has
        // to live until then.
        m_pending.push_back({std::move(id), &expected, std::move(assign), Where()});
    }
    std::shared_ptr<DataAsset> LoadAsset(const std::string& path, const TypeInfo& expected,
                                         std::string& error) override {
        // Goes through the shared cache, so files naming the same path get the same asset. A
        // failure comes back in error and is not counted here.
        return m_resources.LoadAsset(path, expected, error);
    }
    GameObject* LoadTemplate(const std::string& path, std::string& error) override {
        return m_resources.LoadTemplate(path, error);
    }
    void AfterResolve(std::function<void()> step) override { m_after.push_back(std::move(step)); }
    fs::path ContentRoot() const override { return m_resources.Root(); }
    void Report(const std::string& message) override { Error(Where() + ": " + message); }
    std::string Where() const override {
        // Gives, for example, "rooms.json: object 'Room/Lamp' component 'Light'"; a part that is
        // not set is left out.
        std::string where = m_file;
        if (!m_object.empty()) where += ": object '" + m_object + "'";
        if (!m_component.empty()) where += " component '" + m_component + "'";
        return where;
    }

    // ---- reading ----
    void Error(const std::string& message) {
        // The count is this file's own and decides whether its load succeeded; the message goes to
        // the list that the files share.
        ++m_errorCount;
        m_resources.ReportError(message);
    }
    int ErrorCount() const { return m_errorCount; }
    /// Reports a limit once; the files that use this one (as a template) fail without a line.
    void LimitError(const std::string& message) {
        Error(message);
        // While a template or asset is being read, the flag tells the files that use it that the
        // cause is logged already. For a scene's own entries nothing is on the chain, and no outer
        // file needs to be kept quiet.
        if (!m_resources.m_loading.empty()) {
            m_resources.m_limitHit = true;
            m_resources.m_limitMessage = message;
        }
    }
    void TooMany() {
        // One line per file, however many entries are left out after the limit.
        if (!m_tooMany) {
            LimitError(m_file + ": builds more than " + std::to_string(kMaxObjectsPerFile) +
                       " objects; the rest are left out");
        }
        m_tooMany = true;
    }

    // Builds one entry with its children and returns the object, or null if the entry was refused.
    // With a null scene it makes template objects instead of scene objects. The parent path serves
    // the messages and is empty at the top level.
    GameObject* BuildObject(const nlohmann::json& j, Scene* scene, Transform* parent,
                            const std::string& parentPath, int depth = 0);
    /// Sets what an object entry lists (id, tag, layer, pose, components, children, the own
    /// active flag) on `go`, built or found at `path`. `copyOf`: the template `go` is a copy of
    /// (null otherwise), for the entry's "inside" list; `entryOfInside`: `j` is an entry of one.
    void ReadObjectKeys(GameObject& go, const nlohmann::json& j, Scene* scene,
                        const std::string& path, int depth, const nlohmann::json* copyOf,
                        bool entryOfInside);
    /// Applies a template copy's "inside" list: each entry changes the object at its "path"
    /// inside the copy.
    void ReadInside(GameObject& copy, const nlohmann::json& list, const nlohmann::json& copyOf,
                    Scene* scene, const std::string& path, int depth);
    // The matched list holds the components that earlier entries of the same list have claimed.
    // The result tells whether a component was found or created; a field that fails is reported
    // but does not make it false.
    bool ReadComponent(GameObject& go, const nlohmann::json& j, std::vector<Component*>& matched);
    // The self pointer must be the start of the complete object of that type. Keys in skip are
    // left to the caller.
    void ReadFields(const TypeInfo& type, void* self, const nlohmann::json& j,
                    std::initializer_list<std::string_view> skip);

    /// Resolves every deferred reference, then runs the after-steps.
    void Finish();

    // These two feed Where(), and an empty text removes the part. Whoever sets a place has to
    // reset it, or later messages name the wrong object.
    void SetObjectPlace(std::string object) { m_object = std::move(object); }
    void SetComponentPlace(std::string component) { m_component = std::move(component); }

private:
    // A reference met while reading, with what it takes to check, assign and report it later.
    struct Pending {
        std::string id;
        const TypeInfo* expected;
        std::function<bool(Object*)> assign;
        std::string where;
    };
    Object* Lookup(const std::string& id) const;
    void AddId(const std::string& id, Object& target);

    Resources& m_resources;
    World& m_world;
    std::string m_file;
    std::string m_object;
    std::string m_component;
    // Does not own its targets. AddId is called with a GameObject or a Component and nothing else,
    // and Finish relies on that.
    std::unordered_map<std::string, Object*> m_ids;
    std::vector<Pending> m_pending;
    std::vector<std::function<void()>> m_after;
    int m_errorCount = 0;
    // Objects counted against kMaxObjectsPerFile so far, a template copy with its whole tree.
    std::size_t m_built = 0;
    // Set once the nesting limit is reported, so that further deep entries are dropped without a
    // line.
    bool m_tooDeep = false;
    bool m_tooMany = false;
};

// The first holder of an id keeps it; the later one is reported, and that error makes the load
// fail.
void FileReader::AddId(const std::string& id, Object& target) {
    if (!m_ids.emplace(id, &target).second) {
        Error(Where() + ": duplicate id '" + id + "'");
    }
}

// The whole text is tried first, so an id that contains a slash still works. Otherwise the part
// before the first slash must be the id of an object: "lamp/Arm/Bulb" looks up "lamp" and then
// searches below it for "Arm/Bulb". If "lamp" is the id of a component, the result is null.
Object* FileReader::Lookup(const std::string& id) const {
    auto it = m_ids.find(id);
    if (it != m_ids.end()) return it->second;
    // "copy/Child/Grandchild": an object inside a template copy.
    auto slash = id.find('/');
    if (slash == std::string::npos) return nullptr;
    auto base = m_ids.find(id.substr(0, slash));
    if (base == m_ids.end()) return nullptr;
    auto* go = dynamic_cast<GameObject*>(base->second);
    if (!go) return nullptr;
    Transform* t = go->GetTransform().Find(id.substr(slash + 1));
    return t ? &t->GetGameObject() : nullptr;
}

// Has to run after the whole file is read, since a reference may name an object further down. Both
// loops go over the live lists, so an assign must not queue another reference, nor a step another
// step. A data asset file registers no ids, so a reference deferred from one ends as unresolved.
void FileReader::Finish() {
    const TypeInfo& gameObjectType = TypeOf<GameObject>();
    for (auto& p : m_pending) {
        Object* found = Lookup(p.id);
        if (!found) {
            Error(p.where + ": unresolved reference '" + p.id + "'");
            continue;
        }
        Object* target = found;
        auto* go = dynamic_cast<GameObject*>(found);
        auto* component = dynamic_cast<Component*>(found);
        // Where a component is expected, the id may name that component, its object, or another
        // component on the same object: if the find is not of the type, its owner is searched for
        // one that is. One of the two casts above succeeds, as the id table holds nothing else.
        if (p.expected->Kind() == TypeKind::Component) {
            GameObject* owner = go ? go : &component->GetGameObject();
            const TypeInfo* own = found->GetTypeInfo();
            if (!(component && own && own->IsA(*p.expected))) {
                target = owner->GetComponent(*p.expected);
                if (!target) {
                    Error(p.where + ": reference '" + p.id + "': object '" + owner->Name() +
                          "' has no " + p.expected->FullName());
                    continue;
                }
            }
        } else if (p.expected == &gameObjectType && component) {
            // An object may also be named by the id of one of its components.
            target = &component->GetGameObject();
        }
        // The receiver has the last word and can still refuse the target.
        if (!p.assign(target)) {
            Error(p.where + ": reference '" + p.id + "' is not a " + p.expected->FullName());
        }
    }
    m_pending.clear();
    // Steps run in the order they were added, after the last reference of the file has been
    // handled.
    for (auto& step : m_after) step();
    m_after.clear();
}

// ======================================================================== objects

namespace {

// A key that BuildObject or ReadObjectKeys handles must be listed here too, or files that use it
// fail with an unknown key.
const std::initializer_list<std::string_view> kObjectKeys = {
    "id",  "name", "template", "tag",        "layer",    "active",
    "pos", "rot",  "scale",    "components", "children", "inside"};
/// The keys of one entry of a template copy's "inside" list.
const std::initializer_list<std::string_view> kInsideKeys = {
    "path", "id", "tag", "layer", "active", "pos", "rot", "scale", "components", "children"};

bool UnknownKey(std::initializer_list<std::string_view> keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) == keys.end();
}

// Writes out only on success, so the object keeps its old value when the entry is bad.
bool ReadVector(const nlohmann::json& v, Vector3& out, std::string& error) {
    float a[3];
    std::size_t n = 0;
    if (!detail::ReadFloats(v, a, 3, 3, n, error)) return false;
    out = Vector3(a[0], a[1], a[2]);
    return true;
}

}  // namespace

void FileReader::ReadFields(const TypeInfo& type, void* self, const nlohmann::json& j,
                            std::initializer_list<std::string_view> skip) {
    // Field by field, so that one bad field does not hide the others.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(skip.begin(), skip.end(), it.key()) != skip.end()) continue;
        // Wraps the one key in an object of its own. The default nlohmann::json keeps its keys
        // sorted, so fields are set in key order, not in the order of the file.
        nlohmann::json one = nlohmann::json::object();
        one[it.key()] = it.value();
        std::string error;
        if (!detail::FieldsFromJson(type, self, one, *this, error)) Error(Where() + ": " + error);
    }
}

bool FileReader::ReadComponent(GameObject& go, const nlohmann::json& j,
                               std::vector<Component*>& matched) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
        Error(Where() + ": a component needs a \"type\"");
        return false;
    }
    const std::string typeName = j["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Instance().FindByName(typeName);
    // From here on, each way out has to clear the component place again.
    SetComponentPlace(typeName);
    if (!type || type->Kind() != TypeKind::Component) {
        Error(Where() + ": unknown component type '" + typeName + "'");
        SetComponentPlace("");
        return false;
    }
    SetComponentPlace(type->FullName());
    // A template copy's own component of this type (not matched yet) is changed in place.
    Component* component = nullptr;
    // The type must be the very same, not a derived one. If a copy has one component of a type and
    // the list has two entries for it, the first entry changes that component and the second,
    // finding it in matched, adds another.
    for (const auto& c : go.Components()) {
        if (c->GetTypeInfo() == type &&
            std::find(matched.begin(), matched.end(), c.get()) == matched.end()) {
            component = c.get();
            break;
        }
    }
    if (!component) {
        // A Transform is not added: an entry for it, even a repeated one, changes the one the
        // object has.
        if (type == &TypeOf<Transform>()) {
            component = &go.GetTransform();
        } else {
            component = go.AddComponent(*type);
        }
    }
    if (!component) {
        Error(Where() + ": cannot create " + type->FullName());
        SetComponentPlace("");
        return false;
    }
    // Claimed before its fields are read, so it stays claimed even if they have errors.
    matched.push_back(component);
    // A class with a field named "id" (an item's identifier) reads that key as the field; such
    // a component's own id is written "componentId".
    const std::string idKey = type->FindField("id") ? "componentId" : "id";
    if (j.contains(idKey)) {
        if (j[idKey].is_string()) {
            AddId(j[idKey].get<std::string>(), *component);
        } else {
            Error(Where() + ": \"" + idKey + "\" must be a text");
        }
    }
    if (j.contains("enabled")) {
        if (j["enabled"].is_boolean()) {
            component->SetEnabled(j["enabled"].get<bool>());
        } else {
            Error(Where() + ": \"enabled\" must be true or false");
        }
    }
    // The cast to void* gives the start of the complete object, which can differ from the
    // Component pointer. For a type with its own "id" field, idKey is "componentId", so "id" is
    // not skipped and reaches the field.
    ReadFields(*type, dynamic_cast<void*>(component), j, {"type", idKey, "enabled"});
    SetComponentPlace("");
    return true;
}

// The object exists and has its parent before the entry's keys are applied, as they may change
// what a template copy brought along. Most problems are reported without stopping, so that one
// load shows many of them; the caller judges by the error count.
GameObject* FileReader::BuildObject(const nlohmann::json& j, Scene* scene, Transform* parent,
                                    const std::string& parentPath, int depth) {
    if (!j.is_object()) {
        Error(m_file + ": an object must be a JSON object, found " + detail::JsonKindName(j));
        return nullptr;
    }
    // Top-level entries have depth 0, so levels 0 to 63 are built, and an entry at 64 is dropped
    // with its children.
    if (depth >= kMaxObjectDepth) {
        if (!m_tooDeep) {
            LimitError(m_file + ": objects are nested more than " +
                       std::to_string(kMaxObjectDepth) +
                       " levels deep; the deeper ones are left out");
        }
        m_tooDeep = true;
        return nullptr;
    }
    if (m_built >= kMaxObjectsPerFile) {
        TooMany();
        return nullptr;
    }
    // The name falls back to the id and then to "Object"; a name of the wrong type is reported
    // below.
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>()
                       : j.contains("id") && j["id"].is_string()   ? j["id"].get<std::string>()
                                                                   : std::string("Object");
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    SetObjectPlace(path);
    SetComponentPlace("");
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (UnknownKey(kObjectKeys, it.key())) Error(Where() + ": unknown key '" + it.key() + "'");
    }
    if (j.contains("name") && !j["name"].is_string()) Error(Where() + ": \"name\" must be a text");

    GameObject* go = nullptr;
    bool copied = false;  // go is a copy of the template the entry names
    if (j.contains("template")) {
        std::string error;
        // May read another file through a second FileReader, which comes back here for templates
        // inside that one. A value that is not a text leaves error empty, which picks the message
        // below.
        GameObject* original =
            j["template"].is_string()
                ? m_resources.LoadTemplate(j["template"].get<std::string>(), error)
                : nullptr;
        SetObjectPlace(path);
        if (!original && m_resources.m_limitHit) {
            // A limit inside the template, reported once where it was hit.
            ++m_errorCount;
            // Cleared once no template or asset is being read, so that the next failure gets its
            // own line. Further in, it stays set for the outer files.
            if (m_resources.m_loading.empty()) m_resources.m_limitHit = false;
        } else if (!original) {
            Error(Where() + ": template " + j["template"].dump() + ": " +
                  (error.empty() ? "must be a template path" : error));
        } else if (m_built + m_resources.TemplateSize(*original) > kMaxObjectsPerFile) {
            // Tested before copying, so that an oversized copy is not made at all: with 99990
            // built, a template of 10 objects still fits and one of 11 is refused. The entry is
            // dropped with its children.
            TooMany();
            SetObjectPlace("");
            return nullptr;
        } else if (scene) {
            go = &m_world.Instantiate(*original, parent);
        } else {
            // A template inside a template: the copy is a template object too.
            go = &m_world.CopyTemplate(*original);
            if (parent) go->GetTransform().SetParent(parent, false);
        }
        copied = go != nullptr;
        // One less than the tree, as the increment below counts the object itself: a template of 5
        // adds 4 here and 1 there.
        if (go) m_built += m_resources.TemplateSize(*original) - 1;
        // Without a "name" the copy keeps the name it came with, though messages then call it by
        // its id or "Object".
        if (go && j.contains("name")) go->SetName(name);
    }
    ++m_built;
    // Reached without a template or after one failed. In the second case a plain object stands in
    // for the copy, so the entry's ids, components and children are still checked; the failure is
    // counted already, so the file fails anyway.
    if (!go) {
        go = scene ? &m_world.CreateObject(name, scene) : &m_world.CreateTemplateObject(name);
        if (parent) go->GetTransform().SetParent(parent, false);
    }

    ReadObjectKeys(*go, j, scene, path, depth, copied ? &j["template"] : nullptr, false);
    SetObjectPlace("");
    return go;
}

// Serves new objects, copies and objects inside a copy alike: a key that is absent changes
// nothing, which is how a copy keeps its template's values. The callers have looked for unknown
// keys already.
void FileReader::ReadObjectKeys(GameObject& go, const nlohmann::json& j, Scene* scene,
                                const std::string& path, int depth, const nlohmann::json* copyOf,
                                bool entryOfInside) {
    if (j.contains("id")) {
        if (j["id"].is_string()) {
            AddId(j["id"].get<std::string>(), go);
        } else {
            Error(Where() + ": \"id\" must be a text");
        }
    }
    if (j.contains("tag")) {
        if (j["tag"].is_string()) {
            go.SetTag(j["tag"].get<std::string>());
        } else {
            Error(Where() + ": \"tag\" must be a text");
        }
    }
    if (j.contains("layer")) {
        const auto& l = j["layer"];
        // Stays -1 if the value is neither a name nor a whole number, and then fails the same 0 to
        // 31 test as the others.
        int layer = -1;
        if (l.is_string()) layer = m_world.NameToLayer(l.get<std::string>());
        if (l.is_number_integer()) layer = l.get<int>();
        if (layer < 0 || layer > 31) {
            Error(Where() + ": unknown layer " + l.dump());
        } else {
            go.SetLayer(layer);
        }
    }
    std::string error;
    Transform& t = go.GetTransform();
    if (j.contains("pos")) {
        Vector3 p;
        if (ReadVector(j["pos"], p, error)) t.SetLocalPosition(p);
        else Error(Where() + ": \"pos\": " + error);
    }
    if (j.contains("rot")) {
        Quaternion q;
        // Uses the reader of Quaternion fields, so a rotation is written the same way in both
        // places.
        if (FieldTraits<Quaternion>::FromJson(q, j["rot"], *this, error)) t.SetLocalRotation(q);
        else Error(Where() + ": \"rot\": " + error);
    }
    if (j.contains("scale")) {
        Vector3 s;
        if (ReadVector(j["scale"], s, error)) t.SetLocalScale(s);
        else Error(Where() + ": \"scale\": " + error);
    }
    if (j.contains("components")) {
        const auto& list = j["components"];
        if (!list.is_array()) {
            Error(Where() + ": \"components\" must be a list");
        } else {
            // Starts empty for this entry, so when two "inside" entries name the same path, the
            // second can change again what the first one changed.
            std::vector<Component*> matched;
            for (const auto& c : list) ReadComponent(go, c, matched);
        }
    }
    if (j.contains("children")) {
        const auto& list = j["children"];
        if (!list.is_array()) {
            Error(Where() + ": \"children\" must be a list");
        } else {
            // These are added to the children a copy already has; changing those is the job of
            // "inside".
            for (const auto& c : list) BuildObject(c, scene, &go.GetTransform(), path, depth + 1);
        }
    }
    // The own flag last: children are built under an object that may be inactive.
    SetObjectPlace(path);
    if (entryOfInside) {
        // An entry of "inside" lists no "inside" of its own (flagged as an unknown key).
    } else if (j.contains("inside") && copyOf) {
        // Comes after the children, so a path can also reach a child that this entry has just
        // added.
        ReadInside(go, j["inside"], *copyOf, scene, path, depth);
        // ReadInside leaves the place at its last entry.
        SetObjectPlace(path);
    } else if (j.contains("inside") && !j.contains("template")) {
        Error(Where() + ": \"inside\" changes objects of a template copy; this is none");
    }  // else the template could not be copied, which is reported already
    if (j.contains("active")) {
        if (j["active"].is_boolean()) {
            go.SetActive(j["active"].get<bool>());
        } else {
            Error(Where() + ": \"active\" must be true or false");
        }
    }
}

// Entries are applied in list order to the copy, not to the template it came from. A bad entry is
// reported and passed over.
void FileReader::ReadInside(GameObject& copy, const nlohmann::json& list,
                            const nlohmann::json& copyOf, Scene* scene, const std::string& path,
                            int depth) {
    if (!list.is_array()) {
        Error(Where() + ": \"inside\" must be a list");
        return;
    }
    for (const auto& entry : list) {
        SetObjectPlace(path);
        SetComponentPlace("");
        if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string() ||
            entry["path"].get<std::string>().empty()) {
            Error(Where() + ": an entry of \"inside\" needs a \"path\" to an object of the copy");
            continue;
        }
        const std::string inner = entry["path"].get<std::string>();
        Transform* found = copy.GetTransform().Find(inner);
        if (!found) {
            Error(Where() + ": \"inside\": no object '" + inner + "' in the copy of " +
                  copyOf.dump());
            continue;
        }
        // With path "Room/Lamp" and inner "Arm/Bulb", messages name "Room/Lamp/Arm/Bulb".
        const std::string innerPath = path + "/" + inner;
        SetObjectPlace(innerPath);
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (UnknownKey(kInsideKeys, it.key())) {
                Error(Where() + ": unknown key '" + it.key() + "'");
            }
        }
        // An id given in the entry is registered like others, so references can name the inner
        // object directly. The added depth puts children listed here under the nesting limit too.
        ReadObjectKeys(found->GetGameObject(), entry, scene, innerPath, depth + 1, nullptr, true);
    }
}

// ======================================================================== Resources

std::size_t Resources::TemplateSize(const GameObject& root) const {
    // Counted once when the template was loaded; a root that is not in the table is counted now.
    auto it = m_templateSizes.find(&root);
    return it != m_templateSizes.end() ? it->second : CountObjects(root);
}

// Reads nothing yet; Install reads the project file and connects the world.
Resources::Resources(World& world, fs::path root) : m_world(world), m_root(std::move(root)) {}

Resources::~Resources() {
    // The originals live in the world but serve this cache, so they go with it; one that is gone
    // already is skipped. The world must still be alive here.
    for (auto& [path, ref] : m_templates) {
        if (GameObject* go = ref.Get()) m_world.Destroy(go);
    }
}

Resources* Resources::Of(World& world) { return world.GetSystem<Resources>(); }

std::optional<std::string> Resources::MakeFirstScene(const std::string& scene) {
    // An empty name needs a successful Install first: front() must not meet an empty list, and
    // Install refuses a project without scenes.
    const std::string name = scene.empty() ? m_project.scenes.front() : scene;
    std::vector<std::string> order = m_world.BuildList();
    const auto at = std::find(order.begin(), order.end(), name);
    if (at == order.end()) {
        Log::Error("[stillhouse] Scene '{0}' is not in the build list of content/project.json",
                   name);
        return std::nullopt;
    }
    // The other scenes keep their order: A, B, C with C chosen becomes C, A, B. The list in
    // m_project stays as it was read.
    order.erase(at);
    order.insert(order.begin(), name);
    m_world.SetBuildList(std::move(order));
    return name;
}

void Resources::ReportError(const std::string& message) {
    // Messages quote names and values of the files: each stays one plain line.
    std::string line = Log::Printable(message);
    Log::Error(line);
    m_errors.push_back(std::move(line));
}

std::vector<std::string> Resources::TakeErrors() {
    std::vector<std::string> out;
    // The swap empties the list, so an error is handed out once.
    out.swap(m_errors);
    return out;
}

bool Resources::Install() {
    const fs::path file = m_root / "project.json";
    nlohmann::json j;
    std::string error;
    if (!ReadJsonFile(file, j, error)) {
        ReportError(error);
        return false;
    }
    // Filled on the side and moved in at the end, so a bad project file leaves the settings and
    // the world as they were.
    ProjectSettings project;
    auto bad = [&](const std::string& what) {
        ReportError(file.string() + ": " + what);
        return false;
    };
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array() || j["scenes"].empty()) {
        return bad("\"scenes\" must list the build's scenes, the first scene first");
    }
    for (const auto& s : j["scenes"]) {
        if (!s.is_string()) return bad("\"scenes\" must hold scene names");
        project.scenes.push_back(s.get<std::string>());
    }
    // A default that the file can replace by naming layer 0.
    project.layers[0] = "Default";
    if (j.contains("layers")) {
        if (!j["layers"].is_object()) return bad("\"layers\" must map layer numbers to names");
        for (auto it = j["layers"].begin(); it != j["layers"].end(); ++it) {
            int index = -1;
            try {
                std::size_t used = 0;
                // stoi stops at the first character that does not fit, so the whole key must be
                // used up: "3x" gives 3 with one of two characters used and is refused. A key
                // without a number, or one too large for an int, throws.
                index = std::stoi(it.key(), &used);
                if (used != it.key().size()) index = -1;
            } catch (...) {
                index = -1;
            }
            if (index < 0 || index > 31 || !it.value().is_string()) {
                return bad("layer \"" + it.key() + "\" must be a number 0..31 with a name");
            }
            project.layers[static_cast<std::size_t>(index)] = it.value().get<std::string>();
        }
    }
    if (j.contains("tags")) {
        if (!j["tags"].is_array()) return bad("\"tags\" must be a list of names");
        for (const auto& t : j["tags"]) {
            if (!t.is_string()) return bad("\"tags\" must be a list of names");
            project.tags.push_back(t.get<std::string>());
        }
    }
    m_project = std::move(project);
    m_world.SetBuildList(m_project.scenes);
    m_world.SetLayerNames(m_project.layers);
    // The world keeps a callback that holds this pointer, so the Resources must stay alive, at the
    // same address, as long as scenes are loaded through it.
    m_world.SetSceneSource([this](World&, Scene& scene) { return LoadSceneInto(scene); });
    return true;
}

// False means at least one error, yet objects built before or after it stay in the scene; nothing
// is taken back here.
bool Resources::LoadSceneInto(Scene& scene) {
    const fs::path file = m_root / "scenes" / (scene.Name() + ".json");
    nlohmann::json j;
    std::string error;
    if (!ReadJsonFile(file, j, error)) {
        ReportError(error);
        return false;
    }
    FileReader reader(*this, m_world, file.string());
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        reader.Error(file.string() + ": a scene file holds {\"objects\": [ ... ]}");
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "objects") reader.Error(file.string() + ": unknown key '" + it.key() + "'");
    }
    // One reader serves the whole file, so ids and the object limit span the top-level objects,
    // and Finish has to follow the last of them.
    for (const auto& o : j["objects"]) reader.BuildObject(o, &scene, nullptr, "");
    reader.Finish();
    return reader.ErrorCount() == 0;
}

// Returns the shared original, not a copy, so changes to it would show in later copies. On failure
// the result is null and error gives the reason.
GameObject* Resources::LoadTemplate(const std::string& path, std::string& error) {
    auto cached = m_templates.find(path);
    // An entry whose object is gone counts as not loaded, and the file is read again.
    if (cached != m_templates.end() && cached->second) return cached->second.Get();
    // m_loading is the chain of templates and assets being read now. Meeting the path in it means
    // a cycle, as when A uses B and B uses A.
    if (std::find(m_loading.begin(), m_loading.end(), path) != m_loading.end()) {
        error = "template '" + path + "' contains itself";
        return nullptr;
    }
    // No load is under way, so a flag left by an earlier one no longer applies.
    if (m_loading.empty()) m_limitHit = false;
    auto failed = m_failedTemplates.find(path);
    if (failed != m_failedTemplates.end()) {
        // Read once: a template used many times that has errors is not read again each time.
        error = failed->second.first;
        m_limitHit = failed->second.second;
        return nullptr;
    }
    // Sixteen files may be on the chain, and the next is refused. The error is reported here with
    // the innermost file named, and the flag keeps the outer files from adding lines.
    if (m_loading.size() >= kMaxTemplateDepth) {
        error = (m_root / (m_loading.back() + ".json")).string() +
                ": templates are nested more than " + std::to_string(kMaxTemplateDepth) +
                " deep at '" + path + "'";
        ReportError(error);
        m_limitHit = true;
        m_limitMessage = error;
        return nullptr;
    }
    const fs::path file = m_root / (path + ".json");
    nlohmann::json j;
    // This failure and the next one are not remembered, so a later use reads the file again.
    if (!ReadJsonFile(file, j, error)) return nullptr;
    if (!j.is_object() || !j.contains("template") || !j["template"].is_object()) {
        error = file.string() + ": a template file holds {\"template\": { one object }}";
        return nullptr;
    }
    // Stays on the chain until Finish is done, so that loads made from inside this file can notice
    // a cycle.
    m_loading.push_back(path);
    FileReader reader(*this, m_world, file.string());
    GameObject* root = reader.BuildObject(j["template"], nullptr, nullptr, "");
    reader.Finish();
    m_loading.pop_back();
    // A template with an error is not used even in part: what was built is destroyed, and the
    // reason is kept for later uses.
    if (!root || reader.ErrorCount() > 0) {
        error = m_limitHit ? m_limitMessage : "template '" + path + "' has errors";
        m_failedTemplates[path] = {error, m_limitHit};
        if (root) m_world.Destroy(root);
        return nullptr;
    }
    m_templates[path] = Ref<GameObject>(root);
    // Stored because BuildObject asks for the size whenever the template is used.
    m_templateSizes[root] = CountObjects(*root);
    return root;
}

std::shared_ptr<DataAsset> Resources::LoadAsset(const std::string& path, const TypeInfo& expected,
                                                std::string& error) {
    // The cache goes by path alone; whether the asset suits the expected type is checked at the
    // end, for cached and new ones alike.
    auto cached = m_assets.find(path);
    std::shared_ptr<DataAsset> asset;
    if (cached != m_assets.end()) {
        asset = cached->second;
    } else {
        // Templates share this chain, so a loop that runs through both kinds is found too.
        if (std::find(m_loading.begin(), m_loading.end(), path) != m_loading.end()) {
            error = "asset '" + path + "' refers to itself";
            return nullptr;
        }
        const fs::path file = m_root / (path + ".json");
        nlohmann::json j;
        if (!ReadJsonFile(file, j, error)) return nullptr;
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
            error =
                file.string() + ": a data asset file holds {\"type\": \"Full.Name\", fields...}";
            return nullptr;
        }
        const std::string typeName = j["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Instance().FindByName(typeName);
        if (!type || type->Kind() != TypeKind::Asset || !type->CanCreate()) {
            error = file.string() + ": unknown data asset type '" + typeName + "'";
            return nullptr;
        }
        // The shared pointer takes ownership at once, so the return on errors below frees the
        // asset.
        asset.reset(static_cast<DataAsset*>(type->CreateRaw()));
        asset->SetAssetPath(path);
        m_loading.push_back(path);
        FileReader reader(*this, m_world, file.string());
        reader.ReadFields(*type, dynamic_cast<void*>(asset.get()), j, {"type"});
        reader.Finish();
        m_loading.pop_back();
        if (reader.ErrorCount() > 0) {
            error = "asset '" + path + "' has errors";
            return nullptr;
        }
        // Stored only when it has no errors. Unlike a failed template, a failed asset is not
        // remembered, and the next use reads and reports it again.
        m_assets[path] = asset;
    }
    // typeid looks at the object itself, so this is its real class and not DataAsset; a derived
    // type passes where its base is expected.
    const TypeInfo* actual = TypeRegistry::Instance().Find(typeid(*asset));
    if (!actual || !actual->IsA(expected)) {
        error = "asset '" + path + "' is a " + (actual ? actual->FullName() : std::string("?")) +
                ", not a " + expected.FullName();
        return nullptr;
    }
    return asset;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    const fs::path base = m_root / "resources" / path;
    // Endings are added to the name, not swapped for one it has, and tried in this order: "notes"
    // finds notes.txt before notes.json, while "notes.txt" is found by the empty ending at the
    // last try.
    for (const char* ext : {".txt", ".json", ".csv", ""}) {
        fs::path file = base;
        file += ext;
        std::error_code ec;
        // With ec, a failed check does not throw. A file that exists but cannot be read lets the
        // loop go on to the next ending.
        if (fs::is_regular_file(file, ec)) {
            std::string text;
            if (ReadWholeFile(file, text)) return text;
        }
    }
    return std::nullopt;
}

std::vector<GameObject*> Resources::LoadAllTemplatesWith(const std::string& folder,
                                                         const TypeInfo& type) {
    std::vector<GameObject*> out;
    const fs::path dir = m_root / "resources" / folder;
    std::error_code ec;
    // A missing folder gives an empty list without an error line.
    if (!fs::is_directory(dir, ec)) return out;
    std::vector<fs::path> files;
    // If the walk fails part way, it ends there and the files found so far are used.
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    }
    // A directory walk has no fixed order; sorting keeps the result the same from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        nlohmann::json j;
        std::string error;
        if (!ReadJsonFile(f, j, error)) {
            ReportError(error);
            continue;
        }
        // Other JSON files in the folder are passed over without a message.
        if (!j.is_object() || !j.contains("template")) continue;
        fs::path rel = fs::relative(f, m_root);
        rel.replace_extension();
        GameObject* root = LoadTemplate(rel.generic_string(), error);
        if (!root) {
            ReportError(error);
            continue;
        }
        // A template without the component has still been loaded and stays cached; it is just not
        // returned.
        if (root->GetComponent(type)) out.push_back(root);
    }
    return out;
}

}  // namespace lantern
