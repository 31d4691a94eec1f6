#include "cfront/c_parser.h"

#include <sstream>

#include "c_grammar.hpp"
#include "cfront/parse_data.h"
#include "core/format.h"
#include "core/trace.h"

namespace kestrova {

CParser::CParser(CProgram& program) : program_(program) { ParseData::Instance().ClearTypeNames(); }

CParser::~CParser() = default;

int CParser::Parse() { return lexer_ != nullptr ? cfront_yyparse(*this) : 1; }

bool CParser::IsTypeName(std::string_view name) const {
    if (tagFlag_ || !ParseData::Instance().IsTypeName(name)) {
        return false;
    }
    if (TraceEnabled()) {
        Trace(Format("in table: %s %d\n\n\n", std::string(name).c_str(), 1));
    }
    return true;
}

int CParser::NextToken(SourceSpan& location) {
    const int code = lexer_->NextToken();
    location.first_line = location.last_line = lexer_->Line();
    location.first_column = location.last_column = lexer_->TokenPosition();
    return code;
}

void CParser::SyntaxError() {
    message_ = Format("Error at line %d: %s\n", lexer_->Line(), lexer_->TokenText().c_str());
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
}

void CParser::RecordCall() {
    if (!currentFunction_) {
        return;
    }
    CCallSite call;
    call.callee = lastIdentifier_;
    call.position = lastIdentifierPosition_;
    currentFunction_->calls.push_back(std::move(call));
    lastCall_ = currentFunction_->calls.size() - 1;
}

void CParser::MarkTypeLine(const SourceSpan& where) {
    if (currentType_.line == 0) {
        currentType_.line = where.first_line;
    }
}

void CParser::SetTypeName(const std::string& name, const SourceSpan& where) {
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
}

void CParser::SetVolatile(const SourceSpan& where) {
    MarkTypeLine(where);
    currentType_.is_volatile = true;
}

void CParser::DeclaratorName() {
    if (lists_.empty()) {
        functionNamed_ = false;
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
    lists_.push_back({true, currentType_, collecting_, lastIdentifier_, lastIdentifierPosition_});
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
    }
    functionNamed_ = true;
    // Any specifier counts, so that «unsigned f(void)» keeps its return type rather than taking
    // its first parameter's; a definition without any («main()») still has none.
    if (currentType_.line != 0) {
        QueueCurrentType();
    }
    currentType_ = CTypeSpec();
    collecting_ = kind == ListKind::kParameters;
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
        lastIdentifier_ = std::move(list.lastIdentifier);
        lastIdentifierPosition_ = list.lastIdentifierPosition;
    }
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
    currentFunction_ = std::make_unique<CFuncDef>();
    lastCall_.reset();
    if (pendingTypes_.empty()) {
        SyntaxError();
        return;
    }
    CFuncDef& function = *currentFunction_;
    function.return_type = std::move(pendingTypes_.front());
    pendingTypes_.pop_front();
    function.start_line = function.return_type->line;
    function.name_position = functionPosition_;
    while (!pendingParameters_.empty()) {
        CParamDecl parameter = std::move(pendingParameters_.front());
        pendingParameters_.pop_front();
        if (!pendingTypes_.empty()) {
            parameter.type = std::move(pendingTypes_.front());
            pendingTypes_.pop_front();
        }
        function.parameters.push_back(std::move(parameter));
    }
    inFunction_ = true;
}

void CParser::EndFunction(const SourceSpan& body) {
    if (currentFunction_) {
        currentFunction_->name = functionName_;
        currentFunction_->end_line = body.last_line;
        currentFunction_->end_position = body.last_column;
        program_.functions.push_back(std::move(*currentFunction_));
    }
    currentFunction_.reset();
    lastCall_.reset();
    functionName_.clear();
    inFunction_ = false;
}

void CParser::EndExternalDeclaration() {
    if (TraceEnabled()) {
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
}

}  // namespace kestrova
