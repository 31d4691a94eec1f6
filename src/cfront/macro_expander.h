// Macro expansion as C specifies it, on the tokens the lexer scans: object-like and function-like
// macros, their arguments expanded first, «#» and «##», «__VA_ARGS__» (with the «, ##» of the
// compilers that drops the comma before no arguments), and no macro expanded inside its own
// expansion (each token keeps the set of macros it may not expand again).
//
// Every token of an expansion stands at the position of the macro's invocation in the user's file
// and names the macro; the tokens of an argument that is only substituted keep their own
// positions, since they are the user's bytes. So a position always points into the user's file.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "cfront/hide_sets.h"
#include "cfront/macro_table.h"
#include "cfront/token_texts.h"

namespace kestrova {

struct PpToken {
    int code = 0;  // the grammar's code, or kWordToken for a word not yet classified
    // The source's bytes, or a text kept by the one that made the token (the lexer, the
    // expander, a macro's body), which keeps it as long as the token may be.
    std::string_view text;
    int position = 0;  // 1-based byte of the user's file
    int line = 1;
    bool space_before = false;  // for «#»
    bool painted = false;       // met inside its own macro's expansion: never expanded
    bool made = false;  // its text is one that «#» or «##» made, which the expander keeps
    // Where the outermost invocation that produced the token begins (0 outside any) and its
    // macro's name; the name of the macro from whose body the token comes, none for the user's
    // own bytes. The names belong to definitions the expander keeps.
    int invocation = 0;
    const std::string* invoked = nullptr;
    const std::string* body_of = nullptr;
    HideSet hide = nullptr;  // made by the expander that made the token, and kept by it
    int parameter = -1;  // in a macro's body: the parameter it names
};

// A macro's body as tokens, which view the texts kept with them.
struct MacroBodyTokens {
    TokenTexts texts;
    std::vector<PpToken> tokens;
};

// Token codes besides the grammar's, far above them.
constexpr int kWordToken = 1010;
constexpr int kHashToken = 1011;      // «#», only in a macro's body
constexpr int kHashHashToken = 1012;  // «##», only in a macro's body

// What the expander needs from the lexer.
class TokenSupply {
public:
    virtual ~TokenSupply() = default;
    // The source's next token, unexpanded; false at its end.
    virtual bool NextSourceToken(PpToken& token) = 0;
    // The macro a word names, when it is one to expand.
    virtual std::shared_ptr<const MacroDefinition> ExpandableMacro(std::string_view word) = 0;
    // The tokens of a text (a macro's body, or what «#» or «##» made), their texts kept in texts.
    virtual std::vector<PpToken> Tokenize(std::string_view text, TokenTexts& texts) = 0;
};

class MacroExpander {
public:
    explicit MacroExpander(TokenSupply& supply) : supply_(supply) {}

    // The next token with every macro expanded; false at the end of the source.
    bool Next(PpToken& token);
    // A token handed out that is to come again next.
    void PushBack(PpToken token) { pending_.push_back(std::move(token)); }
    bool Idle() const { return pending_.empty(); }
    // Fewer tokens per invocation than kMaxTokensPerInvocation, for tests of the limit.
    void SetTokenAllowance(size_t tokens) { tokenAllowance_ = tokens; }
    // The positions of the user's bytes that «#» or «##» spelled, in an argument: rewriting
    // them would change what the operator makes.
    const std::set<int>& SpelledPositions() const { return spelledPositions_; }

    // Expansions in a row without a token to hand out, and tokens that one invocation in the
    // source may make, past which its macros are left unexpanded: a definition that doubles at
    // each level would otherwise make 2^n tokens. Real macros stay far below.
    static constexpr int kMaxExpansionsPerToken = 1000;
    static constexpr size_t kMaxTokensPerInvocation = size_t{1} << 20;
    static constexpr size_t kMaxBytesPerInvocation = size_t{1} << 24;  // made by «#» and «##»

private:
    // Tokens to be read before the source's, the next one last: a stream's front is taken and
    // given back far more often than anything else is done to it.
    using TokenStack = std::vector<PpToken>;
    struct Stream {
        TokenStack& tokens;
        bool from_source;
    };
    using Arguments = std::vector<std::vector<PpToken>>;

    bool Pull(Stream& stream, PpToken& token);
    bool NextIn(Stream& stream, PpToken& token);
    // After a function-like macro's name and its «(»: the arguments up to the «)», which is
    // left in close; false when the list does not end or does not fit the macro.
    bool CollectArguments(Stream& stream, const MacroDefinition& macro, Arguments& arguments,
                          std::vector<PpToken>& commas, PpToken& close);
    void GiveBack(Stream& stream, PpToken open, Arguments& arguments,
                  std::vector<PpToken>& commas, PpToken& close);
    // The argument with its macros expanded; none when it has none to expand.
    std::optional<std::vector<PpToken>> Expanded(const std::vector<PpToken>& tokens);
    std::vector<PpToken> Substitute(const MacroDefinition& macro, const PpToken& name,
                                    Arguments& arguments, HideSet hide);
    const std::vector<PpToken>& BodyTokens(const MacroDefinition& macro);
    static size_t MatchingClose(const std::vector<PpToken>& body, size_t open);
    PpToken Stringized(const std::vector<PpToken>& argument);
    void Paste(std::vector<PpToken>& out, std::vector<PpToken> right);
    // Room for tokens, from what an earlier expansion gave back: an invocation would otherwise
    // take a block of memory for each argument, its expansion and its argument's expansion.
    std::vector<PpToken> TakeRoom(size_t tokens);
    void GiveRoom(std::vector<PpToken>& tokens);
    void GiveRoom(Arguments& arguments);

    TokenSupply& supply_;
    TokenStack pending_;
    HideSets hideSets_;
    std::vector<std::vector<PpToken>> spareRoom_;
    // Of the tokens that «#» and «##» made, let go once none of them waits to be read: a «#» of a
    // long expansion makes a long text.
    TokenTexts madeTexts_;
    void LetGoOfMadeTexts();
    // Every definition expanded so far: the names that tokens point to stay while they do.
    std::unordered_set<std::shared_ptr<const MacroDefinition>> expanded_;
    bool invocationsTaken_ = true;  // no argument list has failed
    std::set<int> spelledPositions_;
    int argumentDepth_ = 0;
    static constexpr int kMaxArgumentDepth = 64;
    int expansionsInARow_ = 0;
    size_t tokensMade_ = 0;  // by the invocation in the source being expanded
    size_t bytesMade_ = 0;   // of texts, by «#» and «##» in it
    bool MayMake(size_t bytes);
    size_t tokenAllowance_ = kMaxTokensPerInvocation;
};

}  // namespace kestrova
