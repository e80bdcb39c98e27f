// Shared fixtures of the object model tests.
#include "ObjectTestSupport.h"

#include "Script/Library/EventQueue.h"

namespace ObjectTest
{
std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

std::string Joined()
{
    std::string text;
    for (const std::string& line : Log())
    {
        if (!text.empty())
            text += " | ";
        text += line;
    }
    return text;
}

std::string LabelOf(const CObjectBase* object)
{
    if (const auto* probe = dynamic_cast<const ProbeObject*>(object); probe && !probe->m_label.empty())
        return probe->m_label;
    if (const auto* set = dynamic_cast<const ProbeSet*>(object); set && !set->m_label.empty())
        return set->m_label;
    if (const auto* group = dynamic_cast<const ProbeGroup*>(object); group && !group->m_label.empty())
        return group->m_label;
    if (object->GetName())
        return object->GetName();
    return std::to_string(object->GetId());
}

ProbeObject::~ProbeObject()
{
    Log().push_back("destroy " + LabelOf(this));
}

bool ProbeObject::OnAdd()
{
    Log().push_back("onAdd " + LabelOf(this));
    if (m_refuseAdd)
        return false;
    return CObjectBase::OnAdd();
}

void ProbeObject::OnRemove()
{
    Log().push_back("onRemove " + LabelOf(this));
    if (CObjectBase* victim = m_deleteOnRemove)
    {
        m_deleteOnRemove = nullptr;
        victim->DeleteObject();
    }
    CObjectBase::OnRemove();
}

void ProbeObject::OnGroupAdd()
{
    Log().push_back("groupAdd " + LabelOf(this));
}

void ProbeObject::OnGroupRemove()
{
    Log().push_back("groupRemove " + LabelOf(this));
}

void ProbeObject::OnDeleteNotify(CObjectBase* object)
{
    Log().push_back("notify " + LabelOf(this) + " " + LabelOf(object));
    if (m_onNotify)
        m_onNotify(this, object);
}

void ProbeSet::RemoveObject(CObjectBase* object)
{
    if (IsMember(object))
        Log().push_back("setRemove " + m_label + " " + LabelOf(object));
    CSetBase::RemoveObject(object);
}

ProbeGroup::~ProbeGroup()
{
    Log().push_back("destroy " + m_label);
}

void ProbeGroup::RemoveObject(CObjectBase* object)
{
    if (object && object->GetGroup() == this)
        Log().push_back("groupRemoveObject " + m_label + " " + LabelOf(object));
    CGroupBase::RemoveObject(object);
}

void ObjectModelTest::SetUp()
{
    CreateRootSets();
    Log().clear();
}

void ObjectModelTest::TearDown()
{
    DeleteRootSets();
    EXPECT_EQ(GetRootGroup(), nullptr);
    EXPECT_EQ(GetQueuedEventCount(), 0u);
    Log().clear();
}
} // namespace ObjectTest
