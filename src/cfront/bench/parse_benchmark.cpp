// How long the C parse takes on a large source. The source is generated: stages with their own
// typedefs, macros, helpers, loops, calls, comments and literals, about 1 MB in all; 4 MB of
// stages that take their types from a header beside them; and a megabyte of nested macros.
// "--write-source PATH" writes the 4 MB source to PATH and its header, bench.h, beside it, so that
// other tools can be timed on the same input; "--write-macro-source PATH" the macro-heavy megabyte.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cfront/cfront.h"
#include "cfront/program_facts.h"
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

// Typedefs and macros split over lines, as headers written by hand often are.
const std::string& BenchHeader() {
    static const std::string header = [] {
        std::string text =
            "#ifndef BENCH_H\n#define BENCH_H\n\n"
            "typedef unsigned\n    short sample_t;\n"
            "#define WIDEN(x) \\\n    ((long)(x) \\\n     * 2)\n\n";
        for (int k = 0; k < 64; ++k) {
            const std::string n = std::to_string(k);
            text += "/* block " + n + " */\ntypedef struct block_" + n + "\n{\n    sample_t v[" +
                    std::to_string(k % 7 + 1) + "];\n    long\n        sum;\n} block_" + n +
                    "_t;\n#define GAIN_" + n + " \\\n    (" + n + " + 1)\n\n";
        }
        return text + "#endif\n";
    }();
    return header;
}

std::string HeaderStage(int i) {
    const std::string n = std::to_string(i);
    const std::string k = std::to_string(i % 64);
    return "/* stage " + n + " of the blocks in bench.h */\n"
           "static long sum_" + n + "(const block_" + k + "_t *b)\n{\n"
           "    return WIDEN(b->v[0]) + GAIN_" + k + ";\n}\n\n"
           "void stage_" + n + "(block_" + k + "_t *b, sample_t s)\n{\n"
           "    b->sum = sum_" + n + "(b);\n"
           "    if (b->sum > 10)\n        printf(\"stage %d: %ld\\n\", " + n + ", b->sum);\n"
           "    b->v[0] = (sample_t)(s + 1);\n}\n\n";
}

const std::string& SourceWithHeader() {
    static const std::string source = [] {
        std::string text = "#include <stdio.h>\n#include \"bench.h\"\n\n";
        for (int i = 0; text.size() < 4000000; ++i) {
            text += HeaderStage(i);
        }
        return text;
    }();
    return source;
}

// A megabyte that invokes a macro every few tokens, nested as libraries nest them, with the
// variadic, «#» and «##» forms.
const std::string& MacroHeavySource() {
    static const std::string source = [] {
        std::string text =
            "int printf(const char *format, ...);\n"
            "#define MIN(a, b) ((a) < (b) ? (a) : (b))\n#define MAX(a, b) ((a) > (b) ? (a) : (b))\n"
            "#define CLAMP(x, lo, hi) MIN(MAX(x, lo), hi)\n#define FIELD(s, f) ((s)->f)\n"
            "#define LOG(format, ...) printf(format, ##__VA_ARGS__)\n#define CAT(a, b) a##b\n"
            "#define STR(x) #x\n#define N 16\nstruct s { int a, b, c; };\n\n";
        for (int i = 0; text.size() < 1000000; ++i) {
            const std::string n = std::to_string(i);
            text += "int f" + n +
                    "(struct s *p, int x)\n{\n"
                    "    int y = CLAMP(x, FIELD(p, a), FIELD(p, b));\n"
                    "    LOG(\"%d %s\\n\", y, STR(f" +
                    n +
                    "));\n"
                    "    return MAX(y, N) + CAT(x, ) + MIN(FIELD(p, c), " +
                    n + ");\n}\n\n";
        }
        return text;
    }();
    return source;
}

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    return static_cast<bool>(file);
}

bool WriteSourceWithHeader(const std::filesystem::path& path) {
    return WriteFile(path, SourceWithHeader()) &&
           WriteFile(path.parent_path() / "bench.h", BenchHeader());
}

void ParseEachIteration(benchmark::State& state, const std::string& source) {
    for (auto _ : state) {
        kestrova::CProgram program;
        if (kestrova::ParseSource(program, source) != 0) {
            state.SkipWithError("the generated source did not parse");
        }
        benchmark::DoNotOptimize(program.functions.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}

void BM_ParseMegabyte(benchmark::State& state) { ParseEachIteration(state, MegabyteSource()); }
BENCHMARK(BM_ParseMegabyte)->Unit(benchmark::kMillisecond);

void BM_ParseWithHeader(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "kestrova-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr || !WriteSourceWithHeader(folder + "/bench.c")) {
        state.SkipWithError("no scratch folder for the header");
        return;
    }
    const std::string& source = SourceWithHeader();
    for (auto _ : state) {
        kestrova::CProgram program;
        if (kestrova::ParseSource(program, source, folder + "/") != 0) {
            state.SkipWithError("the generated source did not parse");
        }
        benchmark::DoNotOptimize(program.functions.size());
    }
    std::filesystem::remove_all(folder);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_ParseWithHeader)->Unit(benchmark::kMillisecond);

// Every function's facts, as a project's opening asks them: a long call chain, calls passing
// pointers, and macros whose bodies must be searched for the functions' names.
void BM_ProgramFactsMegabyte(benchmark::State& state) {
    const std::string& source = MegabyteSource();
    kestrova::CProgram program;
    if (kestrova::ParseSource(program, source) != 0) {
        state.SkipWithError("the generated source did not parse");
        return;
    }
    for (auto _ : state) {
        const kestrova::ProgramFacts facts(program, source);
        size_t answers = 0;
        for (const kestrova::CFuncDef& function : program.functions) {
            answers += facts.FileVariablesUsed(function).size();
            answers += facts.ObstaclesOf(function).slave.size();
        }
        benchmark::DoNotOptimize(answers);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * program.functions.size()));
}
BENCHMARK(BM_ProgramFactsMegabyte)->Unit(benchmark::kMillisecond);

void BM_ParseMacroHeavy(benchmark::State& state) { ParseEachIteration(state, MacroHeavySource()); }
BENCHMARK(BM_ParseMacroHeavy)->Unit(benchmark::kMillisecond);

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
        return WriteSourceWithHeader(std::filesystem::absolute(argv[2])) ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--write-macro-source") == 0) {
        return WriteFile(argv[2], MacroHeavySource()) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
