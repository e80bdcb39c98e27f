// Syntax-tree nodes of script text: counting and emitting their code words.
#include "Script/Compiler/StmtNode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "Script/Compiler/Compiler.h"
#include "Script/Compiler/ScriptScanner.h"

namespace
{
RHXu32 ConversionSize(ValueKind produced, ValueKind wanted)
{
    return produced != wanted ? 1 : 0;
}

RHXu32 EmitConversion(CodeBuffer& code, RHXu32 ip, ValueKind produced, ValueKind wanted)
{
    if (produced != wanted)
        code[ip++] = Op::ConversionFor(produced, wanted);
    return ip;
}

RHXu32 EmitIdentifier(CodeBuffer& code, RHXu32 ip, const char* identifier)
{
    code[ip] = Compiler::IdentifierWord(identifier, ip);
    return ip + 1;
}

// A float truncated toward zero as a code word: the low 32 bits of the 64-bit conversion. Values
// outside the 64-bit range (and NaN) give the processor's "indefinite" integer, whose low bits are 0.
RHXu32 TruncateToWord(RHXf64 value)
{
    if (!(value > -9223372036854775808.0 && value < 9223372036854775808.0))
        return 0;
    return static_cast<RHXu32>(static_cast<RHXu64>(static_cast<RHXi64>(value)));
}

// The leading decimal number of text: spaces, a sign, digits, a fraction and an exponent.
RHXf64 LeadingNumber(const char* text)
{
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    const char* start = p;
    if (*p == '+' || *p == '-')
        ++p;
    bool digits = false;
    while (*p >= '0' && *p <= '9')
        ++p, digits = true;
    if (*p == '.')
    {
        ++p;
        while (*p >= '0' && *p <= '9')
            ++p, digits = true;
    }
    if (!digits)
        return 0;
    if (*p == 'e' || *p == 'E')
    {
        const char* e = p + 1;
        if (*e == '+' || *e == '-')
            ++e;
        if (*e >= '0' && *e <= '9')
        {
            while (*e >= '0' && *e <= '9')
                ++e;
            p = e;
        }
    }
    std::string number(start, p);
    return std::strtod(number.c_str(), nullptr);
}

// A text compiled as a number: its leading number; for 0, "true" is 1 and "false" 0, and any
// other text is 0 with a warning.
RHXf64 TextAsNumber(const char* text, const StmtNode& node)
{
    const RHXf64 value = LeadingNumber(text);
    if (value != 0)
        return value;
    if (strcasecmp(text, "true") == 0)
        return 1;
    if (strcasecmp(text, "false") != 0 && node.fileName)
        Compiler::Warn("%s (%d): string always evaluates to 0.", node.fileName, node.line);
    return 0;
}

RHXu32 CountList(StmtNode* list, RHXu32 loopDepth)
{
    RHXu32 size = 0;
    for (StmtNode* node = list; node; node = node->next)
        size += node->CountStmt(loopDepth);
    return size;
}

RHXu32 EmitList(StmtNode* list, CodeBuffer& code, RHXu32 ip, RHXu32 continuePoint, RHXu32 breakPoint)
{
    for (StmtNode* node = list; node; node = node->next)
        ip = node->EmitStmt(code, ip, continuePoint, breakPoint);
    return ip;
}

// Instruction and operand kind of the compound assignment operators.
void AssignOperator(RHXi32 op, RHXu32& instruction, ValueKind& kind)
{
    kind = KindInt;
    switch (op)
    {
    case '+':
        instruction = Op::FloatAdd;
        kind = KindFloat;
        break;
    case '-':
        instruction = Op::FloatSubtract;
        kind = KindFloat;
        break;
    case '*':
        instruction = Op::FloatMultiply;
        kind = KindFloat;
        break;
    case '/':
        instruction = Op::FloatDivide;
        kind = KindFloat;
        break;
    case '%':
        instruction = Op::Remainder;
        break;
    case '&':
        instruction = Op::BitAnd;
        break;
    case '^':
        instruction = Op::BitXor;
        break;
    case '|':
        instruction = Op::BitOr;
        break;
    case OperShiftLeft:
        instruction = Op::ShiftLeft;
        break;
    case OperShiftRight:
        instruction = Op::ShiftRight;
        break;
    default:
        instruction = Op::Invalid;
        break;
    }
}

Op::Code LoadVariable(ValueKind kind)
{
    return kind == KindInt ? Op::LoadVariableInt : kind == KindFloat ? Op::LoadVariableFloat : Op::LoadVariableString;
}

Op::Code StoreVariable(ValueKind kind)
{
    return kind == KindInt     ? Op::StoreVariableInt
           : kind == KindFloat ? Op::StoreVariableFloat
                               : Op::StoreVariableString;
}

Op::Code LoadField(ValueKind kind)
{
    return kind == KindInt ? Op::LoadFieldInt : kind == KindFloat ? Op::LoadFieldFloat : Op::LoadFieldString;
}

Op::Code StoreField(ValueKind kind)
{
    return kind == KindInt ? Op::StoreFieldInt : kind == KindFloat ? Op::StoreFieldFloat : Op::StoreFieldString;
}
} // namespace

