// The file-scope variables a function depends on, through the call graph. They are gathered once
// for every function: per strongly connected group of the call graph (functions that call each
// other use the same variables), callees before callers, with an explicit stack so that a long
// call chain cannot exhaust the process stack.
#include <algorithm>
#include <functional>
#include <set>

#include "cfront/call_arguments.h"
#include "cfront/program_facts.h"

namespace kestrova {

namespace {

// A constant's value is the same in every program built from the file.
bool IsConstant(const CTypeSpec& type) {
    // An array counts as one pointer level here, so that level is taken off before asking whether
    // the object itself is const. «const int n» (level 0) and «const int t[4]» (level 1, with
    // dimensions) are constants; «const char *p» (level 1, no dimensions) is not, since p can be
    // pointed elsewhere.
    const int arrayLevel = type.dimensions.empty() ? 0 : 1;
    return type.const_target && type.pointer_level == arrayLevel;
}

bool IsParameter(const CFuncDef& function, const std::string& name) {
    return std::any_of(function.parameters.begin(), function.parameters.end(),
                       [&](const CParamDecl& parameter) { return parameter.name == name; });
}

// A use of an object-like macro is a use of the names in its body («#define BUMP (count++)»).
constexpr int kMaxMacroDepth = 16;

// Adds every word of the macro's body to names and goes on into those that are macros themselves.
// A name that is no object-like macro ends the descent at once.
void AddMacroNames(const CProgram& program, const std::string& name, int depth,
                   std::set<std::string>& names) {
    const auto macro = program.object_macros.find(name);
    if (macro == program.object_macros.end() || depth > kMaxMacroDepth) {
        return;
    }
    const std::string& body = macro->second;
    for (size_t word = NextWord(body, 0); word != std::string::npos;) {
        size_t end = word;
        while (end < body.size() && IsWordByte(body[end])) {
            ++end;
        }
        const std::string inner = body.substr(word, end - word);
        // names doubles as the record of what was expanded: with «#define A B» and «#define B A»,
        // the A in B's body is already there and the recursion ends.
        if (names.insert(inner).second) {
            AddMacroNames(program, inner, depth + 1, names);
        }
        word = NextWord(body, end);
    }
}

// Names that came out of macros pass the same test as those written in the function: a local or
// parameter of that name hides the file-scope variable, so it is not counted.
void AddOwnUses(const CProgram& program, const CFuncDef& function, std::set<std::string>& found) {
    std::set<std::string> names(function.uses.begin(), function.uses.end());
    for (const std::string& name : function.uses) {
        AddMacroNames(program, name, 0, names);
    }
    for (const std::string& name : names) {
        const auto variable = program.variables.find(name);
        if (variable != program.variables.end() && !IsConstant(variable->second) &&
            function.Local(name) == nullptr && !IsParameter(function, name)) {
            found.insert(name);
        }
    }
}

// Marks a function not yet entered in order_, and one whose group is not yet closed in group_of_.
constexpr size_t kUnvisited = static_cast<size_t>(-1);

// Tarjan's algorithm over the functions, by their place in the program.
class GroupWalk {
public:
    GroupWalk(const CProgram& program, const ProgramFacts& facts)
        : program_(program), facts_(facts), order_(program.functions.size(), kUnvisited),
          low_(program.functions.size(), 0), on_stack_(program.functions.size(), false),
          group_of_(program.functions.size(), kUnvisited) {}

    void Run() {
        for (size_t start = 0; start < program_.functions.size(); ++start) {
            if (order_[start] == kUnvisited) {
                WalkFrom(start);
            }
        }
    }

    // The group of each function, and each group's variables.
    std::vector<size_t> group_of() { return std::move(group_of_); }
    // Both results are moved out, so each can be taken once, after Run.
    std::vector<std::vector<std::string>> groups() { return std::move(groups_); }

private:
    struct Frame {
        size_t function;
        size_t next_call;
    };

    // The function must be an element of program_.functions, since its index is its distance from
    // the first.
    size_t IndexOf(const CFuncDef* function) const {
        return static_cast<size_t>(function - program_.functions.data());
    }

    std::optional<size_t> Callee(const CCallSite& call) const {
        const CFuncDef* callee = facts_.Find(call.CalleeName());
        return callee != nullptr ? std::optional<size_t>(IndexOf(callee)) : std::nullopt;
    }

