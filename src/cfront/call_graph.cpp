// The call graph of a program: functions are looked up by name, the first definition winning;
// calls of names the program does not define (library functions) are left out. The walks keep
// their own stacks, so that a long call chain cannot exhaust the process stack.
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cfront/cfront.h"

namespace kestrova {

namespace {

using FunctionIndex = std::unordered_map<std::string_view, CFuncDef*>;

FunctionIndex IndexByName(CProgram& program) {
    FunctionIndex index;
    for (CFuncDef& function : program.functions) {
        index.emplace(function.name, &function);
    }
    return index;
}

CFuncDef* Callee(const FunctionIndex& index, const CCallSite& call) {
    const auto found = index.find(call.CalleeName());
    return found != index.end() ? found->second : nullptr;
}

void MarkFrom(const FunctionIndex& index, CFuncDef& start) {
    std::vector<CFuncDef*> toVisit{&start};
    start.marked = true;
    while (!toVisit.empty()) {
        CFuncDef* function = toVisit.back();
        toVisit.pop_back();
        for (const CCallSite& call : function->calls) {
            CFuncDef* callee = Callee(index, call);
            if (callee != nullptr && !callee->marked) {
                callee->marked = true;
                toVisit.push_back(callee);
            }
        }
    }
}

// Depth-first search with three colours: reaching a function still on the path is a cycle.
enum class Visit { kNew, kOnPath, kDone };

struct Frame {
    CFuncDef* function;
    size_t nextCall;
};

bool ReachesCycle(const FunctionIndex& index, CFuncDef* start,
                  std::unordered_map<CFuncDef*, Visit>& state) {
    std::vector<Frame> path{{start, 0}};
    state[start] = Visit::kOnPath;
    while (!path.empty()) {
        Frame& frame = path.back();
        if (frame.nextCall == frame.function->calls.size()) {
            state[frame.function] = Visit::kDone;
            path.pop_back();
            continue;
        }
        CFuncDef* callee = Callee(index, frame.function->calls[frame.nextCall++]);
        if (callee == nullptr) {
            continue;
        }
        Visit& seen = state[callee];
        if (seen == Visit::kOnPath) {
            return true;
        }
        if (seen == Visit::kNew) {
            seen = Visit::kOnPath;
            path.push_back({callee, 0});
        }
    }
    return false;
}

}  // namespace

void MarkReachable(CProgram& program, CFuncDef& start) {
    for (CFuncDef& function : program.functions) {
        function.marked = false;
    }
    MarkFrom(IndexByName(program), start);
}

void RemoveDuplicateCalls(CProgram& program) {
    for (CFuncDef& function : program.functions) {
        std::unordered_set<std::string> seen;
        std::vector<CCallSite> kept;
        for (CCallSite& call : function.calls) {
            if (call.callee.empty() || seen.insert(call.callee).second) {
                kept.push_back(std::move(call));
            }
        }
        function.calls = std::move(kept);
    }
}

bool CheckRecursion(CProgram& program) {
    const FunctionIndex index = IndexByName(program);
    std::unordered_map<CFuncDef*, Visit> state;
    for (CFuncDef& function : program.functions) {
        if (state[&function] == Visit::kNew && ReachesCycle(index, &function, state)) {
            return false;
        }
    }
    return true;
}

}  // namespace kestrova
