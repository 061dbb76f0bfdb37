// The save file codec on the peer tests' tables of mixed kinds: 1,000 records with 4 ItemState
// arrays (the table the peer tests share), and the same pattern over 3,000 records.
//   SaveFileWrite/N: the table to the file's bytes, into a fresh vector each time (as a save
//     does); SaveFileWriteReusingTheBuffer/N: into one vector kept between writes.
//   SaveFileRead/N: the bytes back to a table (the table freed again each time);
//     SaveFileReadInGeneral/N: the same through the general stream reader only;
//     StreamRead/N: that reader's graph alone.
// bench/save_codec_vs_mono.sh runs these against Mono's BinaryFormatter on the same files
// (goal: at least 40 times faster both ways). `bench_save_codec --write-table FILE [RECORDS]`
// writes a table's file.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <string_view>

#include "codec_graphs.h"
#include "engine/data/nrbf_reader.h"
#include "game/saving/save_file_codec.h"
#include "game/saving/save_table_json.h"

namespace {

using namespace Ferrowin::SavingSystem;

SaveTable BenchTable(const benchmark::State& state) {
    return test::MixedGraph(static_cast<int>(state.range(0)));
}

void SaveFileWrite(benchmark::State& state) {
    const SaveTable table = BenchTable(state);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> file = WriteSaveFile(table);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(SaveFileWrite)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

void SaveFileWriteReusingTheBuffer(benchmark::State& state) {
    const SaveTable table = BenchTable(state);
    std::vector<std::uint8_t> file;
    for (auto _ : state) {
        WriteSaveFile(table, file);
        benchmark::DoNotOptimize(file.data());
    }
}
BENCHMARK(SaveFileWriteReusingTheBuffer)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

template <SaveReadResult (*Read)(std::span<const std::uint8_t>)>
void ReadWith(benchmark::State& state) {
    const std::vector<std::uint8_t> file = WriteSaveFile(BenchTable(state));
    for (auto _ : state) {
        SaveReadResult read = Read(file);
        if (read.status != SaveReadStatus::Ok) state.SkipWithError(read.error.c_str());
        benchmark::DoNotOptimize(read.table.Size());
    }
}

void SaveFileRead(benchmark::State& state) { ReadWith<&ReadSaveFile>(state); }
BENCHMARK(SaveFileRead)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

void SaveFileReadInGeneral(benchmark::State& state) { ReadWith<&ReadSaveFileInGeneral>(state); }
BENCHMARK(SaveFileReadInGeneral)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

void StreamRead(benchmark::State& state) {
    const std::vector<std::uint8_t> file = WriteSaveFile(BenchTable(state));
    for (auto _ : state) {
        lantern::nrbf::ReadResult read = lantern::nrbf::ReadStream(file);
        if (!read.ok) state.SkipWithError(read.error.c_str());
        benchmark::DoNotOptimize(read.graph.objects.size());
    }
}
BENCHMARK(StreamRead)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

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
    if ((argc == 3 || argc == 4) && std::string_view(argv[1]) == "--write-table") {
        int records = 1000;
        if (argc == 4) {
            const std::string_view text = argv[3];
            const auto parsed = std::from_chars(text.data(), text.data() + text.size(), records);
            if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() ||
                records < 0) {
                std::fprintf(stderr, "error: RECORDS must be a count, not '%s'\n", argv[3]);
                return 1;
            }
        }
        const std::vector<std::uint8_t> file = WriteSaveFile(test::MixedGraph(records));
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