// ---- Statements ----

StmtNode::StmtNode() : fileName(ScanGetFileName()), line(ScanGetLine()) {}

void StmtNode::Append(StmtNode* node)
{
    StmtNode* last = this;
    while (last->next)
        last = last->next;
    last->next = node;
}

RHXu32 StmtNode::CountStmt(RHXu32)
{
    return 0;
}

void StmtNode::SetPackage(const char*) {}

RHXu32 BreakStmtNode::CountStmt(RHXu32 loopDepth)
{
    producesCode = loopDepth > 0;
    if (!producesCode)
    {
        Compiler::Warn("%s (%d): break outside of loop... ignoring.", fileName ? fileName : "", line);
        return 0;
    }
    Compiler::CountLineBreak();
    return 2;
}

RHXu32 BreakStmtNode::EmitStmt(CodeBuffer& code, RHXu32 ip, RHXu32, RHXu32 breakPoint)
{
    if (!producesCode)
        return ip;
    Compiler::RecordLineBreak(line, ip);
    code[ip++] = Op::Jump;
    code[ip++] = breakPoint;
    return ip;
}

RHXu32 ContinueStmtNode::CountStmt(RHXu32 loopDepth)
{
    producesCode = loopDepth > 0;
    if (!producesCode)
    {
        Compiler::Warn("%s (%d): continue outside of loop... ignoring.", fileName ? fileName : "", line);
        return 0;
    }
    Compiler::CountLineBreak();
    return 2;
}

RHXu32 ContinueStmtNode::EmitStmt(CodeBuffer& code, RHXu32 ip, RHXu32 continuePoint, RHXu32)
{
    if (!producesCode)
        return ip;
    Compiler::RecordLineBreak(line, ip);
    code[ip++] = Op::Jump;
    code[ip++] = continuePoint;
    return ip;
}

RHXu32 ReturnStmtNode::CountStmt(RHXu32)
{
    Compiler::CountLineBreak();
    return (value ? value->Count(KindString) : 0) + 1;
}

RHXu32 ReturnStmtNode::EmitStmt(CodeBuffer& code, RHXu32 ip, RHXu32, RHXu32)
{
    Compiler::RecordLineBreak(line, ip);
    if (value)
        ip = value->Emit(code, ip, KindString);
    code[ip++] = Op::Return;
    return ip;
}

IfStmtNode::IfStmtNode(RHXi32 keywordLine, ExprNode* t, StmtNode* body, StmtNode* elseBody, bool continues)
    : test(t), ifBlock(body), elseBlock(elseBody), continuesSwitch(continues)
{
    line = keywordLine;
}

RHXu32 IfStmtNode::CountStmt(RHXu32 loopDepth)
{
    Compiler::CountLineBreak();
    integerTest = test->Preferred() == KindInt;
    m_testSize = test->Count(integerTest ? KindInt : KindFloat);
    const RHXu32 ifSize = CountList(ifBlock, loopDepth);
    elseOffset = m_testSize + 2 + ifSize;
    if (!elseBlock)
    {
        endOffset = elseOffset;
        return endOffset;
    }
    elseOffset += 2;
    endOffset = elseOffset + CountList(elseBlock, loopDepth);
    return endOffset;
}

RHXu32 IfStmtNode::EmitStmt(CodeBuffer& code, RHXu32 ip, RHXu32 continuePoint, RHXu32 breakPoint)
{
    const RHXu32 start = ip;
    Compiler::RecordLineBreak(line, ip);
    ip = test->Emit(code, ip, integerTest ? KindInt : KindFloat);
    code[ip++] = integerTest ? Op::JumpIfIntZero : Op::JumpIfFloatZero;
    code[ip++] = start + elseOffset;
    ip = EmitList(ifBlock, code, ip, continuePoint, breakPoint);
    if (elseBlock)
    {
        code[ip++] = Op::Jump;
        code[ip++] = start + endOffset;
        ip = EmitList(elseBlock, code, ip, continuePoint, breakPoint);
    }
    return ip;
}

