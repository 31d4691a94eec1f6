// One co-simulation: the folder made, the VHDL analysed, the programs compiled, then GHDL and
// every program started together and watched until the main program has ended.
#include <signal.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>

#include "core/format.h"
#include "core/installation.h"
#include "core/message_log.h"
#include "core/paths.h"
#include "core/project_output.h"
#include "core/prompts.h"
#include "core/read_file.h"
#include "cosim/child_process.h"
#include "cosim/cosim.h"
#include "cosim/cosim_sources.h"
#include "model/project.h"

namespace kestrova {

namespace {

const char* const kGhdlStandard = "--std=08";

// "file.vhd:81:21: missing ..." as GHDL and gcc put it.
bool NamesAPlace(const std::string& line) {
    const size_t colon = line.find(':');
    return colon != std::string::npos && colon + 1 < line.size() &&
           std::isdigit(static_cast<unsigned char>(line[colon + 1])) != 0;
}

// What a failed tool printed: the lines that say what is wrong, else its last lines.
std::string Complaints(const std::string& logPath) {
    std::string text;
    ReadWholeFile(logPath, text);
    std::string chosen;
    size_t start = 0;
    int kept = 0;
    while (start < text.size() && kept < 20) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        if (NamesAPlace(line) || line.find("error") != std::string::npos ||
            line.find("failure") != std::string::npos) {
            chosen += line + "\n";
            ++kept;
        }
        start = end + 1;
    }
    if (chosen.empty()) {
        chosen = text.size() > 2000 ? text.substr(text.size() - 2000) : text;
    }
    return chosen;
}

void Report(const std::string& text) { Log.WriteText(text); }

bool Fail(const std::string& message) {
    ShowWarning("Co-simulation: " + message);
    return false;
}

class Cosimulation {
  public:
    Cosimulation(const CProject& root, const CosimOptions& options)
        : root_(root), options_(options), folder_(CosimFolder(root)) {}

    ~Cosimulation() {
        if (lock_ >= 0) {
            ::close(lock_);
        }
    }
    Cosimulation(const Cosimulation&) = delete;
    Cosimulation& operator=(const Cosimulation&) = delete;

    bool Run();

  private:
    bool Prepare();
    bool ClearOutputs();
    bool Analyse();
    bool Compile(const CosimProcessor& processor);
    bool MakeChannels();
    bool Simulate();
    bool Watch(pid_t simulator, std::map<pid_t, std::string>& programs);
    void ReportProfile(double seconds);

