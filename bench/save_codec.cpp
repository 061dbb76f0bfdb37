// The save file codec on a 1,000-record table of mixed kinds with 4 ItemState arrays.
//   WriteSaveFile: the table to the file's bytes.
//   ReadSaveFile: the bytes back to a table.
// bench/save_codec_vs_mono.sh runs these and Mono's BinaryFormatter on the same table (goal: at
// least 20 times faster both ways). `bench_save_codec --write-table FILE` writes the table's file.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string_view>

#include "codec_graphs.h"
#include "engine/data/nrbf_reader.h"
#include "game/saving/save_file_codec.h"
#include "game/saving/save_table_json.h"

namespace {

using namespace Ferrowin::SavingSystem;

// The peer tests' table of 1,000 records: Guid keys, dotted field names, the kinds in turn and
// an inventory every 250.
SaveTable BenchTable() { return test::ThousandGraph(); }

void WriteSaveFileOf1000(benchmark::State& state) {
    const SaveTable table = BenchTable();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> file = WriteSaveFile(table);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(WriteSaveFileOf1000)->Unit(benchmark::kMicrosecond);

void ReadSaveFileOf1000(benchmark::State& state) {
    const std::vector<std::uint8_t> file = WriteSaveFile(BenchTable());
    for (auto _ : state) {
        SaveReadResult read = ReadSaveFile(file);
        if (read.status != SaveReadStatus::Ok) state.SkipWithError(read.error.c_str());
        benchmark::DoNotOptimize(read.table.Size());
    }
}
BENCHMARK(ReadSaveFileOf1000)->Unit(benchmark::kMicrosecond);

// The neutral reader alone on the same file (the graph, without the table made from it).
void ReadStreamOf1000(benchmark::State& state) {
    const std::vector<std::uint8_t> file = WriteSaveFile(BenchTable());
    for (auto _ : state) {
        lantern::nrbf::ReadResult read = lantern::nrbf::ReadStream(file);
        if (!read.ok) state.SkipWithError(read.error.c_str());
        benchmark::DoNotOptimize(read.graph.objects.size());
    }
}
BENCHMARK(ReadStreamOf1000)->Unit(benchmark::kMicrosecond);

// `save write`'s parse of the JSON form, on a table of 40,000 records (linear in the records:
// the parse used to look each key up by a linear search).
void SaveTableFromJsonOf40000(benchmark::State& state) {
    SaveTable table;
    for (int i = 0; i < 40000; ++i) {
        table.Set("guid-" + std::to_string(39999 - i),
                  SaveData{"Object.value", Datum(std::int32_t{i})});
    }
    const std::string text = SaveTableToJson(table);
    for (auto _ : state) {
        SaveTable read;
        std::string error;
        if (!SaveTableFromJson(text, read, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(read.Size());
    }
}
BENCHMARK(SaveTableFromJsonOf40000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--write-table") {
        const std::vector<std::uint8_t> file = WriteSaveFile(BenchTable());
        std::ofstream out(argv[2], std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()),
                  static_cast<std::streamsize>(file.size()));
        return out ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
