// Phrase lookups and language switches.
//   TranslateIndexed / TranslateScan: Localization::Translate (the index) against the full
//     scan it must agree with, on a 2,000-row table, for a mix of keys, Russian and English
//     texts in any case, and misses (goal: the index at least 100 times faster). The two are
//     checked to give the same answers before timing.
//   LanguageSwitch500Labels: one language change re-translating 500 labels under a Translator.

#include "game/language/localization.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/runtime/app_services.h"
#include "engine/runtime/application.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/styled_text.h"
#include "game/language/translator.h"

namespace {

constexpr int kRows = 2000;

std::string Table() {
    std::string text;
    for (int i = 0; i < kRows; ++i) {
        text += "Phrase_" + std::to_string(i) + "|Фраза номер " + std::to_string(i) +
                ", длинная строка|Phrase number " + std::to_string(i) + ", a longer line\n";
    }
    return text;
}

/// Keys, Russian and English texts in shifted case, and misses, spread over the table.
std::vector<std::string> Phrases() {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> row(0, kRows - 1);
    std::vector<std::string> out;
    for (int i = 0; i < 256; ++i) {
        const std::string n = std::to_string(row(rng));
        switch (i % 4) {
            case 0:
                out.push_back("phrase_" + n);
                break;
            case 1:
                out.push_back("ФРАЗА НОМЕР " + n + ", ДЛИННАЯ СТРОКА");
                break;
            case 2:
                out.push_back("Phrase Number " + n + ", A Longer Line");
                break;
            default:
                out.push_back("Not in the table " + n);
                break;
        }
    }
    return out;
}

/// A world with a preferences store and a component the table takes its language from.
struct Host {
    Host() {
        app.SetPersistentDataPath(std::filesystem::temp_directory_path() /
                                  "stillhouse-bench-localization");
        world.AddSystem(std::make_unique<lantern::AppServices>(app));
        Localization::InitFromText(Table());
        anchor = world.CreateObject("Anchor").AddComponent<Translator>();
    }
    lantern::Application app;
    lantern::World world;
    Translator* anchor = nullptr;
};

void CheckSameAnswers(const std::vector<std::string>& phrases) {
    for (const std::string& p : phrases) {
        if (Localization::Translate(p) != Localization::TranslateByScan(p)) {
            std::fprintf(stderr, "index and scan differ on \"%s\"\n", p.c_str());
            std::abort();
        }
    }
}

void TranslateIndexed(benchmark::State& state) {
    Host host;
    const auto phrases = Phrases();
    CheckSameAnswers(phrases);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Localization::Translate(phrases[i++ % phrases.size()]));
    }
}
BENCHMARK(TranslateIndexed);

void TranslateScan(benchmark::State& state) {
    Host host;
    const auto phrases = Phrases();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Localization::TranslateByScan(phrases[i++ % phrases.size()]));
    }
}
BENCHMARK(TranslateScan)->Unit(benchmark::kMicrosecond);

void LanguageSwitch500Labels(benchmark::State& state) {
    Host host;
    lantern::GameObject& canvas = host.world.CreateObject("Canvas");
    auto* translator = canvas.AddComponent<Translator>();
    for (int i = 0; i < 500; ++i) {
        lantern::GameObject& label = host.world.CreateObject("Label " + std::to_string(i));
        label.GetTransform().SetParent(&canvas.GetTransform(), false);
        label.AddComponent<lantern::RectTransform>();
        label.AddComponent<lantern::StyledText>()->text = "Phrase_" + std::to_string(i * 4);
    }
    host.world.Step(0.02f);  // the translator gathers its labels and translates them
    bool english = false;
    for (auto _ : state) {
        english = !english;
        Localization::SetCurrentLanguage(english ? LanguageType::eng : LanguageType::ru);
    }
    if (translator->Texts().size() != 500 ||
        translator->Texts()[1].Text() !=
            (english ? "Phrase number 4, a longer line" : "Фраза номер 4, длинная строка")) {
        state.SkipWithError("the labels were not translated");
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(LanguageSwitch500Labels)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
