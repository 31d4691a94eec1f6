/* The grammar of the C dialect Kestrova reads: the yacc grammar of ANSI C (X3.159-1989) in its
   order and with its names, with time_t, const and volatile as type specifiers, adjacent string
   literals, ", ..." after an identifier list, a trailing comma in enumerator lists and an empty
   source accepted. From C99 and the compilers: declarations among statements and in for, designated
   initializers, compound literals, types among a macro call's arguments, asm (one opaque token
   from the lexer), stray semicolons at file scope, anonymous struct and union members, case
   ranges and statement expressions. Bracketed actions of the design are one-line
   calls into CParser; the small restructurings (else_part, expression_opt, function_body,
   body_start, enum_keyword, enumerator_block) only place them. The ten levels of binary
   operators are one rule with precedences (binary_expression), for speed. The dangling else is
   the one conflict: ELSE is shifted onto the nearest if.

   Five actions must run before the next token is scanned, which the generator's default
   reductions guarantee: identifier accepted, the type name's text, tag on, tag off after an
   anonymous body's brace, and declarator name. Tag off after a tag runs only once the token after
   it has been scanned, so that «struct S x;» always scans x as an identifier. */

%code requires {
#include <type_traits>

#include "cfront/c_parser.h"

// In C++ the generated parser moves its stacks to a larger block only for values and locations
// declared trivial; otherwise it stops at its first 200 entries.
static_assert(std::is_trivially_copyable_v<kestrova::SourceSpan>);
#define CFRONT_YYLTYPE_IS_TRIVIAL 1

// The rules carry no values, only spans: their actions call into CParser. An empty value is
// copied as nothing on every shift and reduction.
struct CfrontNoValue {};

// The generator's default span of a rule, with the most common case, a rule of one symbol (the
// chains of the expression grammar), as one copy.
#define YYLLOC_DEFAULT(Current, Rhs, N)                                       \
    do {                                                                      \
        if ((N) == 1) {                                                       \
            (Current) = YYRHSLOC(Rhs, 1);                                     \
        } else if (N) {                                                       \
            (Current).first_line = YYRHSLOC(Rhs, 1).first_line;               \
            (Current).first_column = YYRHSLOC(Rhs, 1).first_column;           \
            (Current).last_line = YYRHSLOC(Rhs, N).last_line;                 \
            (Current).last_column = YYRHSLOC(Rhs, N).last_column;             \
        } else {                                                              \
            (Current).first_line = (Current).last_line = YYRHSLOC(Rhs, 0).last_line;       \
            (Current).first_column = (Current).last_column = YYRHSLOC(Rhs, 0).last_column; \
        }                                                                     \
    } while (0)
}

%code {
#include <cstring>

#define YYMAXDEPTH kestrova::CParser::kMaxStackDepth
// The blocks belong to the parser, so that an exception thrown through the parse frees them and a
// failed allocation throws rather than passing for the depth limit.
#define YYMALLOC(bytes) parser.AllocateStack(bytes)
#define YYFREE(block) parser.FreeStack(block)

static int cfront_yylex(CFRONT_YYSTYPE*, kestrova::SourceSpan* location, kestrova::CParser& parser) {
    return parser.NextToken(*location);
}
// The generated parser reports reaching YYMAXDEPTH as memory exhausted; syntax errors are all
// that is reported otherwise.
static void cfront_yyerror(kestrova::SourceSpan*, kestrova::CParser& parser, const char* message) {
    if (std::strcmp(message, "memory exhausted") == 0) {
        parser.NestingTooDeep();
    } else {
        parser.SyntaxError();
    }
}
using ListKind = kestrova::CParser::ListKind;
}

%define api.pure full
%define api.prefix {cfront_yy}
%define api.value.type {CfrontNoValue}
%define api.location.type {kestrova::SourceSpan}
%locations
%parse-param {kestrova::CParser& parser}
%lex-param {kestrova::CParser& parser}
%expect 1

