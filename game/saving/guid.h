#pragma once
// Fresh random identities for saveable values.

#include <string>

namespace Ferrowin::SavingSystem {

/// A new random (version 4) GUID as 36 lowercase characters: 32 hexadecimal digits in groups
/// 8-4-4-4-12 joined by hyphens. Drawn from the system's entropy, never from the world's
/// seeded random source (saving must not change a seeded run).
std::string NewGuid();

}  // namespace Ferrowin::SavingSystem
