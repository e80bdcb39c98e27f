// Persistent fields: the range checks that run after a field is set by name.
#include "Script/Objects/FieldRecord.h"

#include "Common/StringUtil.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Objects/ClassBase.h"
#include "Script/Console/ConsoleObjects.h"

namespace
{
// The check's text and the whole warning are each formatted into this many bytes.
constexpr std::size_t kValidatorTextSize = 1024;
} // namespace

void CFieldValidator::ReportInvalid(CObjectBase* object, const char* check) const
{
    const CClassBase* record = Con::getObjectClassRecord(object);
    const char* fieldName = "";
    if (record && m_fieldIndex >= 0 && static_cast<RHXu32>(m_fieldIndex) < record->m_fields.Count())
        fieldName = record->m_fields[static_cast<RHXu32>(m_fieldIndex)].m_name;
    const char* name = Con::getObjectName(object);
    char text[kValidatorTextSize];
    FormatString(text, sizeof text, "%s - %s(%d) - invalid value for %s: %s", record ? record->m_className : "",
                 name ? name : "unnamed", Con::getObjectId(object), fieldName, check);
    Con::warn("%s", text);
}

void CFloatRangeValidator::Validate(CObjectBase* object, void* field)
{
    auto* value = static_cast<RHXf32*>(field);
    if (*value >= m_minimum && *value <= m_maximum)
        return;
    char check[kValidatorTextSize];
    FormatString(check, sizeof check, "Must be between %g and %g", static_cast<double>(m_minimum),
                 static_cast<double>(m_maximum));
    ReportInvalid(object, check);
    // A value that is not a number compares false both ways; it becomes the lower bound.
    *value = *value > m_maximum ? m_maximum : m_minimum;
}

void CIntRangeValidator::Validate(CObjectBase* object, void* field)
{
    auto* value = static_cast<RHXi32*>(field);
    if (*value >= m_minimum && *value <= m_maximum)
        return;
    char check[kValidatorTextSize];
    FormatString(check, sizeof check, "Must be between %d and %d", m_minimum, m_maximum);
    ReportInvalid(object, check);
    *value = *value < m_minimum ? m_minimum : m_maximum;
}

void CScaledIntRangeValidator::Validate(CObjectBase* object, void* field)
{
    auto* value = static_cast<RHXi32*>(field);
    // INT_MIN / -1 overflows; that one quotient is clamped instead.
    if (m_divisor == -1 && *value == INT32_MIN)
        *value = INT32_MAX;
    else
        *value /= m_divisor;
    if (*value >= m_minimum && *value <= m_maximum)
        return;
    char check[kValidatorTextSize];
    FormatString(check, sizeof check, "Scaled value must be between %d and %d", m_minimum, m_maximum);
    ReportInvalid(object, check);
    *value = *value < m_minimum ? m_minimum : m_maximum;
}