void IfStmtNode::RewriteSwitch(ExprNode* subject, bool stringSwitch)
{
    std::vector<ExprNode*> values;
    std::vector<IfStmtNode*> cases;
    for (IfStmtNode* caseNode = this; caseNode;)
    {
        // Right-nested: the test of the first value combined with the test of the others. Built
        // from the last value back, so a long list of values takes no recursion.
        values.clear();
        for (StmtNode* value = caseNode->test; value; value = value->next)
            values.push_back(static_cast<ExprNode*>(value));
        ExprNode* test = nullptr;
        for (auto it = values.rbegin(); it != values.rend(); ++it)
        {
            ExprNode* valueTest;
            if (stringSwitch)
                valueTest = Compiler::NewNode<StreqExprNode>(subject, *it, true);
            else
                valueTest = Compiler::NewNode<IntBinaryExprNode>(OperEqual, subject, *it);
            test = test ? Compiler::NewNode<IntBinaryExprNode>(OperOr, valueTest, test) : valueTest;
        }
        caseNode->test = test;
        cases.push_back(caseNode);
        if (!caseNode->continuesSwitch)
            break;
        caseNode = static_cast<IfStmtNode*>(caseNode->elseBlock);
    }
    // The rewritten tests are deeper than the value lists the case nodes were measured by.
    RHXu32 below = 0;
    for (auto it = cases.rbegin(); it != cases.rend(); ++it)
    {
        below = std::max({(*it)->depth, (*it)->test->depth + 1, below + 1});
        Compiler::SetNodeDepth(*it, below);
    }
}

LoopStmtNode::LoopStmtNode(RHXi32 keywordLine, ExprNode* t, ExprNode* init, ExprNode* end, StmtNode* b)
    : test(t), initial(init), endOfIteration(end), body(b)
{
    line = keywordLine;
}

RHXu32 LoopStmtNode::CountStmt(RHXu32 loopDepth)
{
    Compiler::CountLineBreak();
    integerTest = test->Preferred() == KindInt;
    m_initialSize = initial ? initial->Count(KindNone) : 0;
    m_testSize = test->Count(integerTest ? KindInt : KindFloat);
    m_bodySize = CountList(body, loopDepth + 1);
    m_endSize = endOfIteration ? endOfIteration->Count(KindNone) : 0;
    bodyOffset = m_initialSize + (testAfterBody ? 0 : m_testSize + 2);
    continueOffset = bodyOffset + m_bodySize;
    breakOffset = continueOffset + m_endSize + m_testSize + 2;
    return breakOffset;
}

RHXu32 LoopStmtNode::EmitStmt(CodeBuffer& code, RHXu32 ip, RHXu32, RHXu32)
{
    const RHXu32 start = ip;
    const ValueKind testKind = integerTest ? KindInt : KindFloat;
    Compiler::RecordLineBreak(line, ip);
    if (initial)
        ip = initial->Emit(code, ip, KindNone);
    if (!testAfterBody)
    {
        ip = test->Emit(code, ip, testKind);
        code[ip++] = integerTest ? Op::JumpIfIntZero : Op::JumpIfFloatZero;
        code[ip++] = start + breakOffset;
    }
    ip = EmitList(body, code, ip, start + continueOffset, start + breakOffset);
    if (endOfIteration)
        ip = endOfIteration->Emit(code, ip, KindNone);
    ip = test->Emit(code, ip, testKind);
    code[ip++] = integerTest ? Op::JumpIfIntNonZero : Op::JumpIfFloatNonZero;
    code[ip++] = start + bodyOffset;
    return ip;
}

FunctionDeclStmtNode::FunctionDeclStmtNode(const char* name, const char* nameSpace, VarNode* params, StmtNode* b)
    : functionName(name), parameters(params), body(b), namespaceName(nameSpace)
{
}

void FunctionDeclStmtNode::SetPackage(const char* package)
{
    packageName = package;
}

RHXu32 FunctionDeclStmtNode::CountStmt(RHXu32)
{
    CompilerStringTable& strings = Compiler::GlobalStrings();
    Compiler::EnterFunction();
    strings.Add(functionName);
    if (namespaceName)
        strings.Add(namespaceName);
    if (packageName)
        strings.Add(packageName);
    const RHXu32 bodySize = CountList(body, 0);
    parameterCount = 0;
    for (StmtNode* p = parameters; p; p = p->next)
    {
        strings.Add(static_cast<VarNode*>(p)->name, false);
        ++parameterCount;
    }
    Compiler::LeaveFunction();
    endOffset = 8 + parameterCount + bodySize;
    return endOffset;
}

