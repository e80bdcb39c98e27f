/* Grammar of the script language: an LALR(1) parser that builds the syntax tree of one text. */

%define api.prefix {ScriptYY}
%define api.token.prefix {TOK_}

%code requires {
#include "Common/Types.h"

struct StmtNode;
struct ExprNode;
struct VarNode;
struct IfStmtNode;
struct FunctionDeclStmtNode;
struct SlotAssignNode;
struct ObjectDeclNode;

// Value of a field reference: object expression, field name, index expression or none.
struct SlotRefRecord
{
    ExprNode* object;
    const char* field;
    ExprNode* index;
};
// Value of a compound assignment: the operator and the value expression.
struct AssignOpRecord
{
    RHXi32 op;
    ExprNode* value;
};
// Value of an object body: field assignments and sub-objects, either may be none.
struct ObjectBodyRecord
{
    SlotAssignNode* fields;
    ObjectDeclNode* subObjects;
};
// A list of nodes linked through their next field, with its last node for appending.
struct NodeListRecord
{
    StmtNode* head;
    StmtNode* tail;
};
}

%code {
#include <strings.h>

#include "Common/StringTable.h"
#include "Script/Compiler/Compiler.h"
#include "Script/Compiler/ScriptScanner.h"
#include "Script/Compiler/StmtNode.h"

// The parse stack holds 350 entries; a deeper parse is an error ("Parser stack overflow").
#define YYINITDEPTH 350
#define YYMAXDEPTH 350

static int ScriptYYlex();
static void ScriptYYerror(const char* message);

using Compiler::NewNode;

namespace
{
NodeListRecord ListOf(StmtNode* node)
{
    return NodeListRecord{node, node};
}

// Appends without walking the list; the head takes the depth of the deepest node.
NodeListRecord ListAppend(NodeListRecord list, StmtNode* node)
{
    if (!list.head)
        return ListOf(node);
    list.tail->next = node;
    list.tail = node;
    if (node->depth > list.head->depth)
        list.head->depth = node->depth;
    return list;
}

template <class T> T* HeadAs(const NodeListRecord& list)
{
    return static_cast<T*>(list.head);
}

const char* EmptyIdentifier()
{
    return gStringTable->Intern("");
}
} // namespace
}

%union {
    const char* s;
    RHXi32 i;
    RHXf64 f;
    StmtNode* stmt;
    ExprNode* expr;
    VarNode* var;
    IfStmtNode* ifNode;
    ObjectDeclNode* object;
    SlotAssignNode* field;
    SlotRefRecord slot;
    AssignOpRecord assign;
    ObjectBodyRecord body;
    NodeListRecord list;
}

%token <s> IDENT VAR STRATOM TAGATOM
%token <i> INTCONST
%token <f> FLTCONST
%token <i> CONCAT
%token <i> kwOR kwBREAK kwRETURN kwELSE kwWHILE kwIF kwFOR kwCONTINUE kwFUNCTION kwNEW kwDATABLOCK
%token <i> kwCASE kwSWITCH kwSWITCHSTR kwDEFAULT kwPACKAGE
%token <i> opEQ opNE opGE opLE opAND opOR opCOLONCOLON opMINUSMINUS opPLUSPLUS opSTREQ opSTRNE opSHL opSHR
%token <i> opPLUSASN opMINUSASN opMULASN opDIVASN opMODASN opANDASN opXORASN opORASN opSHLASN opSHRASN
%token <i> '?' '[' ']' '(' ')' '+' '-' '*' '/' '<' '>' '|' '.' '!' ':' ';' '{' '}' ',' '&' '%' '^' '~' '='
%token ILLEGAL

%type <stmt> Decl PackageBlock Stmt Body IfStmt WhileStmt ForStmt SwitchStmt DatablockDecl
%type <stmt> FunctionDecl
%type <var> ParamList
%type <list> FunctionDeclList Params StmtList ExprList ArgList ObjectArgs CaseValues FieldList SubObjectList
%type <ifNode> CaseBlock
%type <expr> Expr StmtExpr CallExpr ClassNameExpr ObjectName IndexExpr
%type <object> ObjectDecl
%type <field> Field
%type <s> ParentName
%type <slot> SlotRef
%type <assign> AssignOp
%type <body> ObjectBody

