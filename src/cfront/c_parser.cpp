#include "cfront/c_parser.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <sstream>

#include "c_grammar.hpp"
#include "cfront/parse_data.h"
#include "cfront/parse_error.h"
#include "core/format.h"
#include "core/message_log.h"
#include "core/paths.h"
#include "core/read_file.h"
#include "core/trace.h"

namespace kestrova {

CParser::CParser(CProgram& program, std::optional<std::string> includeFolder, Dialect dialect)
    : program_(program), includeFolder_(std::move(includeFolder)), headers_(ownHeaders_),
      trace_(TraceEnabled()), dialect_(dialect) {
    ParseData::Instance().ClearTypeNames();
    if (dialect == Dialect::kExtended) {
        ParseData::Instance().AddStandardTypeNames();
    }
}

CParser::CParser(CProgram& program, std::string headerFolder, HeaderSet& headers)
    : program_(program), includeFolder_(std::move(headerFolder)), headers_(headers),
      trace_(TraceEnabled()) {}

CParser::~CParser() = default;

int CParser::Parse() {
    if (lexer_ == nullptr) {
        return 1;
    }
    const int result = cfront_yyparse(*this);
    program_.spelled_positions = lexer_->SpelledPositions();
    return result;
}

bool CParser::IsTypeName(std::string_view name) const {
    return KindOfWord(name) == WordKind::kTypeName;
}

// A macro is expanded wherever it stands, also after «struct».
TypeNameQuery::WordKind CParser::KindOfWord(std::string_view name) const {
    const unsigned char flags = ParseData::Instance().FlagsOf(name);
    if ((flags & ParseData::kExpandedMacroFlag) != 0 && expandMacros_) {
        return WordKind::kMacro;
    }
    if (tagFlag_) {
        return WordKind::kIdentifier;
    }
    if ((flags & ParseData::kDroppedFlag) != 0) {
        return WordKind::kDropped;
    }
    if ((flags & ParseData::kStringMacroFlag) != 0) {
        return WordKind::kStringLiteral;
    }
    if ((flags & ParseData::kIdentityMacroFlag) != 0) {
        return WordKind::kIdentityMacro;
    }
    if ((flags & ParseData::kTypeNameFlags) == 0) {
        return WordKind::kIdentifier;
    }
    if (trace_) {
        Trace(Format("in table: %s %d\n\n\n", std::string(name).c_str(), 1));
    }
    return WordKind::kTypeName;
}

namespace {

enum class MacroKind { kOther, kType, kNothing, kString };

// A function's names used are sorted and made unique whenever they reach twice their number after
// the last time, and this many at the least.
constexpr size_t kUsesCompacted = 64;

void SortUnique(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
}

// Sorted by name, each name once with its last declaration, as a map assigned in order keeps it.
void KeepLastOfEachName(std::vector<std::pair<std::string, CTypeSpec>>& locals) {
    std::stable_sort(locals.begin(), locals.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t kept = 0;
    for (size_t i = 0; i < locals.size(); ++i) {
        if (i + 1 < locals.size() && locals[i + 1].first == locals[i].first) {
            continue;  // a later declaration of the name follows
        }
        if (kept != i) {
            locals[kept] = std::move(locals[i]);
        }
        ++kept;
    }
    locals.erase(locals.begin() + static_cast<std::ptrdiff_t>(kept), locals.end());
    locals.shrink_to_fit();
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// A body of string literals and of macros that stand for them, as «"%" PRIu32» is: the macro
// joins the literals around it where it is used.
bool IsStringBody(std::string_view body) {
    bool any = false;
    size_t i = 0;
    while (i < body.size()) {
        if (IsBlank(body[i])) {
            ++i;
            continue;
        }
        size_t word = i;
        while (word < body.size() &&
               (std::isalnum(static_cast<unsigned char>(body[word])) || body[word] == '_')) {
            ++word;
        }
        const std::string_view name = body.substr(i, word - i);
        if (word < body.size() && body[word] == '"' &&
            (name == "L" || name == "u" || name == "U" || name == "u8")) {
            i = word;
        } else if (!name.empty() &&
                   (ParseData::Instance().FlagsOf(name) & ParseData::kStringMacroFlag) != 0) {
            i = word;
            any = true;
            continue;
        }
        if (i >= body.size() || body[i] != '"') {
            return false;
        }
        for (++i; i < body.size() && body[i] != '"'; ++i) {
            i += body[i] == '\\' ? 1 : 0;
        }
        if (i >= body.size()) {
            return false;
        }
        ++i;
        any = true;
    }
    return any;
}

// What an object-like macro stands for: a type when its body is specifiers and qualifiers with at
// least one base type among them; nothing worth a token when it is qualifiers, storage classes,
// attributes or empty. Anything else (a constant, an expression) is left to the code.
MacroKind KindOfMacro(std::string_view body) {
    if (IsStringBody(body)) {
        return MacroKind::kString;
    }
    static const std::set<std::string, std::less<>> kBaseTypes = {
        "char", "short", "int", "long", "float", "double", "void", "signed", "unsigned", "time_t",
        "struct", "union", "enum", "__signed", "__signed__"};
    static const std::set<std::string, std::less<>> kQualifiers = {
        "const", "volatile", "static", "extern", "register", "auto", "inline", "__inline",
        "__inline__", "restrict", "__restrict", "__restrict__", "__extension__", "_Noreturn",
        "__const", "__volatile", "__volatile__"};
    bool hasBase = false;
    bool afterTagKeyword = false;
    size_t i = 0;
    while (i < body.size()) {
        const char c = body[i];
        if (c == ' ' || c == '\t' || c == '\v' || c == '\f' || (c == '*' && hasBase)) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < body.size() && (std::isalnum(static_cast<unsigned char>(body[i])) || body[i] == '_' || body[i] == '$')) {
            ++i;
        }
        const std::string_view word = body.substr(start, i - start);
        if (word.empty() || std::isdigit(static_cast<unsigned char>(word[0]))) {
            return MacroKind::kOther;
        }
        if (word == "__attribute__" || word == "__attribute" || word == "__declspec") {
            return hasBase ? MacroKind::kOther : MacroKind::kNothing;
        }
        if (afterTagKeyword) {
            afterTagKeyword = false;
        } else if (kBaseTypes.count(word) != 0 || ParseData::Instance().IsTypeName(word)) {
            hasBase = true;
            afterTagKeyword = word == "struct" || word == "union" || word == "enum";
        } else if (kQualifiers.count(word) == 0 && !ParseData::Instance().IsDroppedWord(word)) {
            return MacroKind::kOther;
        }
    }
    return hasBase ? MacroKind::kType : MacroKind::kNothing;
}

}  // namespace

// The latest definition of a macro is the one that counts.
void CParser::ObjectMacro(std::string_view name, std::string_view body) const {
    macros_->DefineObject(name, body);
    const auto [earlier, first] = program_.object_macros.try_emplace(std::string(name), body);
    if (!first && earlier->second != body) {
        program_.ambiguous_macros.insert(earlier->first);
        earlier->second = std::string(body);
    }
    const MacroKind kind = KindOfMacro(body);
    ParseData::Instance().ForgetMacro(name);
    switch (kind) {
    case MacroKind::kType:
        ParseData::Instance().AddMacroTypeName(name);
        break;
    case MacroKind::kNothing:
        ParseData::Instance().AddDroppedWord(name);
        break;
    case MacroKind::kString:
        ParseData::Instance().AddStringMacro(name);
        break;
    case MacroKind::kOther:
        ParseData::Instance().AddExpandedMacro(name);
        break;
    }
}

void CParser::MacroUndefined(std::string_view name) const {
    macros_->Undefine(name);
    if (program_.object_macros.count(std::string(name)) != 0) {
        program_.ambiguous_macros.insert(std::string(name));
    }
    ParseData::Instance().ForgetMacro(name);
}

// Prototypes were wrapped for compilers without them by a macro defined twice, as the identity
// and as «()», one definition in each branch of a conditional; where both branches are read, the
// identity, once seen, stays until «#undef». Other than that, the macro is expanded as any.
void CParser::FunctionMacro(std::string_view name, const MacroDefinition* definition,
                            bool identity) const {
    ParseData& data = ParseData::Instance();
    if (!identity && (data.FlagsOf(name) & ParseData::kIdentityMacroFlag) != 0) {
        return;
    }
    data.ForgetMacro(name);
    if (definition != nullptr) {
        macros_->Define(*definition);
        data.AddExpandedMacro(name);
    } else {
        macros_->DefineFunction(name);
    }
    if (identity) {
        data.AddIdentityMacro(name);
    }
}

std::shared_ptr<const MacroDefinition> CParser::MacroToExpand(std::string_view name) const {
    const unsigned char flags = ParseData::Instance().FlagsOf(name);
    if (!expandMacros_ || (flags & ParseData::kExpandedMacroFlag) == 0) {
        return nullptr;
    }
    return macros_->Find(name);
}

void CParser::ConditionNotEvaluated(int line, std::string_view directive) const {
    Log.Write("NOTE:  line %d: the condition of #%.*s cannot be evaluated here (a function-like "
              "macro, __has_include, or no integer expression); every branch is read\n",
              line, static_cast<int>(std::min<size_t>(directive.size(), 200)), directive.data());
}

// Only a file of the source's folder or below it, named without "..".
std::optional<std::string> CParser::InPlaceText(std::string_view name) const {
    if (!includeFolder_ || name.empty() || name.front() == '/' ||
        name.find('\0') != std::string_view::npos || name == ".." || name.starts_with("../") ||
        name.find("/../") != std::string_view::npos || name.ends_with("/..")) {
        return std::nullopt;
    }
    std::string bytes;
    if (!ReadWholeFile(*includeFolder_ + std::string(name), bytes)) {
        return std::nullopt;
    }
    return bytes;
}

// A header adds its typedefs, tags and type macros to the table before the includer goes on; it
// fills a program of its own, so that none of its positions reach the includer's. A header that
// cannot be read or parsed is only logged: the source may still parse without it.
void CParser::QuotedInclude(std::string_view name) const {
    if (!includeFolder_) {
        return;
    }
    std::string path;
    const IncludedFiles::Verdict verdict = headers_.Enter(name, *includeFolder_, path);
    if (verdict == IncludedFiles::Verdict::kAlreadyRead) {
        return;
    }
    std::string bytes;
    if (verdict != IncludedFiles::Verdict::kRead || !ReadWholeFile(path, bytes)) {
        const std::string why = IncludedFiles::Why(verdict, name, path);
        if (verdict == IncludedFiles::Verdict::kRead) {
            headers_.Leave();
        }
        if (!why.empty()) {
            Log.WriteText(why);
        } else {
            Log.Write("%s: header not found beside the C file; the types it defines are unknown\n",
                      path.c_str());
        }
        return;
    }
    CProgram declarations;
    CParser parser(declarations, DirectoryPart(path), headers_);
    parser.ShareMacros(*macros_);
    parser.SetMacroExpansion(expandMacros_);
    CLexer lexer(parser);
    parser.Link(lexer);
    int result = 1;
    try {
        result = lexer.SetInput(bytes) ? parser.Parse() : 1;
    } catch (const std::bad_alloc&) {
    }
    headers_.Leave();
    // What the header defines is the includer's too, the latest definition winning.
    for (auto& [typedefName, type] : declarations.typedefs) {
        program_.typedefs[typedefName] = std::move(type);
    }
    for (auto& [macro, body] : declarations.object_macros) {
        const auto [earlier, first] = program_.object_macros.try_emplace(macro, body);
        if (!first && earlier->second != body) {
            program_.ambiguous_macros.insert(macro);
            earlier->second = std::move(body);
        }
    }
    program_.ambiguous_macros.merge(declarations.ambiguous_macros);
    for (auto& [variable, type] : declarations.variables) {
        program_.variables[variable] = std::move(type);
    }
    const bool source = ExtensionOf(path) == "c";
    if (result != 0) {
        const std::string why = !parser.Message().empty() ? parser.Message() : lexer.Message();
        Log.Write(
            source ? "%s: included source not parsed, only what comes before the error is known: %s"
                   : "%s: header not parsed, only the types before the error are known: %s",
            path.c_str(), why.empty() ? "out of memory\n" : why.c_str());
        if (parser.ErrorPosition() > 0) {
            Log.WriteText(
                ParseErrorDetail(bytes, path, parser.ErrorPosition(), parser.ErrorToken(),
                                 parser.ErrorMacro()));
        }
        brokenHeaders_ += (brokenHeaders_.empty() ? "" : ", ") + path;
    }
    if (source) {
        AdoptIncludedFunctions(declarations, path);
    }
}

// The functions of an included «.c» file are the program's too, as the compiler sees them; they
// keep their own file's lines and positions and note where this file brings them in.
void CParser::AdoptIncludedFunctions(CProgram& included, const std::string& path) const {
    const int line = lexer_->DirectiveLine();
    for (CFuncDef& function : included.functions) {
        if (!function.Included()) {
            function.file = path;
        }
        function.include_line = line;
        program_.functions.push_back(std::move(function));
    }
}

// The text between brackets, for the dimension of an array declarator that ends with them. A
// macro's expansion counts as the macro's name, as the file spells it («v[N]»).
void CParser::NoteDimensionToken(int code) {
    if (code == ']' && bracketDepth_ > 0 && --bracketDepth_ == 0) {
        lastDimension_ = std::move(dimension_);
        dimension_.clear();
        return;
    }
    if (bracketDepth_ > 0) {
        const bool fromBody = !lexer_->TokenMacro().empty();
        const int invocation = fromBody ? lexer_->TokenInvocation() : 0;
        if (invocation == 0 || invocation != lastDimensionInvocation_) {
            if (!dimension_.empty()) {
                dimension_ += ' ';
            }
            dimension_ +=
                invocation != 0 ? std::string_view(lexer_->TokenInvoked()) : lexer_->TokenText();
        }
        lastDimensionInvocation_ = invocation;
    }
    if (code == '[' && bracketDepth_++ == 0) {
        dimension_.clear();
    }
}

void CParser::SyntaxError() {
    message_ = Format("Error at line %d: %s\n", lexer_->Line(),
                      std::string(lexer_->TokenText()).c_str());
    errorPosition_ = lexer_->TokenPosition();
    errorToken_ = lexer_->TokenText();
    // A token of a macro's body stands at the outermost invocation, which the message names.
    errorMacro_ = lexer_->TokenMacro().empty() ? std::string() : lexer_->TokenInvoked();
    Trace(message_ + "\n");
}

void CParser::NestingTooDeep() {
    message_ = Format(
        "Error at line %d: the program is nested too deeply (more than %d parser stack entries)\n",
        lexer_->Line(), kMaxStackDepth);
    Trace(message_ + "\n");
}

void* CParser::AllocateStack(size_t bytes) {
    stackBlocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(bytes));
    return stackBlocks_.back().get();
}

void CParser::FreeStack(void* block) {
    std::erase_if(stackBlocks_, [block](const auto& owned) { return owned.get() == block; });
}

void CParser::IdentifierAccepted() {
    lastIdentifier_ = lexer_->TokenText();
    lastIdentifierPosition_ = lexer_->TokenPosition();
    const std::string& macro = lexer_->TokenMacro();
    if (!macro.empty() || !lastIdentifierMacro_.empty()) {  // nearly every name is the file's
        lastIdentifierMacro_ = macro;
    }
}

void CParser::BeginMembers() {
    enclosingTypes_.emplace_back(std::move(currentType_), std::move(typedefFunction_));
    currentType_ = CTypeSpec();
    typedefFunction_.reset();
}

void CParser::EndMembers() {
    if (enclosingTypes_.empty()) {
        return;
    }
    currentType_ = std::move(enclosingTypes_.back().first);
    typedefFunction_ = std::move(enclosingTypes_.back().second);
    enclosingTypes_.pop_back();
}

void CParser::UseIdentifier() {
    if (currentFunction_) {
        std::vector<std::string>& uses = currentFunction_->uses;
        if (!uses.empty() && uses.back() == lastIdentifier_) {
            return;  // a name used again at once, as «b->x = b->y» does, is there already
        }
        uses.push_back(lastIdentifier_);
        // Kept a set as it grows, so that it holds each name once rather than each use.
        if (uses.size() >= std::max<size_t>(kUsesCompacted, 2 * usesCompacted_)) {
            SortUnique(uses);
            usesCompacted_ = uses.size();
        }
    }
}

void CParser::RecordCall() {
    if (!currentFunction_) {
        return;
    }
    CCallSite call;
    call.callee = lastIdentifier_;
    call.position = lastIdentifierPosition_;
    call.line = lexer_->Line();
    call.macro = lastIdentifierMacro_;
    currentFunction_->calls.push_back(std::move(call));
    lastCall_ = currentFunction_->calls.size() - 1;
}

void CParser::MarkTypeLine(const SourceSpan& where) {
    if (currentType_.line == 0) {
        currentType_.line = where.first_line;
    }
}

void CParser::SetTypeName(std::string_view name, const SourceSpan& where) {
    MarkTypeLine(where);
    currentType_.name = name;
}

void CParser::SetTypedefName(const SourceSpan& where) { SetTypeName(lexer_->TokenText(), where); }

void CParser::SetSigned(bool isSigned, const SourceSpan& where) {
    MarkTypeLine(where);
    currentType_.is_signed = isSigned;
}

void CParser::SetConst(const SourceSpan& where) {
    MarkTypeLine(where);
    currentType_.is_const = true;
    const bool afterAStar = lastStar_ > lastSeparator_ && lastStar_ < where.first_column;
    if (!afterAStar) {
        currentType_.const_target = true;
    }
}

void CParser::SetVolatile(const SourceSpan& where) {
    MarkTypeLine(where);
    currentType_.is_volatile = true;
}

void CParser::EndDeclaration() {
    typedefFlag_ = false;
    externFlag_ = false;
    if (oldStyleDeclarations_) {
        currentType_ = CTypeSpec();
    }
}

void CParser::DeclaratorName() {
    plainDeclarator_ = true;
    arrayDeclarator_ = false;
    parameterName_ = lastIdentifier_;
    if (lists_.empty()) {
        functionNamed_ = false;
        declaresFunction_ = false;
        declaratorName_ = lastIdentifier_;
    }
    if (declaratorDepth_ == 0 && typedefFlag_) {
        ParseData::Instance().AddTypeName(lastIdentifier_);
    }
}

// Only the first function declarator of a declarator outside any parameter list names the
// function and gives it its parameters; any other list is nested and leaves them alone.
void CParser::OpenList(ListKind kind) {
    if (kind != ListKind::kEmpty) {
        ++declaratorDepth_;
    }
    const bool nested = kind == ListKind::kAbstract || !lists_.empty() || functionNamed_;
    if (!nested) {
        OpenFunctionDeclarator(kind);
        return;
    }
    if (kind == ListKind::kEmpty) {
        return;
    }
    lists_.push_back({true, currentType_, collecting_, lastIdentifier_, lastIdentifierPosition_,
                      lastIdentifierMacro_, parameterName_});
    currentType_ = CTypeSpec();
    collecting_ = false;
}

void CParser::OpenFunctionDeclarator(ListKind kind) {
    if (kind != ListKind::kEmpty) {
        lists_.push_back({});
    }
    if (!inFunction_) {
        functionName_ = lastIdentifier_;
        functionPosition_ = lastIdentifierPosition_;
        functionMacro_ = lastIdentifierMacro_;
    }
    functionNamed_ = true;
    declaresFunction_ = plainDeclarator_;
    if (typedefFlag_) {
        typedefFunction_ = currentType_;
        typedefFunction_->function_declarator = true;
    }
    // Any specifier counts, so that «unsigned f(void)» keeps its return type rather than taking
    // its first parameter's; a definition without any («main()») still has none.
    hasReturnType_ = currentType_.line != 0;
    if (hasReturnType_) {
        QueueCurrentType();
    }
    currentType_ = CTypeSpec();
    collecting_ = kind != ListKind::kEmpty;
    oldStyleList_ = kind == ListKind::kIdentifiers;
    variadic_ = false;
}

void CParser::CloseList(ListKind) {
    --declaratorDepth_;
    if (lists_.empty()) {
        return;
    }
    OpenedList list = std::move(lists_.back());
    lists_.pop_back();
    collecting_ = list.nested && list.collecting;
    if (list.nested) {
        currentType_ = std::move(list.type);
        currentType_.function_declarator = true;
        lastIdentifier_ = std::move(list.lastIdentifier);
        lastIdentifierPosition_ = list.lastIdentifierPosition;
        lastIdentifierMacro_ = std::move(list.lastIdentifierMacro);
        parameterName_ = std::move(list.parameterName);
    }
}

// An array parameter is a pointer: «int a[]» and «int a[8]» are «int *a»; only the dimension
// next to the name decays.
void CParser::ArraySuffix() {
    if (plainDeclarator_) {
        ++currentType_.pointer_level;
        arrayDeclarator_ = true;
    }
    plainDeclarator_ = false;
    if (arrayDeclarator_) {
        currentType_.dimensions.push_back(lastDimension_);
    } else {
        currentType_.array_target = true;
    }
}

// Each declarator of a declaration has its own pointers. In the declarations of an old-style
// definition, the declarator gives a parameter its type.
void CParser::EndInitDeclarator() {
    if (oldStyleDeclarations_ && currentFunction_) {
        for (CParamDecl& parameter : currentFunction_->parameters) {
            if (!parameter.type && parameter.name == declaratorName_) {
                parameter.type = currentType_;
                break;
            }
        }
    }
    if (typedefFlag_ && !declaratorName_.empty()) {
        program_.typedefs[declaratorName_] = typedefFunction_.value_or(currentType_);
    } else if (!declaratorName_.empty() && !(functionNamed_ && declaresFunction_)) {
        if (currentFunction_ && !externFlag_) {
            currentFunction_->locals.emplace_back(declaratorName_, currentType_);
        } else if (!inFunction_) {
            program_.variables[declaratorName_] = currentType_;
        }
    }
    typedefFunction_.reset();
    currentType_.pointer_level = 0;
    currentType_.dimensions.clear();
    currentType_.function_declarator = false;
    currentType_.array_target = false;
}

void CParser::QueueCurrentType() { pendingTypes_.push_back(currentType_); }

void CParser::QueueParameterType() {
    const bool insideNestedList = !lists_.empty() && lists_.back().nested;
    if (!insideNestedList) {
        QueueCurrentType();
    }
    currentType_ = CTypeSpec();
}

void CParser::QueueParameter(bool named) {
    if (collecting_) {
        CParamDecl parameter;
        if (named) {
            parameter.name = lastIdentifier_;
        }
        pendingParameters_.push_back(std::move(parameter));
    }
}

// Only the function's own list counts, not that of a parameter that is a function pointer.
void CParser::Variadic() {
    if (collecting_ && !lists_.empty() && !lists_.back().nested) {
        variadic_ = true;
    }
}

void CParser::QueueDeclaredParameter() {
    if (collecting_) {
        CParamDecl parameter;
        parameter.name = parameterName_;
        pendingParameters_.push_back(std::move(parameter));
    }
}

void CParser::EndExpressionStatement(const SourceSpan& expression, const SourceSpan& semicolon) {
    if (currentFunction_ && lastCall_) {
        CCallSite& call = currentFunction_->calls[*lastCall_];
        if (call.position >= expression.first_column) {
            call.end_position = semicolon.first_column;
            call.statement_position = expression.first_column;
        }
    }
    lastCall_.reset();
}

void CParser::MarkSoleBody(const SourceSpan& body) {
    if (!currentFunction_) {
        return;
    }
    std::vector<CCallSite>& calls = currentFunction_->calls;
    for (auto call = calls.rbegin(); call != calls.rend(); ++call) {
        if (call->position < body.first_column) {
            return;
        }
        if (call->end_position == body.last_column) {
            call->sole_body = true;
            return;
        }
    }
}

void CParser::BeginFunction() {
    currentFunction_.emplace();
    usesCompacted_ = 0;
    lastCall_.reset();
    CFuncDef& function = *currentFunction_;
    // A definition without a type specifier («main() {}») still gets its message, but keeps its
    // name position and parameters, so that the rewriter renames it and rewrites its calls; the
    // first pending type is then its first parameter's.
    if (!hasReturnType_ || pendingTypes_.empty()) {
        SyntaxError();
    } else {
        function.return_type = std::move(pendingTypes_.front());
        pendingTypes_.pop_front();
        function.start_line = function.return_type->line;
    }
    function.name_position = functionPosition_;
    function.macro = functionMacro_;
    function.parameters.reserve(pendingParameters_.size());
    while (!pendingParameters_.empty()) {
        CParamDecl parameter = std::move(pendingParameters_.front());
        pendingParameters_.pop_front();
        if (!pendingTypes_.empty()) {
            parameter.type = std::move(pendingTypes_.front());
            pendingTypes_.pop_front();
        }
        function.parameters.push_back(std::move(parameter));
    }
    function.variadic = variadic_;
    inFunction_ = true;
    oldStyleDeclarations_ = oldStyleList_;
}

void CParser::EndFunction(const SourceSpan& body) {
    if (currentFunction_) {
        currentFunction_->name = functionName_;
        currentFunction_->end_line = body.last_line;
        currentFunction_->end_position = body.last_column;
        // A sorted vector holds a name in a third of a tree node's bytes.
        SortUnique(currentFunction_->uses);
        currentFunction_->uses.shrink_to_fit();
        KeepLastOfEachName(currentFunction_->locals);
        program_.functions.push_back(std::move(*currentFunction_));
    }
    currentFunction_.reset();
    lastCall_.reset();
    functionName_.clear();
    inFunction_ = false;
}

void CParser::EndExternalDeclaration() {
    if (trace_) {
        std::ostringstream dump;
        for (const CTypeSpec& type : pendingTypes_) {
            type.Print(dump);
            dump << " , ";
        }
        Trace(dump.str());
    }
    pendingTypes_.clear();
    pendingParameters_.clear();
    currentType_ = CTypeSpec();
    lists_.clear();
    functionNamed_ = false;
    hasReturnType_ = false;
    oldStyleList_ = false;
    variadic_ = false;
    oldStyleDeclarations_ = false;
}

}  // namespace kestrova
