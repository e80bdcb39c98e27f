// Script objects: the class record with the class and superClass fields, and the namespace chain.
#include "Script/ScriptObject.h"

#include "Script/Console.h"
#include "Script/ConsoleTypes.h"
#include "Script/Namespace.h"

// The fields are members of a polymorphic class; see OBJECT_FIELD_OFFSET.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CScriptObject> CScriptObject::sClassRecord("CScriptObject");

CClassBase* CScriptObject::GetClassRecord() const
{
    return &sClassRecord;
}

void CScriptObject::InitPersistFields()
{
    CObjectBase::InitPersistFields();
    CClassBase::AddField("class", TypeString, OBJECT_FIELD_OFFSET(CScriptObject, m_class));
    CClassBase::AddField("superClass", TypeString, OBJECT_FIELD_OFFSET(CScriptObject, m_superClass));
}

bool CScriptObject::OnAdd()
{
    if (!CObjectBase::OnAdd())
        return false;
    if (!m_class || !*m_class)
        return true;
    if (m_superClass && *m_superClass)
    {
        Con::setParentNamespaceByName(m_superClass, m_class);
        Con::setParentNamespaceByName(sClassRecord.m_className, m_superClass);
    }
    else
    {
        Con::setParentNamespaceByName(sClassRecord.m_className, m_class);
    }
    SetNamespace(Con::findNamespace(m_class));
    return true;
}
