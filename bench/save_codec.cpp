// The save file codec on a 1,000-record table of mixed kinds with 4 ItemState arrays.
//   WriteSaveFile: the table to the file's bytes.
//   ReadSaveFile: the bytes back to a table.
// bench/save_codec_vs_mono.sh runs these and Mono's BinaryFormatter on the same table (goal: at
// least 20 times faster both ways). `bench_save_codec --write-table FILE` writes the table's file.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <string_view>

#include "game/saving/save_file_codec.h"

namespace {

using namespace Ferrowin::SavingSystem;
using Ferrowin::InventorySystem::ItemState;

// Keys are Guids, field names dotted paths; the kinds cycle, with an inventory every 250.
SaveTable BenchTable() {
    SaveTable t;
    for (int i = 0; i < 1000; ++i) {
        const std::string guid =
            fmt::format("{:08x}-0000-4000-8000-{:012x}", i, static_cast<std::int64_t>(i) * 7919);
        Datum data;
        const auto f = static_cast<float>(i);
        if (i % 250 == 100) {
            data = std::make_shared<std::vector<ItemState>>(
                std::vector<ItemState>{{fmt::format("item{}", i), guid, i % 5}, {}, {}, {}});
        } else {
            switch (i % 10) {
                case 0:
                    data = i % 3 == 0;
                    break;
                case 1:
                    data = std::int32_t{i * 37 - 5000};
                    break;
                case 2:
                    data = f * 0.25f;
                    break;
                case 3:
                    data =
                        std::make_shared<std::vector<float>>(std::vector<float>{f, f + 0.5f, -f});
                    break;
                case 4:
                    data = fmt::format("value {}", i);
                    break;
                case 5:
                    data = i / 3.0;
                    break;
                case 6:
                    data = std::int64_t{i} * 1000000007;
                    break;
                case 7:
                    data = std::make_shared<std::vector<float>>(std::vector<float>{0, 0, 0, 1});
                    break;
                case 8:
                    data = std::monostate{};
                    break;
                default:
                    data = static_cast<std::int16_t>(i - 500);
                    break;
            }
        }
        t.Set(guid, {fmt::format("Object{}.Member{}", i, i % 7), data});
    }
    return t;
}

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