    const CProject& root_;
    const CosimOptions& options_;
    std::string folder_;
    CosimVhdl vhdl_;
    std::vector<CosimProcessor> processors_;
    int lock_ = -1;
    bool stopped_ = false;
};

bool Cosimulation::Prepare() {
    // GHDL's library records the folder between double quotes, and cannot read it back then.
    if (folder_.find_first_of("\"\n") != std::string::npos) {
        return Fail("it cannot run in a folder whose path holds a double quote or a line break "
                    "(GHDL's libraries cannot record it): copy the project to another folder");
    }
    if (::mkdir(folder_.c_str(), 0755) != 0 && errno != EEXIST) {
        return Fail("cannot make the folder " + folder_ + ": " + SystemError(errno));
    }
    const std::string outside = CheckInsideFolder(folder_ + "cosim_tb.vhd", root_.dir);
    if (!outside.empty()) {
        return Fail(outside);
    }
    // One co-simulation at a time in a project: two would share its channels and its library.
    lock_ = ::open((folder_ + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (lock_ < 0) {
        return Fail("cannot lock " + folder_ + ".lock: " + SystemError(errno));
    }
    if (::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        return Fail("a co-simulation already runs in " + folder_);
    }
    if (!ClearOutputs()) {
        return false;
    }
    std::string error;
    OutputOptions options;
    options.projectFolder = root_.dir;
    if (!WriteCosimVhdl(root_, folder_, vhdl_, error)) {
        return Fail(error);
    }
    const OutputResult copied =
        CopyOutputFile(FilesDir + "cosim/kestrova_cosim.c", folder_ + "kestrova_cosim.c", options);
    if (!copied.Ok()) {
        return Fail("cannot copy kestrova_cosim.c: " + copied.reason);
    }
    for (const std::string& model : vhdl_.models) {
        Report("Co-simulation: " + model +
               " runs as a model (its hardware file is still the skeleton): the C function "
               "computes its calls\n");
    }
    processors_ = CosimProcessors(root_);
    return true;
}

// What the tools write here is written anew, never through a link that stands in its place; the
// library folder is a folder of the project's.
bool Cosimulation::ClearOutputs() {
    std::vector<std::string> outputs = {"analysis.log", "simulation.log"};
    for (const CosimProcessor& processor : CosimProcessors(root_)) {
        outputs.push_back(processor.name + ".compile.log");
    }
    for (const std::string& name : outputs) {
        if (::unlink((folder_ + name).c_str()) != 0 && errno != ENOENT) {
            return Fail("cannot replace " + folder_ + name + ": " + SystemError(errno));
        }
    }
    const std::string work = folder_ + "work";
    struct stat status {};
    if (::lstat(work.c_str(), &status) == 0 && !S_ISDIR(status.st_mode) &&
        ::unlink(work.c_str()) != 0) {
        return Fail("cannot replace " + work + ": " + SystemError(errno));
    }
    if (::mkdir(work.c_str(), 0755) != 0 && errno != EEXIST) {
        return Fail("cannot make the folder " + work + ": " + SystemError(errno));
    }
    return true;
}

bool Cosimulation::Analyse() {
    std::vector<std::string> import = {"ghdl", "-i", kGhdlStandard, "--workdir=work"};
    import.insert(import.end(), vhdl_.files.begin(), vhdl_.files.end());
    const std::string log = folder_ + "analysis.log";
    std::string error;
    for (const std::vector<std::string>& command :
         {import, std::vector<std::string>{"ghdl", "-m", kGhdlStandard, "-frelaxed",
                                           "--workdir=work", "cosim_tb"}}) {
        const int status = RunChild({command, folder_, {}, "/dev/null", log}, error);
        if (status < 0) {
            return Fail(error);
        }
        if (status != 0) {
            return Fail("GHDL could not analyse the system (" + log + "):\n" + Complaints(log));
        }
    }
    return true;
}

bool Cosimulation::Compile(const CosimProcessor& processor) {
    std::vector<std::string> command = {"gcc", "-std=gnu99", "-O1", "-w", "-DKESTROVA_COSIM",
                                        "-I" + processor.sourceFolder + "../inc", "-o",
                                        folder_ + processor.name + ".program"};
    for (const std::string& source : processor.sources) {
        if (::access((processor.sourceFolder + source).c_str(), F_OK) == 0) {
            command.push_back(processor.sourceFolder + source);
        }
    }
    command.push_back(folder_ + "kestrova_cosim.c");
    const std::string log = folder_ + processor.name + ".compile.log";
    std::string error;
    const int status = RunChild({command, processor.sourceFolder, {}, "/dev/null", log}, error);
    if (status < 0) {
        return Fail(error);
    }
    if (status != 0) {
        return Fail("the program of processor " + processor.name + " does not compile (" + log +
                    "):\n" + Complaints(log));
    }
    return true;
}

bool Cosimulation::MakeChannels() {
    for (const CosimProcessor& processor : processors_) {
        for (const char* end : {".to_system", ".to_program"}) {
            const std::string path = folder_ + processor.name + end;
            ::unlink(path.c_str());
            if (::mkfifo(path.c_str(), 0600) != 0) {
                return Fail("cannot make the channel " + path + ": " + SystemError(errno));
            }
        }
        ::unlink((folder_ + processor.name + ".profile").c_str());
        ::unlink((folder_ + processor.name + ".profile.failed").c_str());
    }
    return true;
}

// Every child is ended once one of them fails or the main program has ended and the others had
// time to follow.
bool Cosimulation::Watch(pid_t simulator, std::map<pid_t, std::string>& programs) {
    bool ok = true;
    bool simulatorRunning = true;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    const auto limit = options_.seconds > 0 ? std::chrono::steady_clock::now() +
                                                  std::chrono::seconds(options_.seconds)
                                            : std::chrono::steady_clock::time_point::max();
    bool limitReached = false;
    while (simulatorRunning || !programs.empty()) {
        int status = 0;
        const pid_t ended = ::waitpid(-1, &status, WNOHANG);
        if (ended > 0) {
            ForgetChild(ended);
        }
        if (ended <= 0) {
            const auto now = std::chrono::steady_clock::now();
            if (!limitReached && now > limit) {
                limitReached = true;
                Report(Format("Co-simulation: still running after %ld s, the time limit: ended\n",
                              options_.seconds));
                ok = false;
                deadline = now;
            }
            if (now > deadline) {
                // What ends here is ended by the co-simulation, not by a fault of its own.
                stopped_ = true;
                if (simulatorRunning) {
                    if (ok) {
                        Report("Co-simulation: the simulation went on after the main program had "
                               "ended, and was stopped\n");
                    }
                    ok = false;
                    ::kill(simulator, SIGKILL);
                }
                for (const auto& [pid, name] : programs) {
                    ::kill(pid, SIGKILL);
                }
                deadline = std::chrono::steady_clock::time_point::max();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        const auto program = programs.find(ended);
        if (ended == simulator) {
            simulatorRunning = false;
            if (WIFSIGNALED(status) || WEXITSTATUS(status) != 0) {
                ok = false;
                if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
                    Report("Co-simulation: the simulation failed (" + DescribeStatus(status) +
                           "):\n" + Complaints(folder_ + "simulation.log"));
                }
            }
        } else if (program != programs.end()) {
            const std::string name = program->second;
            programs.erase(program);
            std::string failure;
            if (ReadWholeFile(folder_ + name + ".profile.failed", failure)) {
                ok = false;
            } else if (WIFSIGNALED(status)) {
                ok = false;
                if (!(stopped_ && WTERMSIG(status) == SIGKILL)) {
                    Report("Co-simulation: the program of processor " + name + " crashed (" +
                           DescribeStatus(status) + ")\n");
                }
            } else if (name == "root" && WEXITSTATUS(status) != 0) {
                Report("Co-simulation: the main program ended with " + DescribeStatus(status) +
                       "\n");
            }
            if (!ok || name == "root") {
                // The others follow the main program's end at once; a failure ends them all.
                const auto grace = std::chrono::seconds(ok ? 10 : 2);
                deadline = std::min(deadline, std::chrono::steady_clock::now() + grace);
            }
        }
        if (!simulatorRunning && deadline == std::chrono::steady_clock::time_point::max()) {
            deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        }
    }
    return ok;
}

bool Cosimulation::Simulate() {
    std::string error;
    std::vector<std::string> ghdl = {"ghdl", "-r", kGhdlStandard, "-frelaxed", "--workdir=work",
                                     "cosim_tb",
                                     "--ieee-asserts=disable"};
    if (!options_.wave.empty()) {
        ghdl.push_back("--wave=" + options_.wave);
    }
    const auto started = std::chrono::steady_clock::now();
    const pid_t simulator =
        StartChild({ghdl, folder_, {}, "/dev/null", folder_ + "simulation.log"}, error);
    if (simulator < 0) {
        return Fail(error);
    }
    std::string models;
    for (const std::string& model : vhdl_.models) {
        models += (models.empty() ? "" : " ") + model;
    }
    std::map<pid_t, std::string> programs;
    for (const CosimProcessor& processor : processors_) {
        const std::string channel = folder_ + processor.name;
        ChildSpec spec{{folder_ + processor.name + ".program"},
                       root_.dir,
                       {"KESTROVA_COSIM_PROCESSOR=" + processor.name,
                        "KESTROVA_COSIM_TO_SYSTEM=" + channel + ".to_system",
                        "KESTROVA_COSIM_TO_PROGRAM=" + channel + ".to_program",
                        "KESTROVA_COSIM_PROFILE=" + channel + ".profile",
                        Format("KESTROVA_COSIM_CYCLES=%ld", options_.cycles),
                        std::string("KESTROVA_COSIM_CHECK=") + (options_.check ? "1" : "0"),
                        "KESTROVA_COSIM_MODELS=" + models},
                       processor.name == "root" ? "" : "/dev/null",
                       ""};
        const pid_t child = StartChild(spec, error);
        if (child < 0) {
            ::kill(simulator, SIGKILL);
            for (const auto& [pid, name] : programs) {
                ::kill(pid, SIGKILL);
            }
            Watch(simulator, programs);
            return Fail(error);
        }
        programs[child] = processor.name;
    }
    const bool ok = Watch(simulator, programs);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (ok) {
        ReportProfile(seconds);
    }
    return ok;
}

void Cosimulation::ReportProfile(double seconds) {
    const std::optional<CosimProfile> profile = ReadCosimProfile(folder_);
    if (!profile) {
        Report("Co-simulation: the programs left no profile\n");
        return;
    }
    unsigned long long cycles = 0;
    for (const ProcessorProfile& processor : profile->processors) {
        cycles = std::max(cycles, processor.cycles);
    }
    Report(FormatCosimProfile(*profile));
    Report(Format("Simulated %llu clock cycles in %.2f s (%.0f cycles per second)\n", cycles,
                  seconds, seconds > 0 ? static_cast<double>(cycles) / seconds : 0.0));
}

bool Cosimulation::Run() {
    LogBanner("Starting the co-simulation");
    if (!Prepare() || !Analyse()) {
        return false;
    }
    for (const CosimProcessor& processor : processors_) {
        if (!Compile(processor)) {
            return false;
        }
    }
    if (!MakeChannels() || !Simulate()) {
        LogBanner("The co-simulation failed");
        return false;
    }
    LogBanner("Co-simulation completed");
    return true;
}

}  // namespace

std::string CosimFolder(const CProject& root) { return root.dir + "cosim_dir/"; }

void EndCosimulation() { EndChildren(); }

int Cosimulate(const CProject& root, const CosimOptions& options) {
    return Cosimulation(root, options).Run() ? 1 : 0;
}

}  // namespace kestrova
