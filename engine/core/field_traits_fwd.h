#pragma once
// Forward declaration of the per-field-type behaviour; see field_traits.h.

namespace lantern {
template <typename F, typename Enable = void>
struct FieldTraits;
}  // namespace lantern
