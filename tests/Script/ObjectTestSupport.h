// Shared fixtures of the object model tests: the root sets, and objects that log what happens to them.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Script/Objects/GroupBase.h"
#include "Script/Objects/ObjectBase.h"
#include "Script/Objects/RootSets.h"

namespace ObjectTest
{
// What happened, in order ("onRemove A", "notify W A", "destroy A", ...).
std::vector<std::string>& Log();
std::string Joined();

// An object that logs its callbacks under a label; optionally refuses OnAdd.
class ProbeObject : public CObjectBase
{
  public:
    explicit ProbeObject(std::string label = "") : m_label(std::move(label)) {}
    ~ProbeObject() override;
    bool OnAdd() override;
    void OnRemove() override;
    void OnGroupAdd() override;
    void OnGroupRemove() override;
    void OnDeleteNotify(CObjectBase* object) override;

    std::string m_label;
    bool m_refuseAdd = false;
    // Run inside OnDeleteNotify (after logging), when set.
    void (*m_onNotify)(ProbeObject* self, CObjectBase* object) = nullptr;
    // Run inside OnRemove (after logging), when set.
    CObjectBase* m_deleteOnRemove = nullptr;
};

// A set that logs removals.
class ProbeSet : public CSetBase
{
  public:
    explicit ProbeSet(std::string label = "") : m_label(std::move(label)) {}
    void RemoveObject(CObjectBase* object) override;
    std::string m_label;
};

// A group that logs removals and its own destruction.
class ProbeGroup : public CGroupBase
{
  public:
    explicit ProbeGroup(std::string label = "") : m_label(std::move(label)) {}
    ~ProbeGroup() override;
    void RemoveObject(CObjectBase* object) override;
    std::string m_label;
};

// The label of a probe object, else its name, else its id.
std::string LabelOf(const CObjectBase* object);

// Root sets made for each test and deleted after it; the log is emptied first.
class ObjectModelTest : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;
};
} // namespace ObjectTest
