// What the program tells about running its functions outside their processor: the file-scope
// variables a function depends on, the length of the array behind a pointer parameter, and what
// no stub can carry.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cfront/c_model.h"

namespace kestrova {

// Why the function cannot run outside its processor at all, then why not on a slave processor
// (which receives one word per parameter), one phrase each; both empty when nothing stands in
// the way.
struct PlacementObstacles {
    std::vector<std::string> outside;
    std::vector<std::string> slave;
};

// Answers about one parsed program. The program's functions, its call sites and the words of its
// macros are indexed once, so that asking about every function stays linear in the program's
// size. Program and source (the text the program was parsed from, which the calls' positions
// refer to) must outlive the facts and stay unchanged.
class ProgramFacts {
public:
    ProgramFacts(const CProgram& program, std::string_view source);

    // The definition of that name, the first one winning; null when there is none.
    const CFuncDef* Find(std::string_view name) const;

    // The file-scope variables that the function uses, itself or through the functions it calls,
    // sorted; a local or a parameter of the same name hides one, and constants are left out: a
    // slave processor's program holds them as they are. The function is one of the program's.
    const std::vector<std::string>& FileVariablesUsed(const CFuncDef& function) const;

    // The elements of the array that the parameter at index points to: its declared dimension,
    // else the array that every call in the program passes there, when they all agree.
    std::optional<long> RegionLength(const CFuncDef& function, size_t index) const;

    PlacementObstacles ObstaclesOf(const CFuncDef& function) const;

private:
    struct CallOf {
        const CFuncDef* caller;
        const CCallSite* call;
    };

    void IndexMacroWords();
    void CollectFileVariables() const;
    std::optional<long> LengthAtCall(const CallOf& call, size_t index) const;

    const CProgram& program_;
    std::string_view source_;
    std::unordered_map<std::string_view, const CFuncDef*> by_name_;
    std::unordered_map<std::string_view, std::vector<CallOf>> calls_to_;
    std::unordered_set<std::string_view> macro_words_;
    // Filled on the first question, for every function at once: functions that call each other
    // share one group and its variables.
    mutable std::vector<std::vector<std::string>> file_variable_groups_;
    mutable std::vector<size_t> file_variable_group_of_;
    mutable bool file_variables_known_ = false;
};

}  // namespace kestrova
