#include "cfront/macro_expander.h"

#include <algorithm>
#include <iterator>

namespace kestrova {

namespace {

// Between «##» operands: an argument with no tokens, which pastes as nothing.
constexpr int kPlacemarker = 1013;

// Tokens that expansions may heap up ahead of the parser; past it a macro is left unexpanded, so
// that a definition that doubles at each level cannot take the machine's memory.
constexpr size_t kMaxPendingTokens = size_t{1} << 18;

bool IsLiteral(const PpToken& token) {
    return token.text.find_first_of("\"'") != std::string_view::npos;
}

}  // namespace

bool MacroExpander::Next(PpToken& token) {
    LetGoOfMadeTexts();
    Stream stream{pending_, true};
    const bool any = NextIn(stream, token);
    expansionsInARow_ = 0;
    // The room of a great expansion is not kept for the rest of the source once it is read.
    constexpr size_t kKeptRoom = 4096;
    if (pending_.empty() && pending_.capacity() > kKeptRoom) {
        TokenStack().swap(pending_);
    }
    return any;
}

// Once at most one token waits: the token handed out last is read no more (the lexer keeps what
// it holds on to), and the one waiting keeps its text in a store of its own. Looked at only then,
// so that a long expansion is not searched at every token; an expansion drains to that before
// the source is read on, also a chain of invocations whose macro's name «##» makes each time.
void MacroExpander::LetGoOfMadeTexts() {
    if (madeTexts_.Empty() || pending_.size() > 1) {
        return;
    }
    TokenTexts kept;
    if (!pending_.empty() && pending_.back().made) {
        pending_.back().text = kept.Keep(pending_.back().text);
    }
    madeTexts_ = std::move(kept);  // a kept text's node moves with the store
}

bool MacroExpander::Pull(Stream& stream, PpToken& token) {
    if (!stream.tokens.empty()) {
        token = std::move(stream.tokens.back());
        stream.tokens.pop_back();
        return true;
    }
    return stream.from_source && supply_.NextSourceToken(token);
}

bool MacroExpander::NextIn(Stream& stream, PpToken& token) {
    for (;;) {
        if (!Pull(stream, token)) {
            return false;
        }
        if (token.code != kWordToken || token.painted) {
            return true;
        }
        const std::shared_ptr<const MacroDefinition> macro = supply_.ExpandableMacro(token.text);
        if (!macro || (macro->function_like && !invocationsTaken_)) {
            return true;
        }
        if (Hides(token.hide, macro->name) || ++expansionsInARow_ > kMaxExpansionsPerToken) {
            token.painted = true;
            return true;
        }
        // A macro's name in the user's bytes, outside any invocation, begins one of its own.
        if (token.invocation == 0 && stream.from_source) {
            tokensMade_ = 0;
            bytesMade_ = 0;
        }
        expanded_.insert(macro);
        std::vector<PpToken> result;
        Arguments arguments;
        std::vector<PpToken> commas;
        PpToken open;
        PpToken close;
        if (!macro->function_like) {
            result = Substitute(*macro, token, arguments, hideSets_.With(token.hide, macro->name));
        } else {
            if (!Pull(stream, open)) {
                return true;
            }
            if (open.code != '(') {
                stream.tokens.push_back(std::move(open));
                return true;
            }
            commas = TakeRoom(0);
            if (!CollectArguments(stream, *macro, arguments, commas, close)) {
                // Not an invocation the compiler would take, which it would not compile: the
                // tokens stay as they were, and no later list is collected, so that a file of
                // unclosed lists is not read to its end again at each.
                invocationsTaken_ = false;
                GiveBack(stream, std::move(open), arguments, commas, close);
                return true;
            }
            result = Substitute(
                *macro, token, arguments,
                hideSets_.With(hideSets_.Intersection(token.hide, close.hide), macro->name));
        }
        tokensMade_ += result.size();
        if (stream.tokens.size() + result.size() > kMaxPendingTokens ||
            tokensMade_ > tokenAllowance_) {
            token.painted = true;
            if (macro->function_like) {
                GiveBack(stream, std::move(open), arguments, commas, close);
            }
            return true;
        }
        stream.tokens.insert(stream.tokens.end(), std::make_move_iterator(result.rbegin()),
                             std::make_move_iterator(result.rend()));
        GiveRoom(result);
        GiveRoom(arguments);
        GiveRoom(commas);
    }
}

std::vector<PpToken> MacroExpander::TakeRoom(size_t tokens) {
    std::vector<PpToken> room;
    if (!spareRoom_.empty()) {
        room = std::move(spareRoom_.back());
        spareRoom_.pop_back();
    }
    room.reserve(tokens);
    return room;
}

// What is kept is bounded, in vectors and in the room of each, so that a great expansion's room
// is not held for the rest of the source.
void MacroExpander::GiveRoom(std::vector<PpToken>& tokens) {
    constexpr size_t kKeptVectors = 64;
    constexpr size_t kKeptTokens = 256;
    tokens.clear();
    if (tokens.capacity() != 0 && tokens.capacity() <= kKeptTokens &&
        spareRoom_.size() < kKeptVectors) {
        spareRoom_.push_back(std::move(tokens));
    }
}

void MacroExpander::GiveRoom(Arguments& arguments) {
    for (std::vector<PpToken>& argument : arguments) {
        GiveRoom(argument);
    }
}

// The commas between arguments are kept apart, to give the tokens back as they came when the
// list is not one the macro takes.
bool MacroExpander::CollectArguments(Stream& stream, const MacroDefinition& macro,
                                     Arguments& arguments, std::vector<PpToken>& commas,
                                     PpToken& close) {
    const size_t named = macro.parameters.size();
    // Room for an argument of a few tokens at once, as most are, rather than growing to it.
    constexpr size_t kArgumentRoom = 8;
    arguments.reserve(std::max<size_t>(named, 1));
    arguments.push_back(TakeRoom(kArgumentRoom));
    size_t taken = 0;
    int depth = 0;
    for (;;) {
        PpToken token;
        if (!Pull(stream, token)) {
            close.code = 0;
            return false;
        }
        if (token.code == ')' && depth == 0) {
            close = std::move(token);
            break;
        }
        depth += token.code == '(' ? 1 : token.code == ')' ? -1 : 0;
        // The variadic parameter takes the rest, commas and all.
        if (token.code == ',' && depth == 0 && !(macro.variadic && arguments.size() >= named)) {
            commas.push_back(std::move(token));
            arguments.push_back(TakeRoom(kArgumentRoom));
            continue;
        }
        arguments.back().push_back(std::move(token));
        if (++taken > kMaxPendingTokens) {
            close.code = 0;
            return false;
        }
    }
    if (named == 0) {
        return arguments.size() == 1 && arguments[0].empty();
    }
    // «f(a)» of «f(a, ...)» passes no variadic arguments.
    if (macro.variadic && arguments.size() + 1 == named) {
        arguments.emplace_back();
    }
    return arguments.size() == named;
}

void MacroExpander::GiveBack(Stream& stream, PpToken open, Arguments& arguments,
                             std::vector<PpToken>& commas, PpToken& close) {
    std::vector<PpToken> tokens;
    tokens.push_back(std::move(open));
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::move(arguments[i].begin(), arguments[i].end(), std::back_inserter(tokens));
        if (i < commas.size()) {
            tokens.push_back(std::move(commas[i]));
        }
    }
    if (close.code != 0) {
        tokens.push_back(std::move(close));
    }
    stream.tokens.insert(stream.tokens.end(), std::make_move_iterator(tokens.rbegin()),
                         std::make_move_iterator(tokens.rend()));
}