%token IDENTIFIER 257 CONSTANT 258 STRING_LITERAL 259 SIZEOF 260
%token PTR_OP 261 INC_OP 262 DEC_OP 263 LEFT_OP 264 RIGHT_OP 265 LE_OP 266 GE_OP 267 EQ_OP 268
%token NE_OP 269 AND_OP 270 OR_OP 271 MUL_ASSIGN 272 DIV_ASSIGN 273 MOD_ASSIGN 274
%token ADD_ASSIGN 275 SUB_ASSIGN 276 LEFT_ASSIGN 277 RIGHT_ASSIGN 278 AND_ASSIGN 279
%token XOR_ASSIGN 280 OR_ASSIGN 281 TYPE_NAME 282
%token TYPEDEF 283 EXTERN 284 STATIC 285 AUTO 286 REGISTER 287
%token CHAR 288 SHORT 289 INT 290 LONG 291 SIGNED 292 UNSIGNED 293 FLOAT 294 DOUBLE 295
%token CONST 296 VOLATILE 297 VOID 298 STRUCT 299 UNION 300 ENUM 301 ELLIPSIS 302
%token TIME_T 304
%token CASE 305 DEFAULT 306 IF 307 ELSE 308 SWITCH 309 WHILE 310 DO 311 FOR 312 GOTO 313
%token CONTINUE 314 BREAK 315 RETURN 316
%token ASM_TEXT 317

/* The binary operators, loosest first, for the arms of binary_expression. They may settle the
   conflicts among those arms only (tests/cfront/grammar_precedence_test.sh reads bison's report):
   elsewhere they could hide a conflict that %expect would otherwise count. */
%left OR_OP
%left AND_OP
%left '|'
%left '^'
%left '&'
%left EQ_OP NE_OP
%left '<' '>' LE_OP GE_OP
%left LEFT_OP RIGHT_OP
%left '+' '-'
%left '*' '/' '%'

%start source_file

%%

typedef_name
    : TYPE_NAME
    ;

identifier
    : IDENTIFIER                                { parser.IdentifierAccepted(); }
    ;

primary_expression
    : identifier                                { parser.UseIdentifier(); }
    | CONSTANT
    | string_list
    | '(' expression ')'
    | '(' compound_statement ')'
    ;

string_list
    : STRING_LITERAL
    | string_list STRING_LITERAL
    ;

postfix_expression
    : primary_expression
    | '(' type_name ')' '{' initializer_list '}'
    | '(' type_name ')' '{' initializer_list ',' '}'
    | postfix_expression '[' expression ']'
    | postfix_expression '(' record_call ')'
    | postfix_expression '(' record_call argument_expression_list ')'
    | postfix_expression '.' identifier
    | postfix_expression PTR_OP identifier
    | postfix_expression INC_OP
    | postfix_expression DEC_OP
    ;

record_call
    : %empty                                    { parser.RecordCall(); }
    ;

/* A type among the arguments is a macro's: va_arg(ap, int), offsetof(struct s, m). */
argument_expression_list
    : argument
    | argument_expression_list ',' argument
    ;

argument
    : assignment_expression
    | type_name
    ;

unary_expression
    : postfix_expression
    | INC_OP unary_expression
    | DEC_OP unary_expression
    | unary_operator cast_expression
    | SIZEOF unary_expression
    | SIZEOF '(' type_name ')'
    ;

unary_operator
    : '&' | '*' | '+' | '-' | '~' | '!'
    ;

cast_expression
    : unary_expression
    | '(' type_name ')' cast_expression
    ;

/* The ten levels of binary operators, multiplicative to logical or, as one rule whose precedences
   give the same trees: an operand is then not reduced once per level. Its first arms are the forms
   of cast_expression and unary_expression, written out so that an operand is not reduced through
   those two either: a change to those two rules is made here too. */
