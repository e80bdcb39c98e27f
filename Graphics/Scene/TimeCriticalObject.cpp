// The time-critical object's list links and its default tick operations (which do nothing).
#include "Graphics/Scene/TimeCriticalObject.h"

CTimeCriticalObject::CTimeCriticalObject() : m_processNext(this), m_processPrevious(this) {}

CTimeCriticalObject::~CTimeCriticalObject()
{
    ProcessUnlink();
}

void CTimeCriticalObject::ProcessTick(const CMove*) {}

void CTimeCriticalObject::InterpolateTick(RHXf32) {}

void CTimeCriticalObject::AdvanceTime(RHXf32) {}

void CTimeCriticalObject::ProcessLinkAfter(CTimeCriticalObject* other)
{
    m_processPrevious = other;
    m_processNext = other->m_processNext;
    m_processNext->m_processPrevious = this;
    other->m_processNext = this;
}

void CTimeCriticalObject::ProcessLinkBefore(CTimeCriticalObject* other)
{
    ProcessLinkAfter(other->m_processPrevious);
}

void CTimeCriticalObject::ProcessUnlink()
{
    m_processPrevious->m_processNext = m_processNext;
    m_processNext->m_processPrevious = m_processPrevious;
    m_processNext = this;
    m_processPrevious = this;
}

void CTimeCriticalObject::ProcessMoveBefore(CTimeCriticalObject* other)
{
    m_processPrevious->m_processNext = m_processNext;
    m_processNext->m_processPrevious = m_processPrevious;
    CTimeCriticalObject* previous = other->m_processPrevious;
    m_processPrevious = previous;
    m_processNext = other;
    previous->m_processNext = this;
    other->m_processPrevious = this;
}
