#pragma once
// Layer masks: sets of the world's 32 layers, for queries and designer fields.

#include "engine/core/field_traits.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

class World;

/// A set of layers: bit i stands for layer i (0..31).
///
/// Designer data writes a mask as a list of layer names (`["Default", "Items"]`), one name
/// (`"Water"`), or a whole number of bits (`5`). Field decoders cannot see the world's layer
/// table, so names are kept and resolved the first time the mask is used with a world; an
/// unknown name is reported then, once, with an error line, and left out.
class LayerMask {
public:
    /// The empty mask.
    LayerMask() = default;
    /// A mask of raw bits (implicit, so a number can be passed where a mask is expected).
    LayerMask(std::uint32_t bits) : m_bits(bits) {}

    /// Every layer.
    static LayerMask Everything() { return LayerMask(0xffffffffu); }
    /// No layer.
    static LayerMask Nothing() { return LayerMask(0u); }
    /// The mask of one layer index; empty for an index outside 0..31.
    static LayerMask Of(int layer);
    /// The mask of the named layers of `world`; unknown names are left out with an error line.
    static LayerMask FromNames(const World& world, std::initializer_list<std::string_view> names);
    /// A mask whose names are resolved at first use (what designer data produces).
    static LayerMask Named(std::vector<std::string> names);

    /// The bits, with any pending names resolved against `world`'s layer table.
    std::uint32_t Bits(const World& world) const;
    /// Whether `layer` (0..31) is in the mask.
    bool Contains(const World& world, int layer) const;
    /// The raw bits resolved so far (names not yet resolved are not included).
    std::uint32_t ResolvedBits() const { return m_bits; }
    /// Names still waiting for a world.
    const std::vector<std::string>& PendingNames() const { return m_pending; }

private:
    mutable std::uint32_t m_bits = 0;
    mutable std::vector<std::string> m_pending;
};

/// Layer masks in designer data: a list of layer names, one name, or a number of bits.
template <>
struct FieldTraits<LayerMask> : detail::CopyByValue<LayerMask> {
    static constexpr FieldShape kShape = FieldShape::Value;
    static const TypeInfo* Type();
    static bool FromJson(LayerMask& f, const nlohmann::json& v, LoadContext& ctx,
                         std::string& error);
    static void ToJson(const LayerMask& f, nlohmann::json& out);
};

}  // namespace lantern
