// How long the C parse takes on a large source. The source is generated: stages with their own
// typedefs, macros, helpers, loops, calls, comments and literals, about 1 MB in all.
// "--write-source PATH" writes that source instead, so that other tools can be timed on it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "cfront/cfront.h"
#include "core/prompts.h"

namespace {

std::string Stage(int i) {
    const std::string n = std::to_string(i);
    std::string text =
        "/* stage " + n + ": a filter with its own types; \"quotes\" and {braces} stay inside */\n"
        "#define SCALE_" + n + " 3\n"
        "typedef struct { int taps[8]; const char *name; } spec_" + n + ";\n"
        "static int helper_" + n + "(int a, int b)\n{\n    return a * SCALE_" + n + " + (b >> 1);\n}\n\n"
        "void stage_" + n + "(int *data, int n, spec_" + n + " *spec)\n{\n    int i;\n    char c = '\\n';\n\n"
        "    for (i = 0; i < n; i++)\n        data[i] = helper_" + n + "(data[i], spec->taps[i % 8]);\n"
        "    if (n > 2 && c != 0)\n        printf(\"stage %d: %s\\n\", n, spec->name);\n";
    if (i > 0) {
        text += "    stage_" + std::to_string(i - 1) + "(data, n - 1, (spec_" + std::to_string(i - 1) +
                " *) 0);\n";
    }
    return text + "}\n\n";
}

const std::string& MegabyteSource() {
    static const std::string source = [] {
        std::string text = "#include <stdio.h>\n\n";
        for (int i = 0; text.size() < 1000000; ++i) {
            text += Stage(i);
        }
        return text;
    }();
    return source;
}

void BM_ParseMegabyte(benchmark::State& state) {
    const std::string& source = MegabyteSource();
    for (auto _ : state) {
        kestrova::CProgram program;
        if (kestrova::ParseSource(program, source) != 0) {
            state.SkipWithError("the generated source did not parse");
        }
        benchmark::DoNotOptimize(program.functions.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_ParseMegabyte)->Unit(benchmark::kMillisecond);

// Quotes that never close, each of which a naive scan would follow to the end of the input.
void BM_ParseUnclosedQuotes(benchmark::State& state) {
    std::string source;
    while (source.size() < 1000000) {
        source += "\"\\'\\";
    }
    kestrova::RecordingPrompts prompts;  // one non-standard-character message a parse
    kestrova::SetPrompts(&prompts);
    for (auto _ : state) {
        kestrova::CProgram program;
        benchmark::DoNotOptimize(kestrova::ParseSource(program, source));
        prompts.Clear();
    }
    kestrova::SetPrompts(nullptr);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_ParseUnclosedQuotes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-source") == 0) {
        std::ofstream(argv[2], std::ios::binary) << MegabyteSource();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