    void Enter(size_t function, std::vector<Frame>& frames) {
        order_[function] = low_[function] = next_order_++;
        stack_.push_back(function);
        on_stack_[function] = true;
        frames.push_back({function, 0});
    }

    void WalkFrom(size_t start) {
        std::vector<Frame> frames;
        Enter(start, frames);
        while (!frames.empty()) {
            Frame& frame = frames.back();
            const std::vector<CCallSite>& calls = program_.functions[frame.function].calls;
            if (frame.next_call < calls.size()) {
                // The call index moves on before the callee is entered, so the walk resumes at the
                // next call when it comes back to this frame.
                const std::optional<size_t> callee = Callee(calls[frame.next_call++]);
                if (!callee) {
                    continue;
                }
                if (order_[*callee] == kUnvisited) {
                    // Enter may reallocate frames, which leaves the reference frame dangling;
                    // nothing may use it before the loop fetches it anew.
                    Enter(*callee, frames);
                } else if (on_stack_[*callee]) {
                    // Only a callee still on stack_ can share this group. One in a closed group
                    // must not lower the value, or this function would never be taken for a root.
                    low_[frame.function] = std::min(low_[frame.function], order_[*callee]);
                }
                continue;
            }
            const size_t done = frame.function;
            frames.pop_back();
            // No function entered earlier was reached, so done is the root of its group. When f
            // (order 0) and g (order 1) call each other, g's low drops to 0 and g stays on the
            // stack until f closes the group with both.
            if (low_[done] == order_[done]) {
                CloseGroup(done);
            }
            if (!frames.empty()) {
                low_[frames.back().function] = std::min(low_[frames.back().function], low_[done]);
            }
        }
    }

    // The functions above root on the stack form a group; every group they call is closed.
    void CloseGroup(size_t root) {
        // The index that the list appended at the end of this method will get.
        const size_t group = groups_.size();
        std::vector<size_t> members;
        size_t member;
        do {
            member = stack_.back();
            stack_.pop_back();
            on_stack_[member] = false;
            group_of_[member] = group;
            members.push_back(member);
        } while (member != root);
        std::set<std::string> found;
        // Runs after all members have their group number: a call inside the group is then
        // recognised and skipped, and any other callee's list is complete, with what its own
        // callees use.
        for (const size_t function : members) {
            AddOwnUses(program_, program_.functions[function], found);
            for (const CCallSite& call : program_.functions[function].calls) {
                const std::optional<size_t> callee = Callee(call);
                if (callee && group_of_[*callee] != group) {
                    found.insert(groups_[group_of_[*callee]].begin(),
                                 groups_[group_of_[*callee]].end());
                }
            }
        }
        groups_.emplace_back(found.begin(), found.end());
    }

    const CProgram& program_;
    const ProgramFacts& facts_;
    std::vector<size_t> order_;
    std::vector<size_t> low_;
    std::vector<bool> on_stack_;
    std::vector<size_t> group_of_;
    // Entered functions whose group is still open; they stay here after their frame is gone.
    std::vector<size_t> stack_;
    std::vector<std::vector<std::string>> groups_;
    size_t next_order_ = 0;
};

}  // namespace

void ProgramFacts::CollectFileVariables() const {
    GroupWalk walk(program_, *this);
    walk.Run();
    file_variable_groups_ = walk.groups();
    file_variable_group_of_ = walk.group_of();
    // Set last, so that a walk ended by an exception is not taken for a finished one.
    file_variables_known_ = true;
}

// The first call gathers the lists of all functions; later ones only look them up. Names come
// sorted and without repeats, as they were collected in a set.
const std::vector<std::string>& ProgramFacts::FileVariablesUsed(const CFuncDef& function) const {
    if (!file_variables_known_) {
        CollectFileVariables();
    }
    static const std::vector<std::string> kNone;
    const size_t index = static_cast<size_t>(&function - program_.functions.data());
    if (std::less<const CFuncDef*>()(&function, program_.functions.data()) || index >= file_variable_group_of_.size()) {
        return kNone;
    }
    return file_variable_groups_[file_variable_group_of_[index]];
}

}  // namespace kestrova