binary_expression
    : postfix_expression
    | INC_OP unary_expression
    | DEC_OP unary_expression
    | unary_operator cast_expression
    | SIZEOF unary_expression
    | SIZEOF '(' type_name ')'
    | '(' type_name ')' cast_expression
    | binary_expression '*' binary_expression
    | binary_expression '/' binary_expression
    | binary_expression '%' binary_expression
    | binary_expression '+' binary_expression
    | binary_expression '-' binary_expression
    | binary_expression LEFT_OP binary_expression
    | binary_expression RIGHT_OP binary_expression
    | binary_expression '<' binary_expression
    | binary_expression '>' binary_expression
    | binary_expression LE_OP binary_expression
    | binary_expression GE_OP binary_expression
    | binary_expression EQ_OP binary_expression
    | binary_expression NE_OP binary_expression
    | binary_expression '&' binary_expression
    | binary_expression '^' binary_expression
    | binary_expression '|' binary_expression
    | binary_expression AND_OP binary_expression
    | binary_expression OR_OP binary_expression
    ;

conditional_expression
    : binary_expression
    | binary_expression '?' expression ':' conditional_expression
    ;

assignment_expression
    : conditional_expression
    | unary_expression assignment_operator assignment_expression
    ;

assignment_operator
    : '=' | MUL_ASSIGN | DIV_ASSIGN | MOD_ASSIGN | ADD_ASSIGN | SUB_ASSIGN
    | LEFT_ASSIGN | RIGHT_ASSIGN | AND_ASSIGN | XOR_ASSIGN | OR_ASSIGN
    ;

expression
    : assignment_expression
    | expression ',' assignment_expression
    ;

constant_expression
    : conditional_expression
    ;

declaration
    : declaration_specifiers ';'                            { parser.EndDeclaration(); }
    | declaration_specifiers init_declarator_list ';'       { parser.EndDeclaration(); }
    ;

declaration_specifiers
    : storage_class_specifier
    | storage_class_specifier raise_depth declaration_specifiers    { parser.LowerDepth(); }
    | type_specifier
    | type_specifier raise_depth declaration_specifiers             { parser.LowerDepth(); }
    ;

raise_depth
    : %empty                                    { parser.RaiseDepth(); }
    ;

init_declarator_list
    : init_declarator
    | init_declarator_list ',' init_declarator
    ;

init_declarator
    : declarator                                { parser.EndInitDeclarator(); }
    | declarator '=' initializer                { parser.EndInitDeclarator(); }
    | declarator ASM_TEXT                       { parser.EndInitDeclarator(); }
    | declarator ASM_TEXT '=' initializer       { parser.EndInitDeclarator(); }
    ;

storage_class_specifier
    : TYPEDEF                                   { parser.SetTypedef(); }
    | EXTERN                                    { parser.SetExtern(); }
    | STATIC
    | AUTO
    | REGISTER
    ;

type_specifier
    : CHAR                                      { parser.SetTypeName("char", @1); }
    | SHORT                                     { parser.SetTypeName("short", @1); }
    | INT                                       { parser.SetTypeName("int", @1); }
    | LONG                                      { parser.SetTypeName("long", @1); }
    | TIME_T                                    { parser.SetTypeName("time_t", @1); }
    | SIGNED                                    { parser.SetSigned(true, @1); }
    | UNSIGNED                                  { parser.SetSigned(false, @1); }
    | FLOAT                                     { parser.SetTypeName("float", @1); }
    | DOUBLE                                    { parser.SetTypeName("double", @1); }
    | CONST                                     { parser.SetConst(@1); }
    | VOLATILE                                  { parser.SetVolatile(@1); }
    | VOID                                      { parser.SetTypeName("void", @1); }
    | struct_or_union_specifier                 { parser.SetTypeName("struct_union", @1); }
    | enum_specifier                            { parser.SetTypeName("enum", @1); }
    | typedef_name                              { parser.SetTypedefName(@1); }
    ;

struct_or_union_specifier
    : struct_or_union identifier tag_off '{' members_begin struct_declaration_list '}'
                                                { parser.EndMembers(); }
    | struct_or_union '{' tag_off members_begin struct_declaration_list '}'
                                                { parser.EndMembers(); }
    | struct_or_union identifier                { parser.SetTag(false); }
    ;

tag_off
    : %empty                                    { parser.SetTag(false); }
    ;

/* The members' declarators must not leave their pointers and dimensions on the declaration that
   the structure is the type of. */