/* Lowest first. Assignments are right-associative and bind loosest; the conditional and every
   binary level group to the left; "." binds tighter than the unary operators. */
%precedence '=' opPLUSASN opMINUSASN opMULASN opDIVASN opMODASN opANDASN opXORASN opORASN opSHLASN opSHRASN
%left '?' ':'
%left opOR
%left opAND
%left '|'
%left '^'
%left '&'
%left opEQ opNE
%left '<' '>' opLE opGE
%left CONCAT opSTREQ opSTRNE
%left opSHL opSHR
%left '+' '-'
%left '*' '/' '%'
%precedence UNARY '!' '~'
%precedence '.'
%precedence NO_ELSE
%precedence kwELSE

%start Start

%%

Start
    : DeclList
    ;

DeclList
    : %empty
    | DeclList Decl                         { Compiler::AppendRootStatement($2); }
    ;

Decl
    : PackageBlock
    | FunctionDecl
    | Stmt
    ;

PackageBlock
    : kwPACKAGE IDENT '{' FunctionDeclList '}' ';'
        {
            for (StmtNode* node = $4.head; node; node = node->next)
                node->SetPackage($2);
            $$ = $4.head;
        }
    ;

FunctionDeclList
    : FunctionDecl                          { $$ = ListOf($1); }
    | FunctionDeclList FunctionDecl         { $$ = ListAppend($1, $2); }
    ;

FunctionDecl
    : kwFUNCTION IDENT '(' ParamList ')' '{' StmtList '}'
        { $$ = NewNode<FunctionDeclStmtNode>($2, nullptr, $4, $7.head); }
    | kwFUNCTION IDENT opCOLONCOLON IDENT '(' ParamList ')' '{' StmtList '}'
        { $$ = NewNode<FunctionDeclStmtNode>($4, $2, $6, $9.head); }
    ;

ParamList
    : %empty                                { $$ = nullptr; }
    | Params                                { $$ = HeadAs<VarNode>($1); }
    ;

Params
    : VAR                                   { $$ = ListOf(NewNode<VarNode>($1, nullptr)); }
    | Params ',' VAR                        { $$ = ListAppend($1, NewNode<VarNode>($3, nullptr)); }
    ;

StmtList
    : %empty                                { $$ = NodeListRecord{nullptr, nullptr}; }
    | StmtList Stmt                         { $$ = ListAppend($1, $2); }
    ;

Stmt
    : StmtExpr ';'                          { $$ = $1; }
    | kwRETURN Expr ';'                     { $$ = NewNode<ReturnStmtNode>($2); }
    | kwRETURN ';'                          { $$ = NewNode<ReturnStmtNode>(nullptr); }
    | kwCONTINUE ';'                        { $$ = NewNode<ContinueStmtNode>(); }
    | kwBREAK ';'                           { $$ = NewNode<BreakStmtNode>(); }
    | IfStmt
    | WhileStmt
    | ForStmt
    | DatablockDecl
    | SwitchStmt
    ;

Body
    : Stmt
    | '{' StmtList '}'                      { $$ = $2.head; }
    ;

IfStmt
    : kwIF '(' Expr ')' Body %prec NO_ELSE  { $$ = NewNode<IfStmtNode>($1, $3, $5, nullptr, false); }
    | kwIF '(' Expr ')' Body kwELSE Body    { $$ = NewNode<IfStmtNode>($1, $3, $5, $7, false); }
    ;

WhileStmt
    : kwWHILE '(' Expr ')' Body             { $$ = NewNode<LoopStmtNode>($1, $3, nullptr, nullptr, $5); }
    ;

ForStmt
    : kwFOR '(' Expr ';' Expr ';' Expr ')' Body
        { $$ = NewNode<LoopStmtNode>($1, $5, $3, $7, $9); }
    ;

SwitchStmt
    : kwSWITCH '(' Expr ')' '{' CaseBlock '}'       { $6->RewriteSwitch($3, false); $$ = $6; }
    | kwSWITCHSTR '(' Expr ')' '{' CaseBlock '}'    { $6->RewriteSwitch($3, true); $$ = $6; }
    ;

