// libFuzzer target for the save file reader: any bytes must give a result, never a crash, a
// leak or an overread; what reads must also write, and read back the same; the fast path and the
// general reader agree.
//   scripts/fuzz-save [SECONDS]

#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/data/nrbf_reader.h"
#include "engine/data/nrbf_writer.h"
#include "game/saving/save_file_codec.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);

    // The neutral reader: a graph it reads is one the writer can write, and that reads again.
    const lantern::nrbf::ReadResult stream = lantern::nrbf::ReadStream(bytes);
    Check(stream.ok == stream.error.empty());
    if (stream.ok) {
        Check(stream.end <= size);
        const std::vector<std::uint8_t> again = lantern::nrbf::WriteStream(stream.graph);
        Check(lantern::nrbf::ReadStream(again).ok);
    }

    // The codec: a table it reads writes back to a file that reads as the same table.
    using namespace Ferrowin::SavingSystem;
    const SaveReadResult read = ReadSaveFile(bytes);
    Check((read.status == SaveReadStatus::Ok) == read.error.empty());
    if (read.status == SaveReadStatus::Ok) {
        const SaveReadResult back = ReadSaveFile(WriteSaveFile(read.table));
        Check(back.status == SaveReadStatus::Ok && back.table.Size() == read.table.Size());
        Check(WriteSaveFile(back.table) == WriteSaveFile(read.table));
    } else {
        Check(read.table.Empty());
    }

    // The fast path for the writer's own layout reads as the general reader does.
    const SaveReadResult general = ReadSaveFileInGeneral(bytes);
    Check(general.status == read.status && general.error == read.error);
    if (read.status == SaveReadStatus::Ok)
        Check(WriteSaveFile(general.table) == WriteSaveFile(read.table));
    return 0;
}