members_begin
    : %empty                                    { parser.BeginMembers(); }
    ;

struct_or_union
    : STRUCT                                    { parser.SetTag(true); }
    | UNION                                     { parser.SetTag(true); }
    ;

struct_declaration_list
    : struct_declaration
    | struct_declaration_list struct_declaration
    ;

struct_declaration
    : specifier_qualifier_list struct_declarator_list ';'
    | specifier_qualifier_list ';'
    ;

struct_declarator_list
    : struct_declarator
    | struct_declarator_list ',' struct_declarator
    ;

struct_declarator
    : declarator
    | ':' constant_expression
    | declarator ':' constant_expression
    ;

enum_specifier
    : enum_keyword enumerator_block             { parser.SetTag(false); }
    | enum_keyword identifier tag_off enumerator_block
    | enum_keyword identifier                   { parser.SetTag(false); }
    ;

enumerator_block
    : '{' enumerator_list '}'
    | '{' enumerator_list ',' '}'
    ;

enum_keyword
    : ENUM                                      { parser.SetTag(true); }
    ;

enumerator_list
    : enumerator
    | enumerator_list ',' enumerator
    ;

enumerator
    : identifier
    | identifier '=' constant_expression
    ;

declarator
    : direct_declarator
    | pointer direct_declarator
    ;

direct_declarator
    : identifier                                { parser.DeclaratorName(); }
    | '(' declarator ')'                        { parser.ParenthesisedDeclarator(); }
    | direct_declarator '[' ']'                 { parser.ArraySuffix(); }
    | direct_declarator '[' constant_expression ']'     { parser.ArraySuffix(); }
    | direct_declarator '(' open_function_declarator ')'
    | direct_declarator '(' open_parameter_list parameter_type_list close_parameter_list ')'
    | direct_declarator '(' open_identifier_list identifier_list close_identifier_list ')'
    ;

open_function_declarator
    : %empty                                    { parser.OpenList(ListKind::kEmpty); }
    ;

open_parameter_list
    : %empty                                    { parser.OpenList(ListKind::kParameters); }
    ;

close_parameter_list
    : %empty                                    { parser.CloseList(ListKind::kParameters); }
    ;

open_identifier_list
    : %empty                                    { parser.OpenList(ListKind::kIdentifiers); }
    ;

close_identifier_list
    : %empty                                    { parser.CloseList(ListKind::kIdentifiers); }
    ;

pointer
    : '*'                                       { parser.AddPointerLevel(); }
    | '*' specifier_qualifier_list              { parser.AddPointerLevel(); }
    | '*' pointer                               { parser.AddPointerLevel(); }
    | '*' specifier_qualifier_list pointer      { parser.AddPointerLevel(); }
    ;

specifier_qualifier_list
    : type_specifier
    | specifier_qualifier_list type_specifier
    ;

identifier_list
    : identifier_items
    | identifier_items ',' ELLIPSIS
    ;

identifier_items
    : identifier                                { parser.QueueParameter(true); }
    | identifier_items ',' identifier           { parser.QueueParameter(true); }
    ;

parameter_type_list
    : parameter_list
    | parameter_list ',' ELLIPSIS              { parser.Variadic(); }
    ;

parameter_list
    : parameter_declaration
    | parameter_list ',' parameter_declaration
    ;

parameter_declaration
    : declaration_specifiers declarator
        { parser.QueueParameterType(); parser.QueueDeclaredParameter(); }
    | declaration_specifiers
        { parser.QueueParameterType(); parser.QueueParameter(false); }
    | declaration_specifiers abstract_declarator
        { parser.QueueParameterType(); parser.QueueParameter(false); }
    ;

type_name
    : specifier_qualifier_list
    | specifier_qualifier_list abstract_declarator
    ;

abstract_declarator
    : pointer
    | direct_abstract_declarator
    | pointer direct_abstract_declarator
    ;

/* The parameter lists of abstract declarators are opened and closed too, so that the parameters
   of «int (*)(int, int)» are not taken for those of the function being defined. */
