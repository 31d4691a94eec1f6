// The scope stack of a run, with an index by name. A create in a loop leaves one scope behind per
// iteration; without the index every lookup would walk all of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "template/param_node.h"
#include "template/template_node.h"

namespace kestrova {

// One scope: the names it makes visible are first and its siblings. The node that holds them is
// kept alive here when the run made it (for, create, a forall over one of those); tree nodes are
// not owned.
struct Scope {
    ParamNode* names = nullptr;
    std::shared_ptr<ParamNode> owner;
};

// Innermost scope last. clear and push_back keep the names of the vector this class replaced.
class ScopeStack {
public:
    ScopeStack();
    void clear();
    void push_back(Scope scope);
    void pop_back();  // does nothing when empty
    size_t size() const { return entries_.size(); }

    // Removes the innermost scope whose first name is name; false when there is none.
    bool RemoveFirstNamed(const std::string& name);
    // The first node named name in the innermost scope that has one, or none. owner, when given,
    // receives that scope's owner.
    ParamNode* Find(const std::string& name, std::shared_ptr<ParamNode>* owner) const;
    // The same, first trying what cache noted; notes what it finds when that can be reused.
    ParamNode* Find(const std::string& name, LookupCache& cache) const {
        if (cache.generation == generation_) {
            return cache.found;
        }
        return FindAndNote(name, cache);
    }
    // What cache noted, while it still holds; none otherwise.
    ParamNode* Noted(const LookupCache& cache) const {
        return cache.generation == generation_ ? cache.found : nullptr;
    }
    // Call before a node's text changes: a lookup noted for the node would no longer hold. Only a
    // name that is not a written number can have been noted.
    void BeforeTextChange(const ParamNode& node) {
        const std::string& text = node.text;
        if (!text.empty() && text[0] != '-' && (text[0] < '0' || text[0] > '9')) {
            ForgetNotedLookups();
        }
    }

private:
    struct Entry {
        Scope scope;
        uint64_t serial = 0;  // grows with every push, so entries_ is sorted by it
        std::vector<std::vector<uint64_t>*> lists;  // the index lists that hold serial
        bool listed = false;  // in the index; the entries that are not are the innermost
    };
    // Scopes of at most this many names wait unlisted on top, at most this many of them.
    static constexpr size_t kSmallScope = 24;
    static constexpr size_t kMostUnlisted = 16;

    void ListTheUnlisted();
    void ForgetNotedLookups();

    ParamNode* FindAndNote(const std::string& name, LookupCache& cache) const;
    const Entry& EntryOf(uint64_t serial) const;
    ParamNode* FindInEntry(const Entry& entry, const std::string& name,
                           std::shared_ptr<ParamNode>* owner) const;

    std::vector<Entry> entries_;
    // For each name, the serials of the listed scopes that held it when they were listed, in stack
    // order.
    // A list stays in the map once made: the map never moves its elements, so the pointers in
    // Entry::lists stay valid.
    std::unordered_map<std::string, std::vector<uint64_t>> serialsByName_;
    uint64_t nextSerial_ = 0;
    size_t unlisted_ = 0;
    // Changes with every push, pop, removal and clear, and is never the same for two stacks.
    uint64_t generation_;
};

}  // namespace kestrova