// An argument without a macro to expand, as most are, is itself.
std::optional<std::vector<PpToken>> MacroExpander::Expanded(const std::vector<PpToken>& tokens) {
    const bool plain = std::none_of(tokens.begin(), tokens.end(), [&](const PpToken& token) {
        return token.code == kWordToken && !token.painted &&
               supply_.ExpandableMacro(token.text) != nullptr;
    });
    // Past a depth of nested arguments, an argument is left to the rescan, which expands it
    // without recursion: the same tokens in all but the rarest cases, in bounded stack.
    if (plain || argumentDepth_ >= kMaxArgumentDepth) {
        return std::nullopt;
    }
    ++argumentDepth_;
    TokenStack queue = TakeRoom(tokens.size());
    queue.assign(tokens.rbegin(), tokens.rend());
    Stream stream{queue, false};
    std::vector<PpToken> out = TakeRoom(tokens.size());
    PpToken token;
    while (NextIn(stream, token)) {
        out.push_back(std::move(token));
    }
    --argumentDepth_;
    GiveRoom(queue);
    return out;
}

const std::vector<PpToken>& MacroExpander::BodyTokens(const MacroDefinition& macro) {
    if (!macro.tokens) {
        auto body = std::make_shared<MacroBodyTokens>();
        std::vector<PpToken>& tokens = body->tokens;
        tokens = supply_.Tokenize(macro.body, body->texts);
        for (PpToken& token : tokens) {
            if (token.code != kWordToken) {
                continue;
            }
            const auto parameter =
                std::find(macro.parameters.begin(), macro.parameters.end(), token.text);
            if (parameter != macro.parameters.end()) {
                token.parameter = static_cast<int>(parameter - macro.parameters.begin());
            }
        }
        macro.tokens = std::move(body);
    }
    return macro.tokens->tokens;
}

