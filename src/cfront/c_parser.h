// The C parser's state and the actions the grammar (c_grammar.y) calls at its chosen points. It
// builds no syntax tree: it fills the program model with each function definition's return type,
// parameters, calls, lines and positions.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cfront/c_lexer.h"
#include "cfront/macro_table.h"
#include "cfront/c_model.h"
#include "cfront/included_files.h"

namespace kestrova {

// Where a token or a rule's text stands: lines, and byte positions in the columns.
struct SourceSpan {
    int first_line = 1;
    int first_column = 0;
    int last_line = 1;
    int last_column = 0;
};

// The headers of one parse: quoted includes are looked up beside the file that includes them.
using HeaderSet = IncludedFiles;

class CParser : public TypeNameQuery {
public:
    enum class Dialect { kExtended, kOriginal };
    // Empties the process-wide type-name table and, in the extended dialect, fills it with the
    // standard headers' names. Quoted includes are read from the folder when there is one (a path
    // ending in a separator, or empty for the current directory).
    explicit CParser(CProgram& program, std::optional<std::string> includeFolder = std::nullopt,
                     Dialect dialect = Dialect::kExtended);
    // The parser of a header that the includer's source includes: it adds to the same table.
    CParser(CProgram& program, std::string headerFolder, HeaderSet& headers);
    ~CParser() override;

    void Link(CLexer& lexer) { lexer_ = &lexer; }
    // 0 when the whole source was recognised.
    int Parse();
    const std::string& Message() const { return message_; }
    // Where the parse stopped: the token's 1-based byte in the source, 0 when it did not; and the
    // headers that did not parse before it.
    int ErrorPosition() const { return errorPosition_; }
    const std::string& ErrorToken() const { return errorToken_; }
    // The macro whose expansion holds that token; empty when the file spells it.
    const std::string& ErrorMacro() const { return errorMacro_; }
    const std::string& BrokenHeaders() const { return brokenHeaders_; }

    bool OriginalDialect() const override { return dialect_ == Dialect::kOriginal; }
    bool IsTypeName(std::string_view name) const override;
    WordKind KindOfWord(std::string_view name) const override;
    void ObjectMacro(std::string_view name, std::string_view body) const override;
    void MacroUndefined(std::string_view name) const override;
    void FunctionMacro(std::string_view name, const MacroDefinition* definition,
                       bool identity) const override;
    std::shared_ptr<const MacroDefinition> MacroToExpand(std::string_view name) const override;
    void QuotedInclude(std::string_view name) const override;
    void MacroDefinedAt(int position) const override { program_.macro_positions.push_back(position); }
    const MacroLookup* Macros() const override { return macros_; }
    void ConditionNotEvaluated(int line, std::string_view directive) const override;
    std::optional<std::string> InPlaceText(std::string_view name) const override;
    // A header's parser evaluates its conditionals against the includer's macros, and adds its
    // own to them.
    void ShareMacros(MacroTable& macros) { macros_ = &macros; }
    // Without expansion, a macro that stands for code is a name, as before macros were expanded.
    void SetMacroExpansion(bool on) { expandMacros_ = on; }

    // For the generated parser; in line, as it asks for every token.
    int NextToken(SourceSpan& location) {
        const int code = lexer_->NextToken();
        location.first_line = location.last_line = lexer_->Line();
        location.first_column = location.last_column = lexer_->TokenPosition();
        NoteDeclaratorToken(code, location.first_column);
        return code;
    }
    // Where the last "*" and the last token that ends a declaration's specifiers stand, so that a
    // const can tell whether it qualifies what a pointer points to or the pointer itself.
    void NoteDeclaratorToken(int code, int position) {
        if (code == '*') {
            lastStar_ = position;
        } else if (code == '(' || code == ')' || code == ',' || code == ';' || code == '{' ||
                   code == '}') {
            lastSeparator_ = position;
        }
        if (bracketDepth_ > 0 || code == '[') {  // nearly every token is neither
            NoteDimensionToken(code);
        }
    }
    void NoteDimensionToken(int code);
    void SyntaxError();
    void NestingTooDeep();
    void* AllocateStack(size_t bytes);
    void FreeStack(void* block);

    // Entries of the generated parser's stacks, of about 22 bytes each; an if else-if arm takes 6,
    // a parenthesised sum 3 and a block 1. The stacks grow on the heap up to this, which only
    // stops runaway input.
    static constexpr int kMaxStackDepth = 100000;

    enum class ListKind { kEmpty, kParameters, kIdentifiers, kAbstract };