direct_abstract_declarator
    : '(' abstract_declarator ')'
    | '[' ']'
    | '[' constant_expression ']'
    | direct_abstract_declarator '[' ']'
    | direct_abstract_declarator '[' constant_expression ']'
    | '(' ')'
    | '(' open_abstract_list parameter_type_list close_abstract_list ')'
    | direct_abstract_declarator '(' ')'
    | direct_abstract_declarator '(' open_abstract_list parameter_type_list close_abstract_list ')'
    ;

open_abstract_list
    : %empty                                    { parser.OpenList(ListKind::kAbstract); }
    ;

close_abstract_list
    : %empty                                    { parser.CloseList(ListKind::kAbstract); }
    ;

initializer
    : assignment_expression
    | '{' initializer_list '}'
    | '{' initializer_list ',' '}'
    ;

initializer_list
    : initializer
    | designation initializer
    | initializer_list ',' initializer
    | initializer_list ',' designation initializer
    ;

designation
    : designator_list '='
    ;

designator_list
    : designator
    | designator_list designator
    ;

designator
    : '[' constant_expression ']'
    | '[' constant_expression ELLIPSIS constant_expression ']'
    | '.' identifier
    ;

statement
    : labeled_statement
    | compound_statement
    | expression_statement
    | selection_statement
    | iteration_statement
    | jump_statement
    | ASM_TEXT ';'
    ;

labeled_statement
    : identifier ':' statement
    | CASE constant_expression ':' statement
    | CASE constant_expression ELLIPSIS constant_expression ':' statement
    | DEFAULT ':' statement
    ;

/* Declarations and statements mix, as C99 has them. */
compound_statement
    : '{' '}'
    | '{' block_item_list '}'
    ;

block_item_list
    : block_item
    | block_item_list block_item
    ;

block_item
    : declaration
    | statement
    ;

declaration_list
    : declaration
    | declaration_list declaration
    ;

expression_statement
    : ';'
    | expression ';'                            { parser.EndExpressionStatement(@1, @2); }
    ;

/* A body that is a single statement is noted, so that a rewritten call keeps it one statement. */
selection_statement
    : IF '(' expression ')' statement else_part { parser.MarkSoleBody(@5); }
    | SWITCH '(' expression ')' statement
    ;

else_part
    : %empty
    | ELSE statement                            { parser.MarkSoleBody(@2); }
    ;

iteration_statement
    : WHILE '(' expression ')' statement        { parser.MarkSoleBody(@5); }
    | DO statement WHILE '(' expression ')' ';' { parser.MarkSoleBody(@2); }
    | FOR '(' expression_opt ';' ';' expression_opt ')' statement
                                                { parser.MarkSoleBody(@8); }
    | FOR '(' expression_opt ';' expression ';' expression_opt ')' statement
                                                { parser.MarkSoleBody(@9); }
    | FOR '(' declaration expression_opt ';' expression_opt ')' statement
                                                { parser.MarkSoleBody(@8); }
    ;

expression_opt
    : %empty
    | expression
    ;

jump_statement
    : GOTO identifier ';'
    | CONTINUE ';'
    | BREAK ';'
    | RETURN expression_opt ';'
    ;

source_file
    : %empty
    | translation_unit
    ;

translation_unit
    : external_declaration                      { parser.EndExternalDeclaration(); }
    | translation_unit external_declaration     { parser.EndExternalDeclaration(); }
    ;

/* A stray ";" after a definition and a file-scope asm are accepted as compilers accept them. */
external_declaration
    : function_definition
    | declaration
    | ';'
    | ASM_TEXT ';'
    ;

function_definition
    : declarator begin_function function_body                           { parser.EndFunction(@3); }
    | declaration_specifiers declarator begin_function function_body    { parser.EndFunction(@4); }
    ;

begin_function
    : %empty                                    { parser.BeginFunction(); }
    ;

/* The declarations of an old-style definition give its parameters their types. */
function_body
    : body_start compound_statement
    | declaration_list body_start compound_statement
    ;

body_start
    : %empty                                    { parser.StartBody(); }
    ;

%%
