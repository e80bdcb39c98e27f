// Syntax-tree nodes of script text: each counts its code words and then emits them.
#pragma once

#include "Common/Types.h"
#include "Script/Compiler/CodeBuffer.h"
#include "Script/Runtime/Instructions.h"

// Operator values of the nodes for the operators written with more than one character; the
// others are their character ('+', '<', ...).
enum ExprOperator : RHXi32
{
    OperEqual = 0x100, // ==
    OperNotEqual,      // !=
    OperGreaterEqual,  // >=
    OperLessEqual,     // <=
    OperAnd,           // &&
    OperOr,            // ||
    OperShiftLeft,     // <<
    OperShiftRight,    // >>
};

// Nodes come from the compiler's node allocator and are never destroyed one by one, so they hold
// only pointers and plain values. Every node records the file name and line that the scanner
// reports when the node is made.
//
// Generation takes two passes: Count* decides every value kind, enters every constant and name
// into the compiler tables and returns the exact number of code words; Emit* writes them and
// returns the position after them. Jump targets are absolute code positions.
struct StmtNode
{
    StmtNode* next = nullptr;
    const char* fileName;
    RHXi32 line;
    // Levels of the subtree under this node, itself included; a list's head holds the depth of
    // the list's deepest node. Set by the node allocation (Compiler::NewNode).
    RHXu32 depth = 1;

    StmtNode();

    // Links node after the last node of this list.
    void Append(StmtNode* node);

    virtual RHXu32 CountStmt(RHXu32 loopDepth);
    virtual RHXu32 EmitStmt(CodeBuffer& code, RHXu32 ip, RHXu32 continuePoint, RHXu32 breakPoint) = 0;
    virtual void SetPackage(const char* package);
};

struct BreakStmtNode : StmtNode
{
    bool producesCode = false; // computed: false outside a loop
    RHXu32 CountStmt(RHXu32 loopDepth) override;
    RHXu32 EmitStmt(CodeBuffer& code, RHXu32 ip, RHXu32 continuePoint, RHXu32 breakPoint) override;
};

struct ContinueStmtNode : StmtNode
{
    bool producesCode = false;
    RHXu32 CountStmt(RHXu32 loopDepth) override;
    RHXu32 EmitStmt(CodeBuffer& code, RHXu32 ip, RHXu32 continuePoint, RHXu32 breakPoint) override;
};

struct ExprNode;

struct ReturnStmtNode : StmtNode
{
    ExprNode* value;
    explicit ReturnStmtNode(ExprNode* v) : value(v) {}
    RHXu32 CountStmt(RHXu32 loopDepth) override;
    RHXu32 EmitStmt(CodeBuffer& code, RHXu32 ip, RHXu32 continuePoint, RHXu32 breakPoint) override;
};

struct IfStmtNode : StmtNode
{
    ExprNode* test;
    StmtNode* ifBlock;
    StmtNode* elseBlock;
    RHXu32 endOffset = 0;
    RHXu32 elseOffset = 0;
    bool integerTest = false;
    bool continuesSwitch; // a case whose else-block is the next case
    IfStmtNode(RHXi32 keywordLine, ExprNode* t, StmtNode* body, StmtNode* elseBody, bool continues);
    RHXu32 CountStmt(RHXu32 loopDepth) override;
    RHXu32 EmitStmt(CodeBuffer& code, RHXu32 ip, RHXu32 continuePoint, RHXu32 breakPoint) override;

    // Rewrites the case chain starting here: each case's value list becomes the test
    // (subject == V1) || (subject == V2) || ..., with "$=" for a string switch.
    void RewriteSwitch(ExprNode* subject, bool stringSwitch);

  private:
    RHXu32 m_testSize = 0;
};

