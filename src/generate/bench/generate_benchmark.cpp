// How long VHDL and C generation take for a large system: 200 hardware blocks of four parameters
// each on the main processor, with the installation's own templates, written into a scratch
// folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/core.h"
#include "generate/generate.h"
#include "model/model.h"

namespace {

// WriteProgram and BigSystem both count to this, so each function of the model has its source.
constexpr int kFunctions = 200;

// Each block sets c from a and b and both reads and writes d, as the directions in BigSystem say.
// The folder must end in a slash, since the file name is joined to it directly.
std::string WriteProgram(const std::string& folder) {
    std::string text = "#include <stdio.h>\n\n";
    for (int i = 0; i < kFunctions; ++i) {
        const std::string n = std::to_string(i);
        text += "void block_" + n + "(int a, int b, int *c, int *d)\n{\n    *c = a + b;\n"
                "    *d = *d - a;\n}\n\n";
    }
    text += "int main(void)\n{\n    int c = 0, d = 0;\n";
    for (int i = 0; i < kFunctions; ++i) {
        text += "    block_" + std::to_string(i) + "(1, 2, &c, &d);\n";
    }
    text += "    printf(\"%d %d\\n\", c, d);\n    return 0;\n}\n";
    const std::string path = folder + "big.c";
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // its path is used.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

kestrova::CProject& BigSystem(kestrova::CProject& root, const std::string& folder) {
    root.c_file = WriteProgram(folder);
    root.dir = folder;
    for (int i = 0; i < kFunctions; ++i) {
        auto* f = new kestrova::CFunction;
        // Has to be the name WriteProgram gave the function, since C generation finds the source
        // by it.
        f->fname = "block_" + std::to_string(i);
        f->hardware = 1;
        const char* names[] = {"a", "b", "c", "d"};
        for (int p = 0; p < 4; ++p) {
            auto* parameter = new kestrova::CParameter;
            parameter->pname = names[p];
            parameter->size = 16;
            parameter->asterix = p >= 2 ? 1 : 0;
            // 1 is in, 2 out, 3 both: a and b get 1, c gets 2, d gets 3.
            parameter->link.dir = p == 2 ? 2 : p == 3 ? 3 : 1;
            parameter->pplace = p + 1;
            f->AppendParameter(parameter);
        }
        root.AddFunction(f);
    }
    kestrova::PrepareProjectDirectories(root);
    return root;
}

class Generation : public benchmark::Fixture {
  public:
    // Runs outside the timed loop, so building the model and its C file is not measured.
    void SetUp(benchmark::State&) override {
        folder_ = (std::filesystem::temp_directory_path() / "kestrova-generate-bench/").string();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        kestrova::FilesDir = std::string(KESTROVA_INSTALLATION) + "/files/";
        kestrova::Log.Reset();  // no sink: the log is dropped
        kestrova::SetPrompts(&prompts_);
        root_ = std::make_unique<kestrova::CProject>();
        BigSystem(*root_, folder_);
    }
    void TearDown(benchmark::State&) override {
        // The project goes first, while the prompts and the scratch folder are still there.
        root_.reset();
        kestrova::SetPrompts(nullptr);
        std::filesystem::remove_all(folder_);
    }

  protected:
    std::string folder_;
    kestrova::SilentPrompts prompts_;
    std::unique_ptr<kestrova::CProject> root_;
};

BENCHMARK_F(Generation, Vhdl200Functions)(benchmark::State& state) {
    // The first pass starts from a fresh folder; later ones meet the files of the pass before.
    for (auto _ : state) {
        if (kestrova::GenerateVhdl(*root_) != 1) {
            state.SkipWithError("VHDL generation failed");
        }
    }
}

BENCHMARK_F(Generation, C200Functions)(benchmark::State& state) {
    for (auto _ : state) {
        if (kestrova::GenerateC(*root_) != 1) {
            state.SkipWithError("C generation failed");
        }
    }
}

}  // namespace

BENCHMARK_MAIN();
