// How the run time of a template grows with what a loop leaves behind and with the length of an
// elsif chain; both should grow in proportion, not with the square.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "template/template.h"

namespace {

std::string ScratchFile(const char* name) {
    static const std::string directory = [] {
        char pattern[] = "/tmp/kestrova-template-bench-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made != nullptr ? made : "/tmp") + "/";
    }();
    return directory + name;
}

void Expand(benchmark::State& state, const std::string& text) {
    const std::string templatePath = ScratchFile("bench.xtxt");
    if (std::FILE* file = std::fopen(templatePath.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    kestrova::TemplateProcessor processor;
    for (auto _ : state) {
        if (processor.Run(ScratchFile("bench.txt"), templatePath, nullptr) != 1) {
            state.SkipWithError(processor.ErrorText().c_str());
            break;
        }
    }
    state.SetComplexityN(state.range(0));
}

// Every iteration reads the loop variable from under all the variables created before it.
void BM_CreateInLoop(benchmark::State& state) {
    Expand(state, "{for i = 1 to " + std::to_string(state.range(0)) +
                      "}{create x}{assign x i}{endfor}");
}
BENCHMARK(BM_CreateInLoop)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

// The last arm is taken, after every condition before it.
void BM_ElsifChain(benchmark::State& state) {
    const int64_t arms = state.range(0);
    std::string text = "{if 0}a";
    for (int64_t arm = 1; arm < arms; ++arm) {
        text += "{elsif 0}a";
    }
    Expand(state, text + "{else}b{endif}");
}
BENCHMARK(BM_ElsifChain)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

}  // namespace

BENCHMARK_MAIN();