    // The grammar's actions.
    void IdentifierAccepted();
    void BeginMembers();
    void EndMembers();
    void UseIdentifier();
    void RecordCall();
    void EndDeclaration();
    void RaiseDepth() { ++declaratorDepth_; }
    void LowerDepth() { --declaratorDepth_; }
    void SetTypedef() { typedefFlag_ = true; }
    void SetExtern() { externFlag_ = true; }
    void SetTypeName(std::string_view name, const SourceSpan& where);
    void SetTypedefName(const SourceSpan& where);
    void SetSigned(bool isSigned, const SourceSpan& where);
    void SetConst(const SourceSpan& where);
    void SetVolatile(const SourceSpan& where);
    void SetTag(bool on) { tagFlag_ = on; }
    void DeclaratorName();
    void ParenthesisedDeclarator() { plainDeclarator_ = false; }
    void ArraySuffix();
    void EndInitDeclarator();
    void StartBody() { oldStyleDeclarations_ = false; }
    void OpenList(ListKind kind);
    void CloseList(ListKind kind);
    void AddPointerLevel() { ++currentType_.pointer_level; }
    void QueueParameterType();
    void QueueParameter(bool named);
    void Variadic();
    // A parameter declaration's own: named after its declarator, not after the last identifier,
    // which may stand in an array dimension («int a[N]»).
    void QueueDeclaredParameter();
    void EndExpressionStatement(const SourceSpan& expression, const SourceSpan& semicolon);
    void MarkSoleBody(const SourceSpan& body);
    void BeginFunction();
    void EndFunction(const SourceSpan& body);
    void EndExternalDeclaration();

private:
    // A parameter list that is open. A nested one (the list of a parameter that is itself a
    // function declarator, or of an abstract declarator) keeps what its parameter had so far.
    struct OpenedList {
        bool nested = false;
        CTypeSpec type;
        bool collecting = false;
        std::string lastIdentifier;
        int lastIdentifierPosition = 0;
        std::string lastIdentifierMacro;
        std::string parameterName;
    };

    void MarkTypeLine(const SourceSpan& where);
    void AdoptIncludedFunctions(CProgram& included, const std::string& path) const;
    void OpenFunctionDeclarator(ListKind kind);
    void QueueCurrentType();

    CProgram& program_;
    std::unique_ptr<MacroTable> ownMacros_ = std::make_unique<MacroTable>();
    MacroTable* macros_ = ownMacros_.get();
    CLexer* lexer_ = nullptr;
    std::optional<std::string> includeFolder_;
    HeaderSet ownHeaders_;
    HeaderSet& headers_;
    CTypeSpec currentType_;
    int lastStar_ = -1;
    int lastSeparator_ = -1;
    int bracketDepth_ = 0;
    std::string dimension_;      // the tokens of the brackets being read
    std::string lastDimension_;  // those of the brackets closed last
    std::deque<CTypeSpec> pendingTypes_;
    std::deque<CParamDecl> pendingParameters_;
    std::string lastIdentifier_;
    int lastIdentifierPosition_ = 0;
    std::string lastIdentifierMacro_;    // the macro whose body it comes from
    int lastDimensionInvocation_ = 0;    // the invocation whose name the dimension has taken
    std::string functionName_;
    int functionPosition_ = 0;
    std::string functionMacro_;
    bool functionNamed_ = false;  // the declarator being parsed has had its function name
    bool declaresFunction_ = false;  // its name is followed by its list: not a pointer to one
    bool hasReturnType_ = false;  // its specifiers came before the function's name
    bool oldStyleList_ = false;   // its parameters are an identifier list
    bool variadic_ = false;       // its parameters end with «, ...»
    bool oldStyleDeclarations_ = false;  // between such a definition's declarator and its body
    std::string declaratorName_;  // of the declarator outside any parameter list
    std::string parameterName_;   // of the declarator of the parameter being read
    bool plainDeclarator_ = false;  // a name with no parenthesis or array suffix after it yet
    bool arrayDeclarator_ = false;  // the name's own suffix made it an array: its dimensions count
    // A typedef of a function type («typedef int (*op_t)(int)»): its list replaced currentType_.
    std::optional<CTypeSpec> typedefFunction_;
    // The declaration's type and typedef'd function type around each structure's member list.
    std::vector<std::pair<CTypeSpec, std::optional<CTypeSpec>>> enclosingTypes_;
    std::vector<OpenedList> lists_;
    bool typedefFlag_ = false;
    bool externFlag_ = false;  // a block's «extern int x;» names the file's x, not a local
    int declaratorDepth_ = 0;
    bool collecting_ = false;
    bool tagFlag_ = false;
    bool inFunction_ = false;
    std::optional<CFuncDef> currentFunction_;
    size_t usesCompacted_ = 0;  // its names used after their last sorting
    std::optional<size_t> lastCall_;
    std::string message_;
    int errorPosition_ = 0;
    std::string errorToken_;
    std::string errorMacro_;
    mutable std::string brokenHeaders_;
    std::vector<std::unique_ptr<std::byte[]>> stackBlocks_;
    const bool trace_;  // read once: the lexer asks of every word
    const Dialect dialect_ = Dialect::kExtended;
    bool expandMacros_ = true;
};

}  // namespace kestrova