struct LoopStmtNode : StmtNode
{
    ExprNode* test;
    ExprNode* initial;
    ExprNode* endOfIteration;
    StmtNode* body;
    bool testAfterBody = false; // never set by the grammar
    RHXu32 breakOffset = 0;
    RHXu32 continueOffset = 0;
    RHXu32 bodyOffset = 0;
    bool integerTest = false;
    LoopStmtNode(RHXi32 keywordLine, ExprNode* t, ExprNode* init, ExprNode* end, StmtNode* b);
    RHXu32 CountStmt(RHXu32 loopDepth) override;
    RHXu32 EmitStmt(CodeBuffer& code, RHXu32 ip, RHXu32 continuePoint, RHXu32 breakPoint) override;

  private:
    RHXu32 m_initialSize = 0, m_testSize = 0, m_bodySize = 0, m_endSize = 0;
};

struct VarNode;

struct FunctionDeclStmtNode : StmtNode
{
    const char* functionName;
    VarNode* parameters;
    StmtNode* body;
    const char* namespaceName;
    const char* packageName = nullptr;
    RHXu32 endOffset = 0;
    RHXu32 parameterCount = 0;
    FunctionDeclStmtNode(const char* name, const char* nameSpace, VarNode* params, StmtNode* b);
    RHXu32 CountStmt(RHXu32 loopDepth) override;
    RHXu32 EmitStmt(CodeBuffer& code, RHXu32 ip, RHXu32 continuePoint, RHXu32 breakPoint) override;
    void SetPackage(const char* package) override;
};

// Tag statement: no rule of the grammar makes one; it produces no code.
struct TTagSetStmtNode : StmtNode
{
    const char* tag = nullptr;
    ExprNode* value = nullptr;
    ExprNode* text = nullptr;
    RHXu32 CountStmt(RHXu32) override { return 0; }
    RHXu32 EmitStmt(CodeBuffer&, RHXu32 ip, RHXu32, RHXu32) override { return ip; }
};

// An expression. As a statement it is compiled for kind none and records a line break.
struct ExprNode : StmtNode
{
    RHXu32 CountStmt(RHXu32 loopDepth) override;
    RHXu32 EmitStmt(CodeBuffer& code, RHXu32 ip, RHXu32 continuePoint, RHXu32 breakPoint) override;

    virtual RHXu32 Count(ValueKind wanted) = 0;
    virtual RHXu32 Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted) = 0;
    virtual ValueKind Preferred() = 0;
};

struct IntUnaryExprNode : ExprNode
{
    RHXi32 op; // '!' or '~'
    ExprNode* operand;
    bool integer = false;
    IntUnaryExprNode(RHXi32 o, ExprNode* e) : op(o), operand(e) {}
    RHXu32 Count(ValueKind wanted) override;
    RHXu32 Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted) override;
    ValueKind Preferred() override { return KindInt; }
};

struct FloatUnaryExprNode : ExprNode
{
    RHXi32 op; // '-'
    ExprNode* operand;
    FloatUnaryExprNode(RHXi32 o, ExprNode* e) : op(o), operand(e) {}
    RHXu32 Count(ValueKind wanted) override;
    RHXu32 Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted) override;
    ValueKind Preferred() override { return KindFloat; }
};

struct VarNode : ExprNode
{
    const char* name; // with its "$" or "%"
    ExprNode* index;
    VarNode(const char* n, ExprNode* i) : name(n), index(i) {}
    RHXu32 Count(ValueKind wanted) override;
    RHXu32 Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted) override;
    ValueKind Preferred() override { return KindNone; }
};

struct IntNode : ExprNode
{
    RHXi32 value;
    RHXu32 slot = 0;
    explicit IntNode(RHXi32 v) : value(v) {}
    RHXu32 Count(ValueKind wanted) override;
    RHXu32 Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted) override;
    ValueKind Preferred() override { return KindInt; }
};

struct FloatNode : ExprNode
{
    RHXf64 value;
    RHXu32 slot = 0;
    explicit FloatNode(RHXf64 v) : value(v) {}
    RHXu32 Count(ValueKind wanted) override;
    RHXu32 Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted) override;
    ValueKind Preferred() override { return KindFloat; }
};

