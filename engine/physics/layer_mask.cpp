/*
 * Builds 32-bit layer masks from indices, names or JSON and writes them back. Names wait in
 * m_pending until Bits first runs with a world, which merges them into m_bits and empties the
 * list; FromNames and Contains go through it. Bits is const but changes these mutable members, so
 * the first call on a mask must not race with another thread.
 */
#include "engine/physics/layer_mask.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

#include <nlohmann/json.hpp>

namespace lantern {

LayerMask LayerMask::Of(int layer) {
    if (layer < 0 || layer > 31) return LayerMask();
    return LayerMask(1u << static_cast<unsigned>(layer));
}

LayerMask LayerMask::FromNames(const World& world, std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (std::string_view name : names) mask.m_pending.emplace_back(name);
    // Resolves at once, so the returned mask holds plain bits and no names that wait for a world.
    mask.Bits(world);
    return mask;
}

LayerMask LayerMask::Named(std::vector<std::string> names) {
    LayerMask mask;
    mask.m_pending = std::move(names);
    return mask;
}

std::uint32_t LayerMask::Bits(const World& world) const {
    if (!m_pending.empty()) {
        for (const std::string& name : m_pending) {
            const int layer = world.NameToLayer(name);
            if (layer < 0) {
                Log::Error("[LayerMask] Unknown layer '{0}' left out of a mask", name);
                continue;
            }
            m_bits |= 1u << static_cast<unsigned>(layer);
        }
        // Clearing means an unknown name is logged once per mask object, and that a later call
        // with a different world keeps the first world's bits.
        m_pending.clear();
    }
    return m_bits;
}

bool LayerMask::Contains(const World& world, int layer) const {
    if (layer < 0 || layer > 31) return false;
    return (Bits(world) & (1u << static_cast<unsigned>(layer))) != 0;
}

const TypeInfo* FieldTraits<LayerMask>::Type() { return &TypeOf<std::uint32_t>(); }

bool FieldTraits<LayerMask>::FromJson(LayerMask& f, const nlohmann::json& v, LoadContext&,
                                      std::string& error) {
    if (v.is_number_unsigned() || (v.is_number_integer() && v.get<long long>() >= 0)) {
        // Read as 64 bits so that 4294967296 is rejected; cut to 32 bits it would wrap to 0, an
        // empty mask.
        const auto bits = v.get<unsigned long long>();
        if (bits > 0xffffffffull) {
            error = "mask " + v.dump() + " has bits above layer 31";
            return false;
        }
        f = LayerMask(static_cast<std::uint32_t>(bits));
        return true;
    }
    if (v.is_string()) {
        f = LayerMask::Named({v.get<std::string>()});
        return true;
    }
    if (v.is_array()) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_string()) {
                error = "element " + std::to_string(i) + " of the mask is not a layer name";
                return false;
            }
            names.push_back(v[i].get<std::string>());
        }
        f = LayerMask::Named(std::move(names));
        return true;
    }
    error = std::string("expected a list of layer names, a layer name or a number, found ") +
            detail::JsonKindName(v);
    return false;
}

void FieldTraits<LayerMask>::ToJson(const LayerMask& f, nlohmann::json& out) {
    // Unresolved names are written as a list, even a single one; after Bits has run, the same mask
    // is written as a number.
    if (f.PendingNames().empty()) {
        out = f.ResolvedBits();
        return;
    }
    out = nlohmann::json::array();
    for (const auto& name : f.PendingNames()) out.push_back(name);
}

}  // namespace lantern