RHXu32 FunctionDeclStmtNode::EmitStmt(CodeBuffer& code, RHXu32 ip, RHXu32, RHXu32)
{
    const RHXu32 start = ip;
    code[ip++] = Op::DeclareFunction;
    ip = EmitIdentifier(code, ip, functionName);
    ip = EmitIdentifier(code, ip, namespaceName);
    ip = EmitIdentifier(code, ip, packageName);
    code[ip++] = body ? 1 : 0;
    code[ip++] = start + endOffset;
    code[ip++] = parameterCount;
    for (StmtNode* p = parameters; p; p = p->next)
        ip = EmitIdentifier(code, ip, static_cast<VarNode*>(p)->name);
    Compiler::EnterFunction();
    ip = EmitList(body, code, ip, 0, 0);
    Compiler::LeaveFunction();
    code[ip++] = Op::Return;
    return ip;
}

// ---- Expressions ----

RHXu32 ExprNode::CountStmt(RHXu32)
{
    Compiler::CountLineBreak();
    return Count(KindNone);
}

RHXu32 ExprNode::EmitStmt(CodeBuffer& code, RHXu32 ip, RHXu32, RHXu32)
{
    Compiler::RecordLineBreak(line, ip);
    return Emit(code, ip, KindNone);
}

RHXu32 IntUnaryExprNode::Count(ValueKind wanted)
{
    integer = true;
    if (op == '!')
    {
        const ValueKind preferred = operand->Preferred();
        integer = !(preferred == KindFloat || preferred == KindString);
    }
    return operand->Count(integer ? KindInt : KindFloat) + 1 + ConversionSize(KindInt, wanted);
}

RHXu32 IntUnaryExprNode::Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted)
{
    ip = operand->Emit(code, ip, integer ? KindInt : KindFloat);
    if (op == '~')
        code[ip++] = Op::BitNot;
    else
        code[ip++] = integer ? Op::LogicalNot : Op::FloatLogicalNot;
    return EmitConversion(code, ip, KindInt, wanted);
}

RHXu32 FloatUnaryExprNode::Count(ValueKind wanted)
{
    return operand->Count(KindFloat) + 1 + ConversionSize(KindFloat, wanted);
}

RHXu32 FloatUnaryExprNode::Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted)
{
    ip = operand->Emit(code, ip, KindFloat);
    code[ip++] = Op::FloatNegate;
    return EmitConversion(code, ip, KindFloat, wanted);
}

RHXu32 VarNode::Count(ValueKind wanted)
{
    if (wanted == KindNone)
        return 0;
    Compiler::GlobalStrings().Add(name);
    if (!index)
        return 3;
    return 2 + 1 + index->Count(KindString) + 1 + 1 + 1;
}

RHXu32 VarNode::Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted)
{
    if (wanted == KindNone)
        return ip;
    if (!index)
    {
        code[ip++] = Op::SelectVariable;
        ip = EmitIdentifier(code, ip, name);
    }
    else
    {
        code[ip++] = Op::PushIdentifier;
        ip = EmitIdentifier(code, ip, name);
        code[ip++] = Op::StringAdvance;
        ip = index->Emit(code, ip, KindString);
        code[ip++] = Op::StringRewind;
        code[ip++] = Op::SelectArrayVariable;
    }
    code[ip++] = LoadVariable(wanted);
    return ip;
}

RHXu32 IntNode::Count(ValueKind wanted)
{
    switch (wanted)
    {
    case KindInt:
        return 2;
    case KindFloat:
        slot = Compiler::CurrentFloats().Add(value);
        return 2;
    case KindString:
        slot = Compiler::CurrentStrings().AddInt(value);
        return 2;
    default:
        return 0;
    }
}

RHXu32 IntNode::Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted)
{
    switch (wanted)
    {
    case KindInt:
        code[ip++] = Op::PushIntConstant;
        code[ip++] = static_cast<RHXu32>(value);
        break;
    case KindFloat:
        code[ip++] = Op::PushFloatConstant;
        code[ip++] = slot;
        break;
    case KindString:
        code[ip++] = Op::PushStringConstant;
        code[ip++] = slot;
        break;
    default:
        break;
    }
    return ip;
}

RHXu32 FloatNode::Count(ValueKind wanted)
{
    switch (wanted)
    {
    case KindInt:
        return 2;
    case KindFloat:
        slot = Compiler::CurrentFloats().Add(value);
        return 2;
    case KindString:
        slot = Compiler::CurrentStrings().AddFloat(value);
        return 2;
    default:
        return 0;
    }
}

RHXu32 FloatNode::Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted)
{
    switch (wanted)
    {
    case KindInt:
        code[ip++] = Op::PushIntConstant;
        code[ip++] = TruncateToWord(value);
        break;
    case KindFloat:
        code[ip++] = Op::PushFloatConstant;
        code[ip++] = slot;
        break;
    case KindString:
        code[ip++] = Op::PushStringConstant;
        code[ip++] = slot;
        break;
    default:
        break;
    }
    return ip;
}