struct StrConstNode : ExprNode
{
    const char* text; // a copy in the node allocator
    RHXf64 number = 0;
    RHXu32 slot = 0;
    bool tagged;
    StrConstNode(const char* t, bool tag) : text(t), tagged(tag) {}
    RHXu32 Count(ValueKind wanted) override;
    RHXu32 Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted) override;
    ValueKind Preferred() override { return KindString; }
};

struct ConstantNode : ExprNode
{
    const char* text; // an identifier: a bare word or the keyword break
    RHXf64 number = 0;
    RHXu32 slot = 0;
    explicit ConstantNode(const char* t) : text(t) {}
    RHXu32 Count(ValueKind wanted) override;
    RHXu32 Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted) override;
    ValueKind Preferred() override { return KindString; }
};

struct ConditionalExprNode : ExprNode
{
    ExprNode* test;
    ExprNode* trueExpr;
    ExprNode* falseExpr;
    bool integerTest = false;
    ConditionalExprNode(ExprNode* t, ExprNode* a, ExprNode* b) : test(t), trueExpr(a), falseExpr(b) {}
    RHXu32 Count(ValueKind wanted) override;
    RHXu32 Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted) override;
    ValueKind Preferred() override { return trueExpr->Preferred(); }

  private:
    RHXu32 m_testSize = 0, m_trueSize = 0;
};

struct AssignExprNode : ExprNode
{
    const char* name;
    ExprNode* value;
    ExprNode* index;
    ValueKind storedKind = KindNone;
    AssignExprNode(const char* n, ExprNode* i, ExprNode* v) : name(n), value(v), index(i) {}
    RHXu32 Count(ValueKind wanted) override;
    RHXu32 Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted) override;
    ValueKind Preferred() override { return value->Preferred(); }
};

struct AssignOpExprNode : ExprNode
{
    const char* name;
    ExprNode* value;
    ExprNode* index;
    RHXi32 op;
    RHXu32 instruction = 0;
    ValueKind operationKind = KindNone;
    AssignOpExprNode(const char* n, ExprNode* i, RHXi32 o, ExprNode* v);
    RHXu32 Count(ValueKind wanted) override;
    RHXu32 Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted) override;
    ValueKind Preferred() override { return operationKind; }
};

// Tag dereference (unary "*") and tag expression: no code; the operand is not evaluated.
struct TTagDerefNode : ExprNode
{
    ExprNode* operand;
    explicit TTagDerefNode(ExprNode* e) : operand(e) {}
    RHXu32 Count(ValueKind) override { return 0; }
    RHXu32 Emit(CodeBuffer&, RHXu32 ip, ValueKind) override { return ip; }
    ValueKind Preferred() override { return KindNone; }
};

struct TTagExprNode : ExprNode
{
    const char* tag = nullptr;
    RHXu32 Count(ValueKind) override { return 0; }
    RHXu32 Emit(CodeBuffer&, RHXu32 ip, ValueKind) override { return ip; }
    ValueKind Preferred() override { return KindNone; }
};

struct FuncCallExprNode : ExprNode
{
    const char* functionName;
    const char* namespaceName;
    ExprNode* arguments;
    RHXu32 callKind;
    FuncCallExprNode(const char* f, const char* ns, ExprNode* args, RHXu32 kind)
        : functionName(f), namespaceName(ns), arguments(args), callKind(kind)
    {
    }
    RHXu32 Count(ValueKind wanted) override;
    RHXu32 Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted) override;
    ValueKind Preferred() override { return KindString; }
};

struct SlotAccessNode : ExprNode
{
    ExprNode* object;
    ExprNode* index;
    const char* fieldName;
    SlotAccessNode(ExprNode* o, ExprNode* i, const char* f) : object(o), index(i), fieldName(f) {}
    RHXu32 Count(ValueKind wanted) override;
    RHXu32 Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted) override;
    ValueKind Preferred() override { return KindNone; }
};

