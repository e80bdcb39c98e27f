// Persistent fields: the members of a class that scripts read and write by name, and the checks
// that run after a field is set.
#pragma once

#include "Common/Types.h"
#include "Script/Console/ConsoleTypes.h"

class CObjectBase;

// Checks or corrects a field's new value after it was set by name.
class CFieldValidator
{
  public:
    virtual ~CFieldValidator() = default;
    virtual void Validate(CObjectBase* object, void* field) = 0;

    // Index of the field in its class's field list (set when the field is registered).
    RHXi32 m_fieldIndex = -1;

  protected:
    // Warns "class - name(id) - invalid value for field: check" about the object's field.
    void ReportInvalid(CObjectBase* object, const char* check) const;
};

// One persistent field of a class record.
struct CFieldRecord
{
    const char* m_name;            // interned case-insensitively
    RHXi32 m_type;                 // console type id; kNameOnlyField reserves the name
    RHXi32 m_offset;               // of the first element inside the object
    RHXi32 m_count;                // elements; 0 for a name-only record
    const CEnumTable* m_enumTable; // enumeration fields, else null
    RHXu32 m_flagMask;             // handed to the type's converters
    CFieldValidator* m_validator;

    static constexpr RHXi32 kNameOnlyField = -1;
    bool IsNameOnly() const { return m_type == kNameOnlyField; }
};

// A float field kept within [minimum, maximum]: outside values warn and are clamped.
class CFloatRangeValidator : public CFieldValidator
{
  public:
    CFloatRangeValidator(RHXf32 minimum, RHXf32 maximum) : m_minimum(minimum), m_maximum(maximum) {}
    void Validate(CObjectBase* object, void* field) override;

  private:
    RHXf32 m_minimum, m_maximum;
};

// An integer field kept within [minimum, maximum].
class CIntRangeValidator : public CFieldValidator
{
  public:
    CIntRangeValidator(RHXi32 minimum, RHXi32 maximum) : m_minimum(minimum), m_maximum(maximum) {}
    void Validate(CObjectBase* object, void* field) override;

  private:
    RHXi32 m_minimum, m_maximum;
};

// An integer field that is first divided by the divisor (integer division, stored) and then kept
// within [minimum, maximum].
class CScaledIntRangeValidator : public CFieldValidator
{
  public:
    CScaledIntRangeValidator(RHXi32 minimum, RHXi32 maximum, RHXi32 divisor)
        : m_minimum(minimum), m_maximum(maximum), m_divisor(divisor ? divisor : 1)
    {
    }
    void Validate(CObjectBase* object, void* field) override;

  private:
    RHXi32 m_minimum, m_maximum, m_divisor;
};