RHXu32 StrConstNode::Count(ValueKind wanted)
{
    switch (wanted)
    {
    case KindString:
        slot = Compiler::CurrentStrings().Add(text, true, tagged);
        return 2;
    case KindInt:
        number = TextAsNumber(text, *this);
        return 2;
    case KindFloat:
        number = TextAsNumber(text, *this);
        slot = Compiler::CurrentFloats().Add(number);
        return 2;
    default:
        return 0;
    }
}

RHXu32 StrConstNode::Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted)
{
    switch (wanted)
    {
    case KindString:
        code[ip++] = tagged ? Op::PushTaggedString : Op::PushStringConstant;
        code[ip++] = slot;
        break;
    case KindInt:
        code[ip++] = Op::PushIntConstant;
        code[ip++] = TruncateToWord(number);
        break;
    case KindFloat:
        code[ip++] = Op::PushFloatConstant;
        code[ip++] = slot;
        break;
    default:
        break;
    }
    return ip;
}

RHXu32 ConstantNode::Count(ValueKind wanted)
{
    switch (wanted)
    {
    case KindString:
        Compiler::GlobalStrings().Add(text);
        return 2;
    case KindInt:
        number = TextAsNumber(text, *this);
        return 2;
    case KindFloat:
        number = TextAsNumber(text, *this);
        slot = Compiler::CurrentFloats().Add(number);
        return 2;
    default:
        return 0;
    }
}

RHXu32 ConstantNode::Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted)
{
    switch (wanted)
    {
    case KindString:
        code[ip++] = Op::PushIdentifier;
        ip = EmitIdentifier(code, ip, text);
        break;
    case KindInt:
        code[ip++] = Op::PushIntConstant;
        code[ip++] = TruncateToWord(number);
        break;
    case KindFloat:
        code[ip++] = Op::PushFloatConstant;
        code[ip++] = slot;
        break;
    default:
        break;
    }
    return ip;
}

RHXu32 ConditionalExprNode::Count(ValueKind wanted)
{
    integerTest = test->Preferred() == KindInt;
    m_testSize = test->Count(integerTest ? KindInt : KindFloat);
    m_trueSize = trueExpr->Count(wanted);
    return m_testSize + 2 + m_trueSize + 2 + falseExpr->Count(wanted);
}

RHXu32 ConditionalExprNode::Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted)
{
    const RHXu32 start = ip;
    ip = test->Emit(code, ip, integerTest ? KindInt : KindFloat);
    code[ip++] = integerTest ? Op::JumpIfIntZero : Op::JumpIfFloatZero;
    code[ip++] = start + m_testSize + 2 + m_trueSize + 2;
    ip = trueExpr->Emit(code, ip, wanted);
    code[ip++] = Op::Jump;
    const RHXu32 endSlot = ip++;
    ip = falseExpr->Emit(code, ip, wanted);
    code[endSlot] = ip;
    return ip;
}

RHXu32 AssignExprNode::Count(ValueKind wanted)
{
    storedKind = value->Preferred();
    if (storedKind == KindNone)
        storedKind = wanted;
    if (storedKind == KindNone)
        storedKind = KindString;
    RHXu32 size = value->Count(storedKind);
    Compiler::GlobalStrings().Add(name);
    if (index)
    {
        const RHXu32 stringExtras = storedKind == KindString ? 2 : 0;
        size += stringExtras + 2 + 1 + index->Count(KindString) + 1 + 1;
    }
    else
        size += 2;
    return size + 1 + ConversionSize(storedKind, wanted);
}

RHXu32 AssignExprNode::Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted)
{
    ip = value->Emit(code, ip, storedKind);
    if (!index)
    {
        code[ip++] = Op::SelectVariableCreate;
        ip = EmitIdentifier(code, ip, name);
    }
    else
    {
        if (storedKind == KindString)
            code[ip++] = Op::StringAdvance;
        code[ip++] = Op::PushIdentifier;
        ip = EmitIdentifier(code, ip, name);
        code[ip++] = Op::StringAdvance;
        ip = index->Emit(code, ip, KindString);
        code[ip++] = Op::StringRewind;
        code[ip++] = Op::SelectArrayVariableCreate;
        if (storedKind == KindString)
            code[ip++] = Op::StringTerminateRewind;
    }
    code[ip++] = StoreVariable(storedKind);
    return EmitConversion(code, ip, storedKind, wanted);
}

AssignOpExprNode::AssignOpExprNode(const char* n, ExprNode* i, RHXi32 o, ExprNode* v)
    : name(n), value(v), index(i), op(o)
{
    AssignOperator(op, instruction, operationKind);
}

