/*
 * Ties the group's scene keys to its members; the strings are the names scene data uses, so
 * changing one breaks existing scenes, while a member can be renamed freely if its string stays.
 */
#include "game/saving/saveable_parameters.h"

namespace Ferrowin::SavingSystem {

void SaveableParameters::Bind(lantern::TypeBuilder<SaveableParameters>& type) {
    type.Name("Ferrowin.SavingSystem.SaveableParameters");
    type.Field("Guid", &SaveableParameters::Guid);
    type.Field("Position", &SaveableParameters::Position);
    type.Field("Rotation", &SaveableParameters::Rotation);
    type.Field("IsActive", &SaveableParameters::IsActive);
    type.Field("IsEnabled", &SaveableParameters::IsEnabled);
    type.Field("IsParented", &SaveableParameters::IsParented);
    type.Field("WasDestroyed", &SaveableParameters::WasDestroyed);
}

}  // namespace Ferrowin::SavingSystem
