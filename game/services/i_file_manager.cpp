/*
 * Gives the interface the full name by which configuration rows refer to it.
 */
#include "game/services/i_file_manager.h"

#include <filesystem>

namespace Ferrowin::FileSystem {

void IFileManager::Bind(lantern::TypeBuilder<IFileManager>& type) {
    type.Name("Ferrowin.FileSystem.IFileManager");
}

}  // namespace Ferrowin::FileSystem