RHXu32 AssignOpExprNode::Count(ValueKind wanted)
{
    Compiler::GlobalStrings().Add(name);
    RHXu32 size = value->Count(operationKind);
    if (index)
        size += 2 + 1 + index->Count(KindString) + 1 + 1;
    else
        size += 2;
    return size + 3 + ConversionSize(operationKind, wanted);
}

RHXu32 AssignOpExprNode::Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted)
{
    ip = value->Emit(code, ip, operationKind);
    if (!index)
    {
        code[ip++] = Op::SelectVariableCreate;
        ip = EmitIdentifier(code, ip, name);
    }
    else
    {
        code[ip++] = Op::PushIdentifier;
        ip = EmitIdentifier(code, ip, name);
        code[ip++] = Op::StringAdvance;
        ip = index->Emit(code, ip, KindString);
        code[ip++] = Op::StringRewind;
        code[ip++] = Op::SelectArrayVariableCreate;
    }
    code[ip++] = LoadVariable(operationKind);
    code[ip++] = instruction;
    code[ip++] = StoreVariable(operationKind);
    return EmitConversion(code, ip, operationKind, wanted);
}

RHXu32 FuncCallExprNode::Count(ValueKind wanted)
{
    CompilerStringTable& strings = Compiler::GlobalStrings();
    strings.Add(functionName);
    if (namespaceName)
        strings.Add(namespaceName);
    RHXu32 size = 1;
    for (StmtNode* a = arguments; a; a = a->next)
        size += static_cast<ExprNode*>(a)->Count(KindString) + 1;
    return size + 4 + ConversionSize(KindString, wanted);
}

RHXu32 FuncCallExprNode::Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted)
{
    code[ip++] = Op::PushArgumentFrame;
    for (StmtNode* a = arguments; a; a = a->next)
    {
        ip = static_cast<ExprNode*>(a)->Emit(code, ip, KindString);
        code[ip++] = Op::PushArgument;
    }
    code[ip++] = callKind == CallFunction ? Op::CallResolve : Op::Call;
    ip = EmitIdentifier(code, ip, functionName);
    ip = EmitIdentifier(code, ip, namespaceName);
    code[ip++] = callKind;
    return EmitConversion(code, ip, KindString, wanted);
}

RHXu32 SlotAccessNode::Count(ValueKind wanted)
{
    if (wanted == KindNone)
        return 0;
    Compiler::GlobalStrings().Add(fieldName);
    RHXu32 size = 0;
    if (index)
        size += index->Count(KindString) + 1;
    size += object->Count(KindString) + 1 + 2;
    if (index)
        size += 2;
    return size + 1;
}

RHXu32 SlotAccessNode::Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted)
{
    if (wanted == KindNone)
        return ip;
    if (index)
    {
        ip = index->Emit(code, ip, KindString);
        code[ip++] = Op::StringAdvance;
    }
    ip = object->Emit(code, ip, KindString);
    code[ip++] = Op::SelectObject;
    code[ip++] = Op::SelectField;
    ip = EmitIdentifier(code, ip, fieldName);
    if (index)
    {
        code[ip++] = Op::StringTerminateRewind;
        code[ip++] = Op::SelectFieldIndex;
    }
    code[ip++] = LoadField(wanted);
    return ip;
}

RHXu32 SlotAssignNode::Count(ValueKind wanted)
{
    Compiler::GlobalStrings().Add(fieldName);
    RHXu32 size = value->Count(KindString) + 1;
    size += object ? object->Count(KindString) + 1 : 1;
    if (index)
        size += index->Count(KindString) + 1 + 2;
    return size + 2 + 1 + 1 + ConversionSize(KindString, wanted);
}

RHXu32 SlotAssignNode::Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted)
{
    ip = value->Emit(code, ip, KindString);
    code[ip++] = Op::StringAdvance;
    if (index)
    {
        ip = index->Emit(code, ip, KindString);
        code[ip++] = Op::StringAdvance;
    }
    if (object)
    {
        ip = object->Emit(code, ip, KindString);
        code[ip++] = Op::SelectObject;
    }
    else
        code[ip++] = Op::SelectNewObject;
    code[ip++] = Op::SelectField;
    ip = EmitIdentifier(code, ip, fieldName);
    if (index)
    {
        code[ip++] = Op::StringTerminateRewind;
        code[ip++] = Op::SelectFieldIndex;
    }
    code[ip++] = Op::StringTerminateRewind;
    code[ip++] = Op::StoreFieldString;
    return EmitConversion(code, ip, KindString, wanted);
}

SlotAssignOpNode::SlotAssignOpNode(ExprNode* o, ExprNode* i, const char* f, RHXi32 oper, ExprNode* v)
    : object(o), index(i), fieldName(f), op(oper), value(v)
{
    AssignOperator(op, instruction, operationKind);
}

