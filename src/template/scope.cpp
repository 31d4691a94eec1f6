// The scope stack. A scope makes visible the children of one node; the innermost
// scope is searched first, so an inner name hides an outer one.
//
// Why the index finds what a walk of every scope would find: a scope is listed under each name its
// nodes had when it was listed (the few small innermost scopes, searched directly, wait for it),
// and a node's text changes after that only by assign or by a for loop's count, which both write a
// decimal number. So every node now named name (a name that cannot be such a number) is in a
// listed scope or an unlisted one. A listed scope whose node has been renamed since is passed
// over, as the texts are compared again.
//
// Why a noted lookup stays true while the generation is unchanged: no node can have been renamed to
// such a name since, so the node found is still the first of that name; and the node found can
// lose the name only by an assign, which starts a new generation first (BeforeTextChange).
#include "template/template_processor.h"

#include <algorithm>
#include <atomic>

namespace kestrova {

namespace {

// Texts that assign or a for loop may have given to a node after its scope was listed.
bool CouldBeWrittenNumber(const std::string& name) {
    return name.empty() || name[0] == '-' || (name[0] >= '0' && name[0] <= '9');
}

// One sequence for every stack, so that a cache noted against one stack never matches another.
uint64_t NewGeneration() {
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

ScopeStack::ScopeStack() : generation_(NewGeneration()) {}

void ScopeStack::clear() {
    entries_.clear();
    serialsByName_.clear();
    unlisted_ = 0;
    generation_ = NewGeneration();
}

// A few small scopes on top are searched name by name and listed only once they pile up or a large
// one comes over them, so that the usual forall and for push no name into the index.
void ScopeStack::push_back(Scope scope) {
    size_t names = 0;
    for (const ParamNode* node = scope.names; node != nullptr && names <= kSmallScope;
         node = node->next.get()) {
        ++names;
    }
    entries_.push_back(Entry{std::move(scope), nextSerial_++, {}, false});
    ++unlisted_;
    if (names > kSmallScope || unlisted_ > kMostUnlisted) {
        ListTheUnlisted();
    }
    generation_ = NewGeneration();
}

void ScopeStack::ListTheUnlisted() {
    for (auto entry = entries_.end() - static_cast<std::ptrdiff_t>(unlisted_);
         entry != entries_.end(); ++entry) {
        for (const ParamNode* node = entry->scope.names; node != nullptr; node = node->next.get()) {
            std::vector<uint64_t>& serials = serialsByName_[node->text];
            if (serials.empty() || serials.back() != entry->serial) {  // once per name and scope
                serials.push_back(entry->serial);
                entry->lists.push_back(&serials);
            }
        }
        entry->listed = true;
    }
    unlisted_ = 0;
}

void ScopeStack::pop_back() {
    if (entries_.empty()) {
        return;
    }
    if (entries_.back().listed) {
        for (std::vector<uint64_t>* serials : entries_.back().lists) {
            serials->pop_back();  // the innermost scope's serial is the last of every list
        }
    } else {
        --unlisted_;
    }
    entries_.pop_back();
    generation_ = NewGeneration();
}

bool ScopeStack::RemoveFirstNamed(const std::string& name) {
    const auto byName = [&name](const Entry& entry) {
        return entry.scope.names != nullptr && entry.scope.names->text == name;
    };
    const auto found = std::find_if(entries_.rbegin(), entries_.rend(), byName);
    if (found == entries_.rend()) {
        return false;
    }
    if (!found->listed) {
        --unlisted_;
    }
    for (std::vector<uint64_t>* serials : found->lists) {
        serials->erase(std::lower_bound(serials->begin(), serials->end(), found->serial));
    }
    entries_.erase(std::next(found).base());
    generation_ = NewGeneration();
    return true;
}

const ScopeStack::Entry& ScopeStack::EntryOf(uint64_t serial) const {
    return *std::lower_bound(
        entries_.begin(), entries_.end(), serial,
        [](const Entry& entry, uint64_t wanted) { return entry.serial < wanted; });
}

ParamNode* ScopeStack::FindInEntry(const Entry& entry, const std::string& name,
                                   std::shared_ptr<ParamNode>* owner) const {
    for (ParamNode* node = entry.scope.names; node != nullptr; node = node->next.get()) {
        if (node->text == name) {
            if (owner != nullptr) {
                *owner = entry.scope.owner;
            }
            return node;
        }
    }
    return nullptr;
}

ParamNode* ScopeStack::Find(const std::string& name, std::shared_ptr<ParamNode>* owner) const {
    // The unlisted scopes are the innermost ones.
    const bool listedNameOnly = !CouldBeWrittenNumber(name);
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
        if (entry->listed && listedNameOnly) {
            break;
        }
        if (ParamNode* node = FindInEntry(*entry, name, owner)) {
            return node;
        }
    }
    if (!listedNameOnly) {
        return nullptr;
    }
    const auto listed = serialsByName_.find(name);
    if (listed == serialsByName_.end()) {
        return nullptr;
    }
    for (auto serial = listed->second.rbegin(); serial != listed->second.rend(); ++serial) {
        if (ParamNode* node = FindInEntry(EntryOf(*serial), name, owner)) {
            return node;
        }
    }
    return nullptr;
}

void ScopeStack::ForgetNotedLookups() { generation_ = NewGeneration(); }

ParamNode* ScopeStack::FindAndNote(const std::string& name, LookupCache& cache) const {
    ParamNode* found = Find(name, nullptr);
    if (found != nullptr && !CouldBeWrittenNumber(name)) {
        cache = LookupCache{found, generation_};
    }
    return found;
}

// ---------------------------------------------------------------------------------------------

bool TemplateProcessor::RoomForScope(const TemplateNode& at) {
    if (scopes_.size() < static_cast<size_t>(kMaxScopes)) {
        return true;
    }
    return ReportAtNode(at, "more than %d scopes open at once; does a loop create variables it "
                            "never deletes?",
                        kMaxScopes);
}

void TemplateProcessor::PushScope(ParamNode* node, std::shared_ptr<ParamNode> owner) {
    scopes_.push_back(Scope{node->child.get(), std::move(owner)});
}

void TemplateProcessor::PushOwnedScope(std::shared_ptr<ParamNode> holder) {
    ParamNode* names = holder->child.get();
    scopes_.push_back(Scope{names, std::move(holder)});
}

void TemplateProcessor::PopScope() { scopes_.pop_back(); }

bool TemplateProcessor::RemoveScope(const std::string& name) {
    return scopes_.RemoveFirstNamed(name);
}

ParamNode* TemplateProcessor::Lookup(const std::string& name,
                                     std::shared_ptr<ParamNode>* owner) const {
    return scopes_.Find(name, owner);
}

}  // namespace kestrova
