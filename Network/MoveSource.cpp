// The default move source: the move-input script variables.
#include "Network/MoveSource.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "Script/Console/Console.h"

namespace
{
IMoveSource gDefaultSource;
IMoveSource* gSource = &gDefaultSource;

RHXf32 Var(const char* name)
{
    const char* text = Con::getVariable(name);
    return text ? static_cast<RHXf32>(std::atof(text)) : 0.0f;
}

const char* TriggerName(RHXi32 index, char (&buffer)[32])
{
    std::snprintf(buffer, sizeof buffer, "mvTriggerCount%d", static_cast<int>(index));
    return buffer;
}
} // namespace

IMoveSource::Input IMoveSource::Read()
{
    Input input;
    input.right = Var("mvRightAction");
    input.left = Var("mvLeftAction");
    input.forward = Var("mvForwardAction");
    input.backward = Var("mvBackwardAction");
    input.yaw = Var("mvYaw");
    input.yawLeftSpeed = Var("mvYawLeftSpeed");
    input.yawRightSpeed = Var("mvYawRightSpeed");
    input.up = m_up;
    input.pitch = m_pitch;
    input.roll = m_roll;
    return input;
}

void IMoveSource::ConsumeAngles()
{
    Con::setVariable("mvYaw", "0");
    m_pitch = 0;
    m_roll = 0;
}

void IMoveSource::Immobilise()
{
    for (const char* name : {"mvRightAction", "mvLeftAction", "mvForwardAction", "mvBackwardAction", "mvYaw",
                             "mvYawLeftSpeed", "mvYawRightSpeed"})
        Con::setVariable(name, "0");
    m_up = m_pitch = m_roll = 0;
}

RHXi32 IMoveSource::GetTriggerCount(RHXi32 index)
{
    char name[32];
    const char* text = Con::getVariable(TriggerName(index, name));
    return text ? static_cast<RHXi32>(std::atoi(text)) : 0;
}

void IMoveSource::ClearTriggerCounts()
{
    char name[32];
    for (RHXi32 i = 0; i < 4; ++i)
        Con::setVariable(TriggerName(i, name), "0");
}

IMoveSource& IMoveSource::Get()
{
    return *gSource;
}

void IMoveSource::Set(IMoveSource* source)
{
    gSource = source ? source : &gDefaultSource;
}