RHXu32 SlotAssignOpNode::Count(ValueKind wanted)
{
    Compiler::GlobalStrings().Add(fieldName);
    RHXu32 size = value->Count(operationKind);
    size += object->Count(KindString) + 1;
    if (index)
        size += index->Count(KindString) + 1 + 2;
    return size + 2 + 3 + ConversionSize(operationKind, wanted);
}

RHXu32 SlotAssignOpNode::Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted)
{
    ip = value->Emit(code, ip, operationKind);
    if (index)
    {
        ip = index->Emit(code, ip, KindString);
        code[ip++] = Op::StringAdvance;
    }
    ip = object->Emit(code, ip, KindString);
    code[ip++] = Op::SelectObject;
    code[ip++] = Op::SelectField;
    ip = EmitIdentifier(code, ip, fieldName);
    if (index)
    {
        code[ip++] = Op::StringTerminateRewind;
        code[ip++] = Op::SelectFieldIndex;
    }
    code[ip++] = LoadField(operationKind);
    code[ip++] = instruction;
    code[ip++] = StoreField(operationKind);
    return EmitConversion(code, ip, operationKind, wanted);
}

ObjectDeclNode::ObjectDeclNode(ExprNode* cls, ExprNode* name, ExprNode* args, const char* parent, SlotAssignNode* f,
                               ObjectDeclNode* subs, bool isDatablock)
    : className(cls), parentName(parent), objectName(name), arguments(args), fields(f), subObjects(subs),
      datablock(isDatablock)
{
}

RHXu32 ObjectDeclNode::CountBody()
{
    Compiler::GlobalStrings().Add(parentName);
    RHXu32 size = 11;
    for (StmtNode* a = arguments; a; a = a->next)
        size += static_cast<ExprNode*>(a)->Count(KindString) + 1;
    size += className->Count(KindString);
    size += objectName->Count(KindString);
    for (StmtNode* f = fields; f; f = f->next)
        size += static_cast<ExprNode*>(f)->Count(KindNone);
    for (StmtNode* s = subObjects; s; s = s->next)
        size += static_cast<ObjectDeclNode*>(s)->CountBody();
    bodySize = size;
    return size;
}

RHXu32 ObjectDeclNode::EmitBody(CodeBuffer& code, RHXu32 ip, bool placeAtRoot)
{
    const RHXu32 start = ip;
    code[ip++] = Op::PushArgumentFrame;
    ip = className->Emit(code, ip, KindString);
    code[ip++] = Op::PushArgument;
    ip = objectName->Emit(code, ip, KindString);
    code[ip++] = Op::PushArgument;
    for (StmtNode* a = arguments; a; a = a->next)
    {
        ip = static_cast<ExprNode*>(a)->Emit(code, ip, KindString);
        code[ip++] = Op::PushArgument;
    }
    code[ip++] = Op::CreateObject;
    ip = EmitIdentifier(code, ip, parentName);
    code[ip++] = datablock ? 1 : 0;
    code[ip++] = start + bodySize;
    for (StmtNode* f = fields; f; f = f->next)
        ip = static_cast<ExprNode*>(f)->Emit(code, ip, KindNone);
    code[ip++] = Op::AddObject;
    code[ip++] = placeAtRoot ? 1 : 0;
    for (StmtNode* s = subObjects; s; s = s->next)
        ip = static_cast<ObjectDeclNode*>(s)->EmitBody(code, ip, false);
    code[ip++] = Op::EndObject;
    code[ip++] = (placeAtRoot || datablock) ? 1 : 0;
    return ip;
}

RHXu32 ObjectDeclNode::Count(ValueKind wanted)
{
    return 2 + CountBody() + ConversionSize(KindInt, wanted);
}

RHXu32 ObjectDeclNode::Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted)
{
    code[ip++] = Op::PushIntConstant;
    code[ip++] = 0;
    ip = EmitBody(code, ip, true);
    return EmitConversion(code, ip, KindInt, wanted);
}

RHXu32 FloatBinaryExprNode::Count(ValueKind wanted)
{
    const RHXu32 size = left->Count(KindFloat) + right->Count(KindFloat);
    return size + 1 + ConversionSize(KindFloat, wanted);
}

RHXu32 FloatBinaryExprNode::Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted)
{
    ip = right->Emit(code, ip, KindFloat);
    ip = left->Emit(code, ip, KindFloat);
    switch (op)
    {
    case '+':
        code[ip++] = Op::FloatAdd;
        break;
    case '-':
        code[ip++] = Op::FloatSubtract;
        break;
    case '*':
        code[ip++] = Op::FloatMultiply;
        break;
    default:
        code[ip++] = Op::FloatDivide;
        break;
    }
    return EmitConversion(code, ip, KindFloat, wanted);
}