// The body with its parameters replaced. An argument that is only substituted keeps its own
// positions, so that a call in it is rewritten where the user wrote it; what «#» or «##» spell
// is the body's, and the user's bytes it spells are noted, since a rewrite would change it.
std::vector<PpToken> MacroExpander::Substitute(const MacroDefinition& macro, const PpToken& name,
                                               Arguments& arguments, HideSet hide) {
    const std::vector<PpToken>& body = BodyTokens(macro);
    const size_t size = body.size();
    const int invocation = name.invocation != 0 ? name.invocation : name.position;
    const std::string* invoked = name.invocation != 0 ? name.invoked : &macro.name;
    const auto makeBody = [&](PpToken& token) {
        token.position = invocation;
        token.line = name.line;
        token.invocation = invocation;
        token.invoked = invoked;
        token.body_of = &macro.name;
        token.parameter = -1;
    };
    const auto asBody = [&](PpToken token) {
        makeBody(token);
        return token;
    };
    const auto spelled = [&](const std::vector<PpToken>& tokens) {
        std::vector<PpToken> out;
        for (const PpToken& token : tokens) {
            if (token.body_of == nullptr && token.position > 0) {
                spelledPositions_.insert(token.position);
            }
            makeBody(out.emplace_back(token));
        }
        return out;
    };
    const auto substituted = [&](const std::vector<PpToken>& tokens, std::vector<PpToken>& to) {
        for (const PpToken& token : tokens) {
            to.push_back(token);
            if (to.back().invocation == 0) {
                to.back().invocation = invocation;
                to.back().invoked = invoked;
            }
        }
    };
    // Each argument's expansion, made at its parameter's first use that takes it expanded.
    struct Expansion {
        bool made = false;
        std::optional<std::vector<PpToken>> tokens;
    };
    std::vector<Expansion> expanded(arguments.size());
    // The body and an argument for each time its parameter stands in it («((a) < (b) ? (a) :
    // (b))» takes each twice), as they come before any of them is expanded.
    size_t expected = size;
    for (const PpToken& token : body) {
        if (token.parameter >= 0 && macro.function_like) {
            expected += arguments[static_cast<size_t>(token.parameter)].size();
        }
    }
    std::vector<PpToken> out = TakeRoom(std::min(expected, kMaxPendingTokens));
    const size_t variadic = macro.variadic ? macro.parameters.size() - 1 : size_t(-1);
    const bool noVariadic = macro.variadic && arguments[variadic].empty();
    std::vector<size_t> optCloses;  // the «)» of each «__VA_OPT__(» being read
    for (size_t i = 0; i < size && out.size() < kMaxPendingTokens; ++i) {
        const PpToken& token = body[i];
        const bool pastedAfter = i + 1 < size && body[i + 1].code == kHashHashToken;
        const bool parameterNext =
            i + 1 < size && body[i + 1].parameter >= 0 && macro.function_like;
        if (!optCloses.empty() && optCloses.back() == i) {
            optCloses.pop_back();
            continue;
        }
        if (macro.variadic && token.code == kWordToken && token.text == "__VA_OPT__" &&
            i + 1 < size && body[i + 1].code == '(') {
            const size_t close = MatchingClose(body, i + 1);
            if (noVariadic) {
                i = close;
            } else {
                optCloses.push_back(close);
                ++i;
            }
            continue;
        }
        if (token.code == kHashToken && parameterNext) {
            out.push_back(
                asBody(Stringized(spelled(arguments[static_cast<size_t>(body[++i].parameter)]))));
            continue;
        }
        if (token.code == kHashHashToken && i + 1 < size && !out.empty()) {
            const PpToken& next = body[++i];
            if (next.parameter < 0) {
                Paste(out, {asBody(next)});
                continue;
            }
            const auto parameter = static_cast<size_t>(next.parameter);
            // «, ## __VA_ARGS__»: the comma goes when no variadic argument comes, and is never
            // pasted to one, which is only substituted.
            if (parameter == variadic && out.back().code == ',') {
                if (arguments[parameter].empty()) {
                    out.pop_back();
                }
                substituted(arguments[parameter], out);
                continue;
            }
            Paste(out, spelled(arguments[parameter]));
            continue;
        }
        if (token.parameter >= 0 && macro.function_like) {
            const auto parameter = static_cast<size_t>(token.parameter);
            if (pastedAfter) {
                if (arguments[parameter].empty()) {
                    PpToken placemarker;
                    placemarker.code = kPlacemarker;
                    out.push_back(std::move(placemarker));
                }
                const std::vector<PpToken> raw = spelled(arguments[parameter]);
                out.insert(out.end(), raw.begin(), raw.end());
                continue;
            }
            Expansion& expansion = expanded[parameter];
            if (!expansion.made) {
                expansion.tokens = Expanded(arguments[parameter]);
                expansion.made = true;
            }
            substituted(expansion.tokens ? *expansion.tokens : arguments[parameter], out);
            continue;
        }
        makeBody(out.emplace_back(token));  // made where it stays: most tokens take this way
    }
    std::erase_if(out, [](const PpToken& token) { return token.code == kPlacemarker; });
    // The tokens of one expansion in an argument share their set, so the union made for one is
    // taken for those after it with the same set: nested macros made a new set for every token.
    HideSet unitedFrom = nullptr;  // none: the source's tokens, whose union is the macro's set
    HideSet united = hide;
    for (PpToken& token : out) {
        if (token.hide != unitedFrom) {
            unitedFrom = token.hide;
            united = hideSets_.Union(token.hide, hide);
        }
        token.hide = united;
    }
    for (Expansion& expansion : expanded) {
        if (expansion.tokens) {
            GiveRoom(*expansion.tokens);
        }
    }
    return out;
}

