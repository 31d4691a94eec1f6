// The commands of kestrova-batch. Each lives in a file of its own and is chosen by an option that
// only it takes (see the table in main.cpp); the document command is the default.
#pragma once

#include "batch/arguments.h"

namespace kestrova {
class CKestrova2Doc;
}

namespace kestrova::batch {

enum ExitCode {
    kExitOk = 0,
    kExitNoInstallation = 1,
    kExitUsage = 2,
    kExitOpenFailed = 3,
    kExitFailed = 4,
};

// Where the log goes: standard output (its errors and warnings to standard error too), or all of
// it to standard error for a command whose standard output belongs to a program it runs.
enum class LogStream { kStandardOutput, kStandardError };

// What every command needs first, as the desktop program does at start-up: the log, prompts on
// standard error, and a checked installation. kExitOk or the code to end with.
int StartSession(LogStream stream = LogStream::kStandardOutput);

// Reports a command-line error in the usual way and gives kExitUsage.
int UsageError(const std::string& error);

// After a command's options are taken: takes the one file left, starts the session and opens the
// file in the document as the desktop program would. kExitOk, or the code to end with.
int OpenCommandFile(Arguments& arguments, CKestrova2Doc& document,
                    LogStream stream = LogStream::kStandardOutput);

// [--print] [--save PATH] FILE: open a file through the document, print and save it.
int RunDocumentCommand(Arguments& arguments);
extern const char* const kDocumentUsage;

// --dump-program FILE.c, and --rewrite OUTPUT --processor NAME [--source SRC] PROJECT.kpr.
int RunDumpProgram(Arguments& arguments);
extern const char* const kDumpProgramUsage;
int RunRewrite(Arguments& arguments);
extern const char* const kRewriteUsage;

// --expand TEMPLATE --tree KIND --out OUTPUT [--delimiters braces|percent] PROJECT.kpr, and
// --print-tree KIND PROJECT.kpr.
int RunExpand(Arguments& arguments);
extern const char* const kExpandUsage;
int RunPrintTree(Arguments& arguments);
extern const char* const kPrintTreeUsage;

// --cosim [--check] [--wave FILE] [--cycles N] FILE: generation, then the co-simulation.
int RunCosim(Arguments& arguments);
extern const char* const kCosimUsage;

// [--vhdl] [--c] [--compile] [--synthesize] [--route] [--run [--port DEVICE]] FILE: the tool
// commands, in the order of the Tools menu.
int RunToolCommand(Arguments& arguments);
extern const char* const kToolUsage;

}  // namespace kestrova::batch