RHXu32 IntBinaryExprNode::Count(ValueKind wanted)
{
    operandKind = KindInt;
    switch (op)
    {
    case '%':
        instruction = Op::Remainder;
        break;
    case '&':
        instruction = Op::BitAnd;
        break;
    case '^':
        instruction = Op::BitXor;
        break;
    case '|':
        instruction = Op::BitOr;
        break;
    case OperShiftLeft:
        instruction = Op::ShiftLeft;
        break;
    case OperShiftRight:
        instruction = Op::ShiftRight;
        break;
    case '<':
        instruction = Op::CompareLess;
        operandKind = KindFloat;
        break;
    case '>':
        instruction = Op::CompareGreater;
        operandKind = KindFloat;
        break;
    case OperEqual:
        instruction = Op::CompareEqual;
        operandKind = KindFloat;
        break;
    case OperNotEqual:
        instruction = Op::CompareNotEqual;
        operandKind = KindFloat;
        break;
    case OperGreaterEqual:
        instruction = Op::CompareGreaterEqual;
        operandKind = KindFloat;
        break;
    case OperLessEqual:
        instruction = Op::CompareLessEqual;
        operandKind = KindFloat;
        break;
    case OperAnd:
        instruction = Op::JumpIfIntZeroKeep;
        break;
    case OperOr:
        instruction = Op::JumpIfIntNonZeroKeep;
        break;
    default:
        instruction = Op::Invalid;
        break;
    }
    const RHXu32 operands = right->Count(operandKind) + left->Count(operandKind);
    const RHXu32 own = (op == OperAnd || op == OperOr) ? 2 : 1;
    return operands + own + ConversionSize(KindInt, wanted);
}

RHXu32 IntBinaryExprNode::Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted)
{
    if (op == OperAnd || op == OperOr)
    {
        ip = left->Emit(code, ip, KindInt);
        code[ip++] = instruction;
        const RHXu32 endSlot = ip++;
        ip = right->Emit(code, ip, KindInt);
        code[endSlot] = ip;
    }
    else
    {
        ip = right->Emit(code, ip, operandKind);
        ip = left->Emit(code, ip, operandKind);
        code[ip++] = instruction;
    }
    return EmitConversion(code, ip, KindInt, wanted);
}

RHXu32 StreqExprNode::Count(ValueKind wanted)
{
    const RHXu32 size = left->Count(KindString) + 1 + right->Count(KindString) + 1 + (equal ? 0 : 1);
    return size + ConversionSize(KindInt, wanted);
}

RHXu32 StreqExprNode::Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted)
{
    ip = left->Emit(code, ip, KindString);
    code[ip++] = Op::StringAdvanceTerminate;
    ip = right->Emit(code, ip, KindString);
    code[ip++] = Op::StringCompare;
    if (!equal)
        code[ip++] = Op::LogicalNot;
    return EmitConversion(code, ip, KindInt, wanted);
}

RHXu32 StrcatExprNode::Count(ValueKind wanted)
{
    RHXu32 size = left->Count(KindString) + (appendChar ? 2 : 1);
    size += right->Count(KindString) + 1;
    return size + ((wanted == KindInt || wanted == KindFloat) ? 1 : 0);
}

RHXu32 StrcatExprNode::Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted)
{
    ip = left->Emit(code, ip, KindString);
    if (appendChar)
    {
        code[ip++] = Op::StringAdvanceChar;
        code[ip++] = static_cast<RHXu32>(appendChar);
    }
    else
        code[ip++] = Op::StringAdvance;
    ip = right->Emit(code, ip, KindString);
    code[ip++] = Op::StringRewind;
    if (wanted == KindInt)
        code[ip++] = Op::StringToInt;
    else if (wanted == KindFloat)
        code[ip++] = Op::StringToFloat;
    return ip;
}

RHXu32 CommaCatExprNode::Count(ValueKind wanted)
{
    const RHXu32 size = left->Count(KindString) + 1 + right->Count(KindString) + 1;
    if (wanted != KindInt && wanted != KindFloat)
        return size;
    Compiler::Warn("%s (%d): converting comma string to a number... probably wrong.", fileName ? fileName : "", line);
    return size + 1;
}

RHXu32 CommaCatExprNode::Emit(CodeBuffer& code, RHXu32 ip, ValueKind wanted)
{
    ip = left->Emit(code, ip, KindString);
    code[ip++] = Op::StringAdvanceUnderscore;
    ip = right->Emit(code, ip, KindString);
    code[ip++] = Op::StringRewind;
    if (wanted == KindInt)
        code[ip++] = Op::StringToInt;
    else if (wanted == KindFloat)
        code[ip++] = Op::StringToFloat;
    return ip;
}
