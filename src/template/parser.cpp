// The directives parser: blocks, the nine directives and their end keywords. Every
// operation returns 1 or 0; a failure has been reported (only the first report of a run counts,
// so the user sees the innermost message).
#include <cstring>

#include "template/template_processor.h"

namespace kestrova {

// Nesting is bounded so that neither the parser nor the interpreter can run out of stack.
bool TemplateProcessor::EnterNesting() {
    if (nesting_ > kMaxNesting) {
        ReportAtLine("directives and parentheses nested more than %d deep; split the template",
                     kMaxNesting);
        return false;
    }
    return true;
}

// Appending: the first node goes into the block's slot, each later one into the next field of the
// previous one. Each gives the slot for the node after it.
NodeSlot* TemplateProcessor::AppendText(NodeSlot& slot) {
    slot = NewNode(NodeKind::Text);
    slot->text = token_.text;
    return &slot->next;
}

// A directive that failed before it built a node appends nothing.
NodeSlot* TemplateProcessor::AppendDirective(NodeSlot& slot) {
    ParseDirective(slot);
    return slot ? &slot->next : &slot;
}

// block = { text | open directive } ;  ended by  open endKeyword close  when endKeyword is given
int TemplateProcessor::ParseBlock(NodeSlot& slot, const char* endKeyword) {
    NodeSlot* tail = &slot;
    while (!endOfInput_ && !errorFlag_) {
        ScanText();
        if (token_.kind == TokenKind::Text) {
            tail = AppendText(*tail);
            continue;
        }
        NextToken();
        if (endKeyword != nullptr && token_.kind == TokenKind::Name && token_.text == endKeyword) {
            NextToken();
            if (token_.kind == TokenKind::Close) {
                return 1;
            }
            return ReportAtLine("missing \"}\"");
        }
        tail = AppendDirective(*tail);
    }
    if (endOfInput_ && endKeyword != nullptr) {
        return 0;  // the caller reports its missing end keyword
    }
    return errorFlag_ ? 0 : 1;
}

// if-block = { text | open directive } ;  ended by  endif | else | elsif
TemplateProcessor::IfBlockEnd TemplateProcessor::ParseIfBlock(NodeSlot& slot) {
    NodeSlot* tail = &slot;
    while (!endOfInput_ && !errorFlag_) {
        ScanText();
        if (token_.kind == TokenKind::Text) {
            tail = AppendText(*tail);
            continue;
        }
        NextToken();
        if (token_.kind == TokenKind::Name) {
            if (token_.text == "endif" || token_.text == "else") {
                const bool isEndif = token_.text == "endif";
                NextToken();
                if (token_.kind != TokenKind::Close) {
                    ReportAtLine("missing \"}\"");
                    return IfBlockEnd::Failed;
                }
                return isEndif ? IfBlockEnd::EndIf : IfBlockEnd::Else;
            }
            if (token_.text == "elsif") {
                return IfBlockEnd::Elsif;
            }
        }
        tail = AppendDirective(*tail);
    }
    return IfBlockEnd::Failed;
}

// directive = "if" ... | "forall" ... | "for" ... | "while" ... | "error" raw | "c" raw
//           | "assign" ... | "create" name | "delete" name | expression
int TemplateProcessor::ParseDirective(NodeSlot& slot) {
    if (token_.kind != TokenKind::Name) {
        return ParseValueOutput(slot);
    }
    const std::string& word = token_.text;
    if (word == "if" || word == "forall" || word == "for" || word == "while") {
        NestingLevel level(nesting_);  // directives with a block; a whole elsif chain is one
        if (!EnterNesting()) {
            return 0;
        }
        if (word == "if") return ParseIf(slot);
        if (word == "forall") return ParseForall(slot);
        if (word == "for") return ParseFor(slot);
        return ParseWhile(slot);
    }
    if (word == "error") return ParseRaw(slot, NodeKind::Error, "error");
    if (word == "c") return ParseRaw(slot, NodeKind::Comment, "c");
    if (word == "assign") return ParseAssign(slot);
    if (word == "create") return ParseNamed(slot, NodeKind::Create, "create");
    if (word == "delete") return ParseNamed(slot, NodeKind::Delete, "delete");
    return ParseValueOutput(slot);
}

// value output = expression close
int TemplateProcessor::ParseValueOutput(NodeSlot& slot) {
    int height = 0;
    if (!ParseExpression(slot, height)) {
        return 0;
    }
    if (token_.kind != TokenKind::Close) {
        return ReportAtLine("missing \"}\" after \"%s\"", slot->text.c_str());
    }
    return 1;
}

// if = "if" expression close if-block { "elsif" expression close if-block }
//      [ "else" close if-block ] "endif" close
// Each elsif arm is an If nested in the else-holder of the arm before. The arms are read in this
// loop, not by a call per arm, so that a chain is one level of nesting however long it is and
// needs no stack per arm.
int TemplateProcessor::ParseIf(NodeSlot& slot) {
    NodeSlot* arm = &slot;
    TemplateNode* elseHolder = nullptr;
    while (elseHolder == nullptr) {
        *arm = NewNode(NodeKind::If);
        TemplateNode& node = **arm;
        NextToken();
        int height = 0;
        if (!ParseExpression(node.child, height)) {
            return 0;
        }
        if (token_.kind != TokenKind::Close) {
            return ReportAtLine("missing \"}\" after if");
        }
        NodeSlot& thenHolder = node.child->next;
        thenHolder = NewNode(NodeKind::Holder);
        const IfBlockEnd end = ParseIfBlock(thenHolder->child);
        if (end == IfBlockEnd::Failed) {
            return ReportAtLine("missing \"{endif}\"");
        }
        if (end == IfBlockEnd::EndIf) {
            return 1;
        }
        thenHolder->next = NewNode(NodeKind::Holder);
        if (end == IfBlockEnd::Else) {
            elseHolder = thenHolder->next.get();
        } else {
            arm = &thenHolder->next->child;  // elsif: the next arm
        }
    }
    switch (ParseIfBlock(elseHolder->child)) {
        case IfBlockEnd::Failed:
            return ReportAtLine("missing \"{endif}\"");
        case IfBlockEnd::EndIf:
            return 1;
        case IfBlockEnd::Else:
            return ReportAtLine("too many \"else\"");
        case IfBlockEnd::Elsif:
            // Without this report the chain would end here silently and the rest would be read
            // as plain text.
            return ReportAtLine("\"elsif\" after \"else\"");
    }
    return 0;
}

// forall = "forall" name close block "endforall" close
int TemplateProcessor::ParseForall(NodeSlot& slot) {
    slot = NewNode(NodeKind::Forall);
    NextToken();
    if (token_.kind != TokenKind::Name) {
        return ReportAtLine("missing variable name after \"forall\"");
    }
    slot->child = NewNode(NodeKind::Holder);
    TemplateNode& variable = *slot->child;
    variable.text = token_.text;
    NextToken();
    if (token_.kind != TokenKind::Close) {
        return ReportAtLine("missing \"}\" after \"forall %s\"", variable.text.c_str());
    }
    if (!ParseBlock(variable.next, "endforall")) {
        return ReportAtLine("missing \"{endforall}\"");
    }
    return 1;
}

// for = "for" name "=" expression name expression close block "endfor" close
int TemplateProcessor::ParseFor(NodeSlot& slot) {
    slot = NewNode(NodeKind::For);
    NextToken();
    if (token_.kind != TokenKind::Name) {
        return ReportAtLine("missing variable name after \"for\"");
    }
    slot->child = NewNode(NodeKind::Holder);
    TemplateNode& h1 = *slot->child;
    h1.child = NewNode(NodeKind::Holder);
    h1.child->text = token_.text;
    NextToken();
    if (token_.kind != TokenKind::Equal) {
        return ReportAtLine("missing \"=\" name after \"for %s\"", h1.child->text.c_str());
    }
    NextToken();
    h1.next = NewNode(NodeKind::Holder);
    TemplateNode& h2 = *h1.next;
    int height = 0;
    if (!ParseExpression(h2.child, height)) {
        return 0;
    }
    if (token_.kind != TokenKind::Name) {  // templates write "to"; any name is taken
        return ReportAtLine("missing \"to\" after \"for\"");
    }
    NextToken();
    h2.next = NewNode(NodeKind::Holder);
    TemplateNode& h3 = *h2.next;
    if (!ParseExpression(h3.child, height)) {
        return 0;
    }
    if (token_.kind != TokenKind::Close) {
        return ReportAtLine("missing \"}\" after \"for\"");
    }
    h3.next = NewNode(NodeKind::Holder);
    if (!ParseBlock(h3.next->child, "endfor")) {
        return ReportAtLine("missing \"{endfor}\"");
    }
    return 1;
}

// while = "while" expression close block "endwhile" close
int TemplateProcessor::ParseWhile(NodeSlot& slot) {
    slot = NewNode(NodeKind::While);
    NextToken();
    slot->child = NewNode(NodeKind::Holder);
    TemplateNode& condition = *slot->child;
    int height = 0;
    if (!ParseExpression(condition.child, height)) {
        return 0;
    }
    if (token_.kind != TokenKind::Close) {
        return ReportAtLine("missing \"}\" after while");
    }
    condition.next = NewNode(NodeKind::Holder);
    if (!ParseBlock(condition.next->child, "endwhile")) {
        return ReportAtLine("missing \"{endwhile}\"");
    }
    return 1;
}

// error = "error" raw-text close ;  c = "c" raw-text close
int TemplateProcessor::ParseRaw(NodeSlot& slot, NodeKind kind, const char* keyword) {
    slot = NewNode(kind);
    if (!ScanRaw()) {
        return ReportAtLine("missing \"}\" after \"%s\"", keyword);
    }
    if (token_.kind == TokenKind::Text) {
        slot->child = NewNode(NodeKind::Text);
        slot->child->text = token_.text;
        NextToken();
    }
    if (token_.kind != TokenKind::Close) {
        return ReportAtLine("missing \"}\" after \"%s\"", keyword);
    }
    return 1;
}

// assign = "assign" name expression close
int TemplateProcessor::ParseAssign(NodeSlot& slot) {
    slot = NewNode(NodeKind::Assign);
    NextToken();
    if (token_.kind != TokenKind::Name) {
        return ReportAtLine("missing variable name after \"assign\"");
    }
    slot->text = token_.text;
    NextToken();
    int height = 0;
    if (!ParseExpression(slot->child, height)) {
        return 0;
    }
    if (token_.kind != TokenKind::Close) {
        return ReportAtLine("missing \"}\" after \"%s\"", "assign");
    }
    return 1;
}

// create = "create" name close ;  delete = "delete" name close
int TemplateProcessor::ParseNamed(NodeSlot& slot, NodeKind kind, const char* keyword) {
    slot = NewNode(kind);
    NextToken();
    if (token_.kind != TokenKind::Name) {
        return ReportAtLine("missing variable name after \"%s\"", keyword);
    }
    slot->text = token_.text;
    NextToken();
    if (token_.kind != TokenKind::Close) {
        return ReportAtLine("missing \"}\" after \"%s\"", keyword);
    }
    return 1;
}

}  // namespace kestrova