/* Until the switch is rewritten, a case node's test holds its list of values. */
CaseBlock
    : kwCASE CaseValues ':' StmtList
        { $$ = NewNode<IfStmtNode>($1, HeadAs<ExprNode>($2), $4.head, nullptr, false); }
    | kwCASE CaseValues ':' StmtList kwDEFAULT ':' StmtList
        { $$ = NewNode<IfStmtNode>($1, HeadAs<ExprNode>($2), $4.head, $7.head, false); }
    | kwCASE CaseValues ':' StmtList CaseBlock
        { $$ = NewNode<IfStmtNode>($1, HeadAs<ExprNode>($2), $4.head, $5, true); }
    ;

CaseValues
    : Expr                                  { $$ = ListOf($1); }
    | CaseValues kwOR Expr                  { $$ = ListAppend($1, $3); }
    ;

DatablockDecl
    : kwDATABLOCK IDENT '(' IDENT ParentName ')' '{' FieldList '}' ';'
        {
            $$ = NewNode<ObjectDeclNode>(NewNode<ConstantNode>($2), NewNode<ConstantNode>($4), nullptr, $5,
                                         HeadAs<SlotAssignNode>($8), nullptr, true);
        }
    ;

ObjectDecl
    : kwNEW ClassNameExpr '(' ObjectName ParentName ObjectArgs ')'
        { $$ = NewNode<ObjectDeclNode>($2, $4, HeadAs<ExprNode>($6), $5, nullptr, nullptr, false); }
    | kwNEW ClassNameExpr '(' ObjectName ParentName ObjectArgs ')' '{' ObjectBody '}'
        { $$ = NewNode<ObjectDeclNode>($2, $4, HeadAs<ExprNode>($6), $5, $9.fields, $9.subObjects, false); }
    ;

ClassNameExpr
    : IDENT                                 { $$ = NewNode<ConstantNode>($1); }
    | '(' Expr ')'                          { $$ = $2; }
    ;

ObjectName
    : %empty                                { $$ = NewNode<StrConstNode>(Compiler::CopyText("", 0), false); }
    | Expr
    ;

ParentName
    : %empty                                { $$ = EmptyIdentifier(); }
    | ':' IDENT                             { $$ = $2; }
    ;

ObjectArgs
    : %empty                                { $$ = NodeListRecord{nullptr, nullptr}; }
    | ',' ExprList                          { $$ = $2; }
    ;

ObjectBody
    : %empty                                { $$ = ObjectBodyRecord{nullptr, nullptr}; }
    | FieldList                             { $$ = ObjectBodyRecord{HeadAs<SlotAssignNode>($1), nullptr}; }
    | SubObjectList                         { $$ = ObjectBodyRecord{nullptr, HeadAs<ObjectDeclNode>($1)}; }
    | FieldList SubObjectList
        { $$ = ObjectBodyRecord{HeadAs<SlotAssignNode>($1), HeadAs<ObjectDeclNode>($2)}; }
    ;

FieldList
    : Field                                 { $$ = ListOf($1); }
    | FieldList Field                       { $$ = ListAppend($1, $2); }
    ;

Field
    : IDENT '=' Expr ';'                    { $$ = NewNode<SlotAssignNode>(nullptr, nullptr, $1, $3); }
    | IDENT '[' IndexExpr ']' '=' Expr ';'  { $$ = NewNode<SlotAssignNode>(nullptr, $3, $1, $6); }
    | kwDATABLOCK '=' Expr ';'
        { $$ = NewNode<SlotAssignNode>(nullptr, nullptr, gStringTable->Intern("datablock"), $3); }
    ;

SubObjectList
    : ObjectDecl ';'                        { $$ = ListOf($1); }
    | SubObjectList ObjectDecl ';'          { $$ = ListAppend($1, $2); }
    ;