// The «)» that closes the «(» at open; the body's end when none does.
size_t MacroExpander::MatchingClose(const std::vector<PpToken>& body, size_t open) {
    int depth = 0;
    for (size_t i = open; i < body.size(); ++i) {
        depth += body[i].code == '(' ? 1 : body[i].code == ')' ? -1 : 0;
        if (depth == 0) {
            return i;
        }
    }
    return body.size();
}

PpToken MacroExpander::Stringized(const std::vector<PpToken>& argument) {
    std::string text = "\"";
    for (size_t i = 0; i < argument.size(); ++i) {
        if (i > 0 && argument[i].space_before) {
            text += ' ';
        }
        if (!IsLiteral(argument[i])) {
            text += argument[i].text;
            continue;
        }
        for (const char c : argument[i].text) {
            if (c == '"' || c == '\\') {
                text += '\\';
            }
            text += c;
        }
    }
    text += '"';
    // Past the bytes an invocation may make, as where the text is no literal: the empty one.
    std::vector<PpToken> tokens;
    if (MayMake(text.size())) {
        tokens = supply_.Tokenize(text, madeTexts_);
    }
    if (tokens.size() != 1) {
        tokens = supply_.Tokenize("\"\"", madeTexts_);
    }
    if (tokens.empty()) {
        return PpToken();
    }
    tokens.front().made = true;
    return std::move(tokens.front());
}

// Bytes of text that «#» and «##» make count against an invocation's allowance as its tokens do:
// a «#» of a «#» doubles the text, so thirty nested ones would make gigabytes.
bool MacroExpander::MayMake(size_t bytes) {
    if (bytes > kMaxBytesPerInvocation - std::min(bytesMade_, kMaxBytesPerInvocation)) {
        return false;
    }
    bytesMade_ += bytes;
    return true;
}

// The last token of out and the first of right become one token; where they make none, the
// compiler would stop, and both are kept as they are.
void MacroExpander::Paste(std::vector<PpToken>& out, std::vector<PpToken> right) {
    if (right.empty()) {
        return;
    }
    auto first = right.begin();
    if (out.back().code == kPlacemarker) {
        out.pop_back();
    } else {
        std::string pasted(out.back().text);
        pasted += right.front().text;
        std::vector<PpToken> made;
        if (MayMake(pasted.size())) {
            made = supply_.Tokenize(pasted, madeTexts_);
        }
        if (made.size() == 1) {
            out.back().code = made.front().code;
            out.back().text = made.front().text;
            out.back().made = true;
            out.back().painted = false;
            ++first;
        }
    }
    out.insert(out.end(), std::make_move_iterator(first), std::make_move_iterator(right.end()));
}

}  // namespace kestrova