struct SlotAssignNode : ExprNode
{
    ExprNode* object; // none inside an object declaration
    ExprNode* index;
    const char* fieldName;
    ExprNode* value;
    SlotAssignNode(ExprNode* o, ExprNode* i, const char* f, ExprNode* v) : object(o), index(i), fieldName(f), value(v)
    {
    }
    RHXu32 Count(ValueKind wanted) override;
    RHXu32 Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted) override;
    ValueKind Preferred() override { return KindString; }
};

struct SlotAssignOpNode : ExprNode
{
    ExprNode* object;
    ExprNode* index;
    const char* fieldName;
    RHXi32 op;
    ExprNode* value;
    RHXu32 instruction = 0;
    ValueKind operationKind = KindNone;
    SlotAssignOpNode(ExprNode* o, ExprNode* i, const char* f, RHXi32 oper, ExprNode* v);
    RHXu32 Count(ValueKind wanted) override;
    RHXu32 Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted) override;
    ValueKind Preferred() override { return operationKind; }
};

struct ObjectDeclNode : ExprNode
{
    ExprNode* className;
    const char* parentName; // the empty identifier when none
    ExprNode* objectName;
    ExprNode* arguments;
    SlotAssignNode* fields;
    ObjectDeclNode* subObjects;
    bool datablock;
    RHXu32 bodySize = 0;
    ObjectDeclNode(ExprNode* cls, ExprNode* name, ExprNode* args, const char* parent, SlotAssignNode* f,
                   ObjectDeclNode* subs, bool isDatablock);
    RHXu32 Count(ValueKind wanted) override;
    RHXu32 Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted) override;
    ValueKind Preferred() override { return KindInt; }

    // The declaration body: argument frame, CreateObject, fields, AddObject, sub-objects, EndObject.
    RHXu32 CountBody();
    RHXu32 EmitBody(CodeBuffer& code, RHXu32 ip, bool placeAtRoot);
};

struct BinaryExprNode : ExprNode
{
    RHXi32 op;
    ExprNode* left;
    ExprNode* right;
    BinaryExprNode(RHXi32 o, ExprNode* l, ExprNode* r) : op(o), left(l), right(r) {}
};

struct FloatBinaryExprNode : BinaryExprNode
{
    using BinaryExprNode::BinaryExprNode;
    RHXu32 Count(ValueKind wanted) override;
    RHXu32 Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted) override;
    ValueKind Preferred() override { return KindFloat; }
};

struct IntBinaryExprNode : BinaryExprNode
{
    ValueKind operandKind = KindInt;
    RHXu32 instruction = 0;
    using BinaryExprNode::BinaryExprNode;
    RHXu32 Count(ValueKind wanted) override;
    RHXu32 Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted) override;
    ValueKind Preferred() override { return KindInt; }
};

struct StreqExprNode : BinaryExprNode
{
    bool equal; // "$=" rather than "!$="
    StreqExprNode(ExprNode* l, ExprNode* r, bool eq) : BinaryExprNode(0, l, r), equal(eq) {}
    RHXu32 Count(ValueKind wanted) override;
    RHXu32 Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted) override;
    ValueKind Preferred() override { return KindInt; }
};

struct StrcatExprNode : BinaryExprNode
{
    RHXi32 appendChar; // 0 for "@", else the byte of NL, TAB or SPC
    StrcatExprNode(ExprNode* l, ExprNode* r, RHXi32 c) : BinaryExprNode(0, l, r), appendChar(c) {}
    RHXu32 Count(ValueKind wanted) override;
    RHXu32 Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted) override;
    ValueKind Preferred() override { return KindString; }
};

struct CommaCatExprNode : BinaryExprNode
{
    CommaCatExprNode(ExprNode* l, ExprNode* r) : BinaryExprNode(',', l, r) {}
    RHXu32 Count(ValueKind wanted) override;
    RHXu32 Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted) override;
    ValueKind Preferred() override { return KindString; }
};