StmtExpr
    : ObjectDecl                            { $$ = $1; }
    | CallExpr
    | VAR '=' Expr                          { $$ = NewNode<AssignExprNode>($1, nullptr, $3); }
    | VAR '[' IndexExpr ']' '=' Expr        { $$ = NewNode<AssignExprNode>($1, $3, $6); }
    | VAR AssignOp                          { $$ = NewNode<AssignOpExprNode>($1, nullptr, $2.op, $2.value); }
    | VAR '[' IndexExpr ']' AssignOp        { $$ = NewNode<AssignOpExprNode>($1, $3, $5.op, $5.value); }
    | SlotRef '=' Expr                      { $$ = NewNode<SlotAssignNode>($1.object, $1.index, $1.field, $3); }
    | SlotRef '=' '{' ExprList '}'
        { $$ = NewNode<SlotAssignNode>($1.object, $1.index, $1.field, HeadAs<ExprNode>($4)); }
    | SlotRef AssignOp
        { $$ = NewNode<SlotAssignOpNode>($1.object, $1.index, $1.field, $2.op, $2.value); }
    ;

AssignOp
    : opPLUSASN Expr                        { $$ = AssignOpRecord{'+', $2}; }
    | opMINUSASN Expr                       { $$ = AssignOpRecord{'-', $2}; }
    | opMULASN Expr                         { $$ = AssignOpRecord{'*', $2}; }
    | opDIVASN Expr                         { $$ = AssignOpRecord{'/', $2}; }
    | opMODASN Expr                         { $$ = AssignOpRecord{'%', $2}; }
    | opANDASN Expr                         { $$ = AssignOpRecord{'&', $2}; }
    | opXORASN Expr                         { $$ = AssignOpRecord{'^', $2}; }
    | opORASN Expr                          { $$ = AssignOpRecord{'|', $2}; }
    | opSHLASN Expr                         { $$ = AssignOpRecord{OperShiftLeft, $2}; }
    | opSHRASN Expr                         { $$ = AssignOpRecord{OperShiftRight, $2}; }
    | opPLUSPLUS                            { $$ = AssignOpRecord{'+', NewNode<FloatNode>(1.0)}; }
    | opMINUSMINUS                          { $$ = AssignOpRecord{'-', NewNode<FloatNode>(1.0)}; }
    ;

CallExpr
    : IDENT '(' ArgList ')'
        { $$ = NewNode<FuncCallExprNode>($1, nullptr, HeadAs<ExprNode>($3), CallFunction); }
    | IDENT opCOLONCOLON IDENT '(' ArgList ')'
        {
            const RHXu32 kind = strcasecmp($1, "Parent") == 0 ? CallParent : CallFunction;
            $$ = NewNode<FuncCallExprNode>($3, $1, HeadAs<ExprNode>($5), kind);
        }
    | Expr '.' IDENT '(' ArgList ')'
        {
            // A method call's first argument is the object.
            $1->next = $5.head;
            if ($5.head && $5.head->depth > $1->depth)
                $1->depth = $5.head->depth;
            $$ = NewNode<FuncCallExprNode>($3, nullptr, $1, CallMethod);
        }
    ;

ArgList
    : %empty                                { $$ = NodeListRecord{nullptr, nullptr}; }
    | ExprList
    ;

ExprList
    : Expr                                  { $$ = ListOf($1); }
    | ExprList ',' Expr                     { $$ = ListAppend($1, $3); }
    ;

SlotRef
    : Expr '.' IDENT                        { $$ = SlotRefRecord{$1, $3, nullptr}; }
    | Expr '.' IDENT '[' IndexExpr ']'      { $$ = SlotRefRecord{$1, $3, $5}; }
    ;

IndexExpr
    : Expr
    | IndexExpr ',' Expr                    { $$ = NewNode<CommaCatExprNode>($1, $3); }
    ;

