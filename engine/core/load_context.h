#pragma once
// What field decoders may ask of the file loader while reading designer data, and what
// template copies ask while copying fields.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace lantern {

class Object;
class GameObject;
class DataAsset;
class TypeInfo;
class World;

/// Services of the scene/template/asset loader to field decoders.
class LoadContext {
public:
    virtual ~LoadContext() = default;

    /// Resolves an object or component id after the whole file has been read. `assign` gets
    /// the target (for a component type and an object id: that object's first component of the
    /// type) and returns false if the target is of the wrong type, which is reported.
    virtual void ResolveLater(std::string id, const TypeInfo& expected,
                              std::function<bool(Object*)> assign) = 0;

    /// A data asset by path (relative to content/, without extension), shared and cached.
    /// Null with `error` filled when it cannot be loaded or has another type.
    virtual std::shared_ptr<DataAsset> LoadAsset(const std::string& path, const TypeInfo& expected,
                                                 std::string& error) = 0;

    /// A template's root object by path; null with `error` filled on failure.
    virtual GameObject* LoadTemplate(const std::string& path, std::string& error) = 0;

    /// Runs after every reference of the file is resolved (inspector events bind here).
    virtual void AfterResolve(std::function<void()> step) = 0;

    /// The content folder; field types with files of their own (clips, textures) load from here.
    virtual std::filesystem::path ContentRoot() const = 0;

    /// Reports a problem found after reading, naming where it was found.
    virtual void Report(const std::string& message) = 0;

    /// "object 'Door' component 'Interactable' field 'OnOpen'": the place being read.
    virtual std::string Where() const = 0;
};

/// Maps objects of a template tree to their copies while a copy is made.
class CloneContext {
public:
    virtual ~CloneContext() = default;
    /// The copy of `source` if it lies inside the copied tree, else `source` itself.
    virtual Object* Map(Object* source) const = 0;
};

}  // namespace lantern
