#include "cfront_test_support.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>

namespace kestrova::testing {

int ParseText(CProgram& program, const std::string& text) {
    return ParseSource(program, text);
}

CProgram ParsingTest::Parsed(const std::string& source) {
    CProgram program;
    EXPECT_EQ(ParseText(program, source), 0) << source;
    EXPECT_TRUE(PromptTexts().empty()) << source;
    return program;
}

void ExpectPositionsPointAtTheirBytes(const std::string& path) {
    CProgram program;
    ASSERT_EQ(ParseFile(program, path), 0);
    for (const CFuncDef& function : program.functions) {
        // A function of an included source file has the positions of that file.
        const std::string bytes = ReadFile(function.Included() ? function.file : path);
        auto at = [&](int position, size_t length) {
            return bytes.substr(static_cast<size_t>(position) - 1, length);
        };
        // What a macro's body makes stands at the macro's invocation: its own name's place.
        const auto isWordAt = [&](int position) {
            const char c = bytes[static_cast<size_t>(position) - 1];
            return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
        };
        if (function.macro.empty()) {
            EXPECT_EQ(at(function.name_position, function.name.size()), function.name);
            EXPECT_TRUE(at(function.end_position, 1) == "}" || isWordAt(function.end_position))
                << function.name;
        } else {
            EXPECT_TRUE(isWordAt(function.name_position)) << function.name;
        }
        for (const CCallSite& call : function.calls) {
            if (!call.macro.empty()) {
                EXPECT_TRUE(isWordAt(call.position)) << call.callee;
                continue;
            }
            EXPECT_EQ(at(call.position, call.callee.size()), call.callee);
            if (call.end_position != 0) {
                EXPECT_EQ(at(call.end_position, 1), ";") << call.callee;
            }
        }
    }
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

std::string WithLineEnd(const std::string& text, LineEnd lineEnd) {
    return lineEnd == LineEnd::kCrLf ? WithCrLf(text) : text;
}

const char* LineEndName(LineEnd lineEnd) { return lineEnd == LineEnd::kCrLf ? "CrLf" : "Lf"; }

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KESTROVA_SHADOW_MEMORY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KESTROVA_SHADOW_MEMORY 1
#endif
#endif

std::optional<int> RunUnderMemoryLimit(size_t bytes, const std::function<bool()>& body) {
#if defined(KESTROVA_SHADOW_MEMORY)
    (void)bytes, (void)body;
    return std::nullopt;
#else
    const pid_t child = ::fork();
    if (child < 0) {
        return 2;
    }
    if (child == 0) {
        long pages = 0;
        std::FILE* statm = std::fopen("/proc/self/statm", "r");
        if (statm == nullptr || std::fscanf(statm, "%ld", &pages) != 1) {
            ::_exit(2);
        }
        std::fclose(statm);
        const rlim_t used =
            static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
        const rlimit limit{used + bytes, used + bytes};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) {
            ::_exit(2);
        }
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        return 2;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
#endif
}

std::optional<int> ParseUnderMemoryLimit(std::string source, size_t bytes,
                                         const std::function<bool(const CProgram&)>& check) {
    return RunUnderMemoryLimit(bytes, [&] {
        CProgram program;
        return ParseSourceOf(program, std::move(source), "limited.c") == 0 && check(program);
    });
}

}  // namespace kestrova::testing