Expr
    : '(' Expr ')'                          { $$ = $2; }
    | StmtExpr
    | SlotRef                               { $$ = NewNode<SlotAccessNode>($1.object, $1.index, $1.field); }
    | IDENT                                 { $$ = NewNode<ConstantNode>($1); }
    | kwBREAK                               { $$ = NewNode<ConstantNode>(gStringTable->Intern("break")); }
    | VAR                                   { $$ = NewNode<VarNode>($1, nullptr); }
    | VAR '[' IndexExpr ']'                 { $$ = NewNode<VarNode>($1, $3); }
    | STRATOM                               { $$ = NewNode<StrConstNode>($1, false); }
    | TAGATOM                               { $$ = NewNode<StrConstNode>($1, true); }
    | INTCONST                              { $$ = NewNode<IntNode>($1); }
    | FLTCONST                              { $$ = NewNode<FloatNode>($1); }
    | Expr '+' Expr                         { $$ = NewNode<FloatBinaryExprNode>('+', $1, $3); }
    | Expr '-' Expr                         { $$ = NewNode<FloatBinaryExprNode>('-', $1, $3); }
    | Expr '*' Expr                         { $$ = NewNode<FloatBinaryExprNode>('*', $1, $3); }
    | Expr '/' Expr                         { $$ = NewNode<FloatBinaryExprNode>('/', $1, $3); }
    | Expr '%' Expr                         { $$ = NewNode<IntBinaryExprNode>('%', $1, $3); }
    | Expr '&' Expr                         { $$ = NewNode<IntBinaryExprNode>('&', $1, $3); }
    | Expr '|' Expr                         { $$ = NewNode<IntBinaryExprNode>('|', $1, $3); }
    | Expr '^' Expr                         { $$ = NewNode<IntBinaryExprNode>('^', $1, $3); }
    | Expr opSHL Expr                       { $$ = NewNode<IntBinaryExprNode>(OperShiftLeft, $1, $3); }
    | Expr opSHR Expr                       { $$ = NewNode<IntBinaryExprNode>(OperShiftRight, $1, $3); }
    | Expr '<' Expr                         { $$ = NewNode<IntBinaryExprNode>('<', $1, $3); }
    | Expr '>' Expr                         { $$ = NewNode<IntBinaryExprNode>('>', $1, $3); }
    | Expr opLE Expr                        { $$ = NewNode<IntBinaryExprNode>(OperLessEqual, $1, $3); }
    | Expr opGE Expr                        { $$ = NewNode<IntBinaryExprNode>(OperGreaterEqual, $1, $3); }
    | Expr opEQ Expr                        { $$ = NewNode<IntBinaryExprNode>(OperEqual, $1, $3); }
    | Expr opNE Expr                        { $$ = NewNode<IntBinaryExprNode>(OperNotEqual, $1, $3); }
    | Expr opAND Expr                       { $$ = NewNode<IntBinaryExprNode>(OperAnd, $1, $3); }
    | Expr opOR Expr                        { $$ = NewNode<IntBinaryExprNode>(OperOr, $1, $3); }
    | Expr opSTREQ Expr                     { $$ = NewNode<StreqExprNode>($1, $3, true); }
    | Expr opSTRNE Expr                     { $$ = NewNode<StreqExprNode>($1, $3, false); }
    | Expr CONCAT Expr                      { $$ = NewNode<StrcatExprNode>($1, $3, $2); }
    | '-' Expr %prec UNARY                  { $$ = NewNode<FloatUnaryExprNode>('-', $2); }
    | '!' Expr                              { $$ = NewNode<IntUnaryExprNode>('!', $2); }
    | '~' Expr                              { $$ = NewNode<IntUnaryExprNode>('~', $2); }
    | '*' Expr %prec UNARY                  { $$ = NewNode<TTagDerefNode>($2); }
    | Expr '?' Expr ':' Expr                { $$ = NewNode<ConditionalExprNode>($1, $3, $5); }
    ;

%%

static int ScriptYYlex()
{
    // A tree grown too deep ends the parse here, before it grows further.
    if (Compiler::NestingTooDeep())
        return TOK_ILLEGAL;
    const int token = ScanNextToken();
    const ScanTokenValue& value = ScanGetValue();
    switch (token)
    {
    case TOK_IDENT:
    case TOK_VAR:
    case TOK_STRATOM:
    case TOK_TAGATOM:
        ScriptYYlval.s = value.text;
        break;
    case TOK_FLTCONST:
        ScriptYYlval.f = value.floatValue;
        break;
    default:
        ScriptYYlval.i = value.intValue;
        break;
    }
    return token;
}

// Reached once per parse: there is no error recovery, so the parse ends after it.
static void ScriptYYerror(const char* message)
{
    if (Compiler::NestingTooDeep())
        Compiler::ReportNestingTooDeep();
    else
        ScanSyntaxError(message);
}

int ScriptParse()
{
    return ScriptYYparse() == 0 ? 0 : 1;
}
