// The scope stack against the plain walk it stands for: innermost scope first, first node of the
// name in it, over scripts of pushes, pops, removals and renames that cross the sizes at which
// scopes enter the name index.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "template/scope_stack.h"

namespace kestrova::testing {
namespace {

const char* const kNames[] = {"a", "b", "c", "d", "7", "-1", ""};

ParamNode* PlainWalk(const std::vector<std::shared_ptr<ParamNode>>& scopes,
                     const std::string& name) {
    for (auto scope = scopes.rbegin(); scope != scopes.rend(); ++scope) {
        for (ParamNode* node = (*scope)->child.get(); node != nullptr; node = node->next.get()) {
            if (node->text == name) {
                return node;
            }
        }
    }
    return nullptr;
}

// A holder whose children, of the given count, bear names drawn from kNames.
std::shared_ptr<ParamNode> Holder(size_t count, std::mt19937& random) {
    auto holder = std::make_shared<ParamNode>();
    ParamSlot* slot = &holder->child;
    for (size_t i = 0; i < count; ++i) {
        *slot = std::make_unique<ParamNode>(kNames[random() % 4]);
        slot = &(*slot)->next;
    }
    return holder;
}

TEST(ScopeStack, FindsWhatAWalkOfEveryScopeFinds) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        ScopeStack stack;
        std::vector<std::shared_ptr<ParamNode>> mirror;
        std::vector<LookupCache> caches(std::size(kNames));
        for (int step = 0; step < 400; ++step) {
            const unsigned action = random() % 10;
            if (action < 5 || mirror.empty()) {
                // Mostly small scopes, now and then one of more names than stay unlisted.
                const size_t count = random() % 8 == 0 ? 20 + random() % 20 : 1 + random() % 3;
                mirror.push_back(Holder(count, random));
                stack.push_back(Scope{mirror.back()->child.get(), mirror.back()});
            } else if (action < 7) {
                stack.pop_back();
                mirror.pop_back();
            } else if (action < 8) {
                const std::string name = kNames[random() % 4];
                auto found = mirror.rbegin();
                while (found != mirror.rend() &&
                       ((*found)->child == nullptr || (*found)->child->text != name)) {
                    ++found;
                }
                ASSERT_EQ(stack.RemoveFirstNamed(name), found != mirror.rend());
                if (found != mirror.rend()) {
                    mirror.erase(std::next(found).base());
                }
            } else {
                // What assign and a loop do to a node: a written number as its new name, told to
                // the stack first.
                const auto& holder = mirror[random() % mirror.size()];
                stack.BeforeTextChange(*holder->child);
                SetNumber(*holder->child,
                          static_cast<int32_t>(random() % 3) - 1 + 7 * (action % 2));
            }
            for (size_t n = 0; n < std::size(kNames); ++n) {
                const std::string name = kNames[n];
                ParamNode* expected = PlainWalk(mirror, name);
                ASSERT_EQ(stack.Find(name, nullptr), expected)
                    << "seed " << seed << " step " << step << " name \"" << name << "\"";
                ASSERT_EQ(stack.Find(name, caches[n]), expected)
                    << "seed " << seed << " step " << step << " noted";
            }
        }
    }
}

}  // namespace
}  // namespace kestrova::testing
