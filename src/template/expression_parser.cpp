// The expression grammar, loosest level first. Each level parses its first operand
// with the level below; a two-operand node takes the expression built so far as its child and the
// new right operand as that child's next. Every function also gives the height of what it built,
// which is bounded so that evaluating, dumping and releasing the tree cannot exhaust the stack.
#include "template/template_processor.h"

namespace kestrova {

namespace {

// Gives false and leaves kind unset for a token that is no comparison, so the caller may read kind
// only after true.
bool ComparisonKind(TokenKind token, NodeKind& kind) {
    switch (token) {
        case TokenKind::Equal: kind = NodeKind::Equal; return true;
        case TokenKind::NotEqual: kind = NodeKind::NotEqual; return true;
        case TokenKind::Greater: kind = NodeKind::Greater; return true;
        case TokenKind::GreaterEqual: kind = NodeKind::GreaterEqual; return true;
        case TokenKind::Less: kind = NodeKind::Less; return true;
        case TokenKind::LessEqual: kind = NodeKind::LessEqual; return true;
        default: return false;
    }
}

}  // namespace

// Makes slot = kind(slot, right).
int TemplateProcessor::JoinOperands(NodeSlot& slot, NodeKind kind, NodeSlot right, int& height,
                                    int rightHeight) {
    NodeSlot joined = NewNode(kind);
    // The right operand is linked while slot still owns the left one; after the move into
    // joined->child, slot is null and slot->next could not be reached.
    slot->next = std::move(right);
    joined->child = std::move(slot);
    slot = std::move(joined);
    height = std::max(height, rightHeight) + 1;
    // Each operator of a long chain such as a + b + c + d adds a level on the left, so this also
    // limits chains written without a single parenthesis.
    if (height > kMaxExpressionHeight) {
        return ReportAtLine("expression more than %d levels deep; split it with create and assign",
                            kMaxExpressionHeight);
    }
    return 1;
}

// expression = or-level
int TemplateProcessor::ParseExpression(NodeSlot& slot, int& height) {
    return ParseOr(slot, height);
}

// or-level = and-level { "|" and-level }
int TemplateProcessor::ParseOr(NodeSlot& slot, int& height) {
    if (!ParseAnd(slot, height)) {
        return 0;
    }
    // Looping instead of recursing makes the operator group to the left and keeps parser stack use
    // independent of the chain's length.
    while (token_.kind == TokenKind::Or) {
        NextToken();
        NodeSlot right;
        int rightHeight = 0;
        if (!ParseAnd(right, rightHeight) ||
            !JoinOperands(slot, NodeKind::Or, std::move(right), height, rightHeight)) {
            return 0;
        }
    }
    return 1;
}

// and-level = not-level { "&" not-level }
int TemplateProcessor::ParseAnd(NodeSlot& slot, int& height) {
    if (!ParseNot(slot, height)) {
        return 0;
    }
    // And binds tighter than Or because it is built one level further down: a | b & c becomes
    // Or(a, And(b, c)).
    while (token_.kind == TokenKind::And) {
        NextToken();
        NodeSlot right;
        int rightHeight = 0;
        if (!ParseNot(right, rightHeight) ||
            !JoinOperands(slot, NodeKind::And, std::move(right), height, rightHeight)) {
            return 0;
        }
    }
    return 1;
}

// not-level = "!" factor | comparison
int TemplateProcessor::ParseNot(NodeSlot& slot, int& height) {
    if (token_.kind != TokenKind::Not) {
        return ParseComparison(slot, height);
    }
    slot = NewNode(NodeKind::Not);
    NextToken();
    // The operand is a factor, not a comparison, so !a = b stops before the "=" and leaves it to
    // the caller; negating a comparison takes !(a = b). A second "!" directly after the first is
    // rejected by ParseFactor.
    if (!ParseFactor(slot->child, height)) {
        return 0;
    }
    ++height;
    return 1;
}

// comparison = sum [ ( "=" | "!=" | ">" | ">=" | "<" | "<=" ) sum ]
int TemplateProcessor::ParseComparison(NodeSlot& slot, int& height) {
    if (!ParseSum(slot, height)) {
        return 0;
    }
    NodeKind kind;
    // Tested once, not in a loop: in a < b < c the second "<" stays the current token for the
    // caller.
    if (!ComparisonKind(token_.kind, kind)) {
        return 1;
    }
    NextToken();
    NodeSlot right;
    int rightHeight = 0;
    return ParseSum(right, rightHeight) &&
           JoinOperands(slot, kind, std::move(right), height, rightHeight);
}

// sum = product { ( "+" | "-" ) product }
int TemplateProcessor::ParseSum(NodeSlot& slot, int& height) {
    if (!ParseProduct(slot, height)) {
        return 0;
    }
    while (token_.kind == TokenKind::Plus || token_.kind == TokenKind::Minus) {
        // The kind is taken before NextToken replaces token_. Grouping to the left matters here: 7
        // - 2 - 1 becomes (7 - 2) - 1 = 4, not 7 - (2 - 1) = 6.
        const NodeKind kind = token_.kind == TokenKind::Plus ? NodeKind::Plus : NodeKind::Minus;
        NextToken();
        NodeSlot right;
        int rightHeight = 0;
        if (!ParseProduct(right, rightHeight) ||
            !JoinOperands(slot, kind, std::move(right), height, rightHeight)) {
            return 0;
        }
    }
    return 1;
}

// product = factor { ( "*" | "/" ) factor }
int TemplateProcessor::ParseProduct(NodeSlot& slot, int& height) {
    if (!ParseFactor(slot, height)) {
        return 0;
    }
    while (token_.kind == TokenKind::Times || token_.kind == TokenKind::Divide) {
        // Order counts for the result as division drops the remainder: 7 / 2 * 2 runs as (7 / 2) *
        // 2 = 6.
        const NodeKind kind = token_.kind == TokenKind::Times ? NodeKind::Times : NodeKind::Divide;
        NextToken();
        NodeSlot right;
        int rightHeight = 0;
        if (!ParseFactor(right, rightHeight) ||
            !JoinOperands(slot, kind, std::move(right), height, rightHeight)) {
            return 0;
        }
    }
    return 1;
}

// factor = name | number | "(" expression ")" | "\" call
int TemplateProcessor::ParseFactor(NodeSlot& slot, int& height) {
    switch (token_.kind) {
        case TokenKind::Name:
        case TokenKind::Number:
            slot = NewNode(token_.kind == TokenKind::Name ? NodeKind::Name : NodeKind::Number);
            slot->text = token_.text;
            if (slot->kind == NodeKind::Number) {
                // Converted once here, so that evaluation only returns the stored number.
                slot->number = LeadingNumber(slot->text);
            }
            height = 1;
            NextToken();
            return 1;
        case TokenKind::LeftParen: {
            // Parentheses make no node, so ((a)) still has height 1 and the height limit cannot
            // catch deep nesting. The recursion is therefore counted separately, with level in
            // scope until the inner expression is done.
            NestingLevel level(nesting_);
            if (!EnterNesting()) {
                return 0;
            }
            NextToken();
            // At the end of the template the "(" stays the current token; reading it again would
            // never end.
            if (!tokenRead_ || !ParseExpression(slot, height)) {
                // If a token was read, the failure came from the inner expression and is passed on
                // without a second message.
                return tokenRead_ ? 0 : ReportAtLine("missing \")\"");
            }
            if (token_.kind != TokenKind::RightParen) {
                return ReportAtLine("missing \")\"");
            }
            // The slot keeps the inner expression as it is, since the tree's shape already records
            // the grouping.
            NextToken();
            return 1;
        }
        case TokenKind::Backslash: {
            // Arguments may hold further calls, which recurse through ParseExpression just as
            // parentheses do.
            NestingLevel level(nesting_);
            if (!EnterNesting()) {
                return 0;
            }
            NextToken();
            return ParseCall(slot, height);
        }
        default:
            // A minus in front of an operand also ends here, as the grammar has no unary minus; a
            // negative value is written as 0 - 5.
            return ReportAtLine("Factor not valid");
    }
}

// call = name "(" expression { "," expression } ")"
int TemplateProcessor::ParseCall(NodeSlot& slot, int& height) {
    if (token_.kind != TokenKind::Name) {
        return ReportAtLine("missing function name");
    }
    slot = NewNode(NodeKind::Call);
    // The name is not checked here; an unknown function or too few arguments is reported only when
    // the call is evaluated.
    slot->text = token_.text;
    NextToken();
    if (token_.kind != TokenKind::LeftParen) {
        return ReportAtLine("missing \"(\" after function name");
    }
    NextToken();
    NodeSlot* argument = &slot->child;
    int argumentHeight = 0;
    // At least one argument is required: with an empty list the ")" reaches ParseFactor, which
    // rejects it.
    if (!ParseExpression(*argument, argumentHeight)) {
        return 0;
    }
    height = argumentHeight + 1;
    while (token_.kind != TokenKind::RightParen) {
        if (token_.kind != TokenKind::Comma) {
            return ReportAtLine("missing \")\" or \",\" in function");
        }
        NextToken();
        // Taken only after the argument is complete, because JoinOperands may have put a new root
        // in its slot. For \random(a + b, c) the next of the Plus node receives c, while the next
        // of a already holds b.
        argument = &(*argument)->next;
        if (!ParseExpression(*argument, argumentHeight)) {
            return 0;
        }
        // A call stands one level above its tallest argument: \random(1, a + b) goes from 2 to 3.
        height = std::max(height, argumentHeight + 1);
    }
    // The call node is built without JoinOperands, so its height needs its own test.
    if (height > kMaxExpressionHeight) {
        return ReportAtLine("expression more than %d levels deep; split it with create and assign",
                            kMaxExpressionHeight);
    }
    NextToken();
    return 1;
}

}  // namespace kestrova
