// ClientGameplayAction: one gameplay operation of the player, which collects a fixed number of
// parameters and then executes (as a rule by posting one request on the game connection).
#pragma once

#include <array>
#include <memory>
#include <typeinfo>

#include "Common/Types.h"
#include "GamePlay/Common/ClientGameplayParam.h"

// The base of every action. The gameplay state holds at most one pending and one prepared action
// (ClientGameplayState::SetAction and siblings): parameters are offered to the pending one as the
// player clicks, and once it holds its needed count it executes, ends and is destroyed; one that
// needs none executes as it is set. Execute runs at most once, End right after it; Cancel only
// runs for an action that did not execute. Main thread only.
class ClientGameplayAction
{
  public:
    ClientGameplayAction(RHXu8 typeId, RHXi32 neededCount) : m_typeId(typeId), m_neededCount(neededCount) {}
    ClientGameplayAction(const ClientGameplayAction&) = delete;
    ClientGameplayAction& operator=(const ClientGameplayAction&) = delete;

    // The virtual operations in their order; the base forms take nothing and do nothing.
    virtual ~ClientGameplayAction() = default;
    virtual RHXi32 GetParamCount() const { return m_paramCount; }
    virtual bool AcceptParam(const ClientGameplayParam* param)
    {
        (void)param;
        return true;
    }
    // On acceptance the action takes the parameter over (param is left empty); on refusal param
    // keeps it and the result is false. The base form keeps nothing and answers true.
    virtual bool AddParam(ClientGameplayParamPtr&& param)
    {
        (void)param;
        return true;
    }
    // The most recently accepted parameter, null when none.
    virtual ClientGameplayParam* GetCurrentParam() { return nullptr; }
    // The parameter of the 1-based slot, null outside the accepted ones.
    virtual ClientGameplayParam* GetParam(RHXi32 index)
    {
        (void)index;
        return nullptr;
    }
    virtual void Execute() {}
    virtual void Begin() {}
    virtual void End() {}
    virtual void Cancel() {}
    virtual void OnParamAdded() {}

    RHXu8 GetTypeId() const { return m_typeId; }
    RHXi32 GetNeededCount() const { return m_neededCount; }

    // Whether the parameter's concrete class is exactly T (an action expects one class per slot).
    template <class T> static bool IsParamOf(const ClientGameplayParam* param)
    {
        return param && typeid(*param) == typeid(T);
    }

  protected:
    RHXu8 m_typeId;
    RHXi32 m_neededCount;
    RHXi32 m_paramCount = 0;
};

// The cursor steps of the actions' End and Cancel variants, on the one gameplay state.
namespace ClientGameplayCursor
{
// Cursor mode 0 (the End of the skill-cast, team, faction and rank actions).
void Normal();
// Cursor modes enabled again, then mode 0 (the End and Cancel of the shortcut exchange, the Cancel
// of the skill cast).
void RestoreModes();
void SetMode(RHXi32 mode);
} // namespace ClientGameplayCursor

// The common shape of actions that keep their parameters in Slots slots: AddParam asks AcceptParam,
// stores the parameter in the slot of the current count, counts it and calls OnParamAdded;
// GetCurrentParam is the last one stored. The accepted parameters are freed with the action.
template <RHXi32 Slots> class ClientGameplaySlotAction : public ClientGameplayAction
{
  public:
    ClientGameplaySlotAction(RHXu8 typeId, RHXi32 neededCount) : ClientGameplayAction(typeId, neededCount) {}

    bool AcceptParam(const ClientGameplayParam* param) override
    {
        return m_paramCount < m_neededCount && m_paramCount < Slots && param && param->IsValid();
    }
    bool AddParam(ClientGameplayParamPtr&& param) override
    {
        if (!param || !AcceptParam(param.get()) || m_paramCount >= Slots)
            return false;
        m_params[static_cast<std::size_t>(m_paramCount)] = std::move(param);
        ++m_paramCount;
        AfterParamStored();
        OnParamAdded();
        return true;
    }
    ClientGameplayParam* GetCurrentParam() override
    {
        return m_paramCount > 0 ? m_params[static_cast<std::size_t>(m_paramCount - 1)].get() : nullptr;
    }

  protected:
    // Runs between storing and OnParamAdded (the targeting actions set their cursor here).
    virtual void AfterParamStored() {}
    ClientGameplayParam* Slot(RHXi32 index) const
    {
        return index >= 0 && index < Slots ? m_params[static_cast<std::size_t>(index)].get() : nullptr;
    }

    std::array<ClientGameplayParamPtr, static_cast<std::size_t>(Slots)> m_params;
};

// The two-slot targeting actions (item use, skill cast): after the first parameter the targeting
// cursor (mode 10 for an item, 8 for a skill) shows while the target is awaited, after the second
// the normal cursor returns.
class ClientGameplayTargetingAction : public ClientGameplaySlotAction<2>
{
  public:
    ClientGameplayTargetingAction(RHXu8 typeId, RHXi32 targetingMode)
        : ClientGameplaySlotAction<2>(typeId, 2), m_targetingMode(targetingMode)
    {
    }

  protected:
    void AfterParamStored() override { ClientGameplayCursor::SetMode(m_paramCount == 1 ? m_targetingMode : 0); }

  private:
    RHXi32 m_targetingMode;
};
