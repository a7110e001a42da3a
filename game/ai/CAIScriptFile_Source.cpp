// CAIScriptFile: the source writer. Script records go back into the text the compiler reads: the
// block frame, one trigger line or action line per record, parameters in the order of the
// declaration's layout, ids named through the IDS lists. The writer never stops: an id that is not
// in its list gives an empty name, a value that is not in its list is written in decimal.
//
// Every parameter is written from the fields the line parsers fill for its layout, so text the
// writer produces compiles back to the record it came from:
// - a split string (two strings kept as one) is written second part first: the parsers put the
//   second string in front of the first;
// - the innermost object function is written as a bare identifier, since "Name()" reads as that
//   function applied to the caller;
// - a specifier with no name and no object function always shows its type list, since an empty
//   object parameter reads as the caller.
#include "CAIScriptFile.h"

#include "CAIAction.h"
#include "CAICondition.h"
#include "CAIConditionResponse.h"
#include "CAIObjectType.h"
#include "CAIResponse.h"
#include "CAIResponseSet.h"
#include "CAIScript.h"
#include "CAITrigger.h"

#include <vector>

namespace {

// The IDS lists of the type-list fields, in field order.
const char* const AISCRIPTSOURCE_FIELD_LISTS[]
    = { "EA", "GENERAL", "RACE", "CLASS", "SPECIFIC", "GENDER", "ALIGN" };

// The layout that the action parser takes as an actor object and a whole action line.
constexpr SHORT AISCRIPTSOURCE_ACTOR_LAYOUT = 10;

// The empty specifier: all type bytes 0, instance -1, no name, no object functions.
CAIObjectType AIScriptSourceEmpty()
{
    return CAIObjectType(0, 0, 0, 0, 0, 0, 0, -1);
}

// The specifier is the empty one in every field the compiled form keeps.
BOOL AIScriptSourceIsEmpty(const CAIObjectType& type)
{
    if (!type.Equals(AIScriptSourceEmpty()) || !type.m_name.IsEmpty()) {
        return FALSE;
    }
    for (BYTE nCode : type.m_specialCase) {
        if (nCode != 0) {
            return FALSE;
        }
    }
    return TRUE;
}

CString AIScriptSourceQuoted(const CString& sText)
{
    return "\"" + sText + "\"";
}

// A string kept as one out of two: the parsers put the second string's text (its first six
// characters) in front of the first's.
CString AIScriptSourceSplit(const CString& sText)
{
    const int nSplit = sText.GetLength() < 6 ? sText.GetLength() : 6;
    return AIScriptSourceQuoted(sText.Mid(nSplit)) + "," + AIScriptSourceQuoted(sText.Left(nSplit));
}

CString AIScriptSourcePoint(const CPoint& pt)
{
    CString s;
    s.Format("[%d.%d]", static_cast<int>(pt.x), static_cast<int>(pt.y));
    return s;
}

// One parameter of a line and the field it is written from.
enum class AIScriptSourceField {
    Cause, // the trigger's object
    Target,
    Target2,
    Dest,
    SpecificID,
    SpecificID2,
    SpecificID3,
    String1,
    Split, // m_string1 as two strings
    String2,
};

struct AIScriptSourceParameter {
    AIScriptSourceField field;
    SHORT nParameter = 0; // for a number: its 1-based position in the declaration
};

struct AIScriptSourceLayout {
    SHORT nLayout;
    std::vector<AIScriptSourceParameter> parameters;
};

using Field = AIScriptSourceField;

// clang-format off
const AIScriptSourceLayout AISCRIPTSOURCE_TRIGGERS[] = {
    {4, {{Field::Cause}}},
    {5, {}},
    {6, {{Field::SpecificID, 1}}},
    {9, {{Field::Cause}, {Field::SpecificID, 2}}},
    {11, {{Field::String1}}},
    {12, {{Field::String1}, {Field::SpecificID, 2}}},
    {13, {{Field::Split}, {Field::SpecificID, 3}}},
    {14, {{Field::SpecificID, 1}, {Field::SpecificID2, 2}}},
    {15, {{Field::String1}, {Field::Cause}}},
    {18, {{Field::String1}, {Field::String2}}},
    {19, {{Field::Cause}, {Field::SpecificID, 2}, {Field::SpecificID2, 3}}},
    {22, {{Field::String1}, {Field::Cause}, {Field::SpecificID, 3}}},
};

const AIScriptSourceLayout AISCRIPTSOURCE_ACTIONS[] = {
    {1, {{Field::Dest}}},
    {2, {{Field::Dest}, {Field::SpecificID, 2}}},
    {3, {{Field::Target}, {Field::SpecificID, 2}, {Field::Target2}}},
    {4, {{Field::Target}}},
    {5, {}},
    {6, {{Field::SpecificID, 1}}},
    {7, {{Field::Target}, {Field::Dest}}},
    {8, {{Field::Target}, {Field::Target2}}},
    {9, {{Field::Target}, {Field::SpecificID, 2}}},
    {11, {{Field::String1}}},
    {12, {{Field::String1}, {Field::SpecificID, 2}}},
    {13, {{Field::Split}, {Field::SpecificID, 3}}},
    {14, {{Field::SpecificID, 1}, {Field::SpecificID2, 2}}},
    {15, {{Field::String1}, {Field::Target}}},
    {16, {{Field::String1}, {Field::Dest}}},
    {17, {{Field::String1}, {Field::Dest}, {Field::SpecificID, 3}}},
    {18, {{Field::String1}, {Field::String2}}},
    {19, {{Field::Target}, {Field::SpecificID, 2}, {Field::SpecificID2, 3}}},
    {20, {{Field::String1}, {Field::SpecificID, 2}, {Field::SpecificID2, 3}}},
    {21, {{Field::String1}, {Field::SpecificID, 2}, {Field::SpecificID2, 3}, {Field::SpecificID3, 4}}},
    {22, {{Field::String1}, {Field::Target}, {Field::SpecificID, 3}}},
    {23, {{Field::String1}, {Field::Target}, {Field::SpecificID, 3}, {Field::SpecificID2, 4}}},
    {24, {{Field::String1}, {Field::Target}, {Field::SpecificID, 3}, {Field::SpecificID2, 4}, {Field::SpecificID3, 5}}},
    {25, {{Field::String1}, {Field::String2}, {Field::Dest}, {Field::SpecificID, 4}}},
    {26, {{Field::String1}, {Field::String2}, {Field::Dest}}},
    {27, {{Field::String1}, {Field::Target}, {Field::Dest}}},
};
// clang-format on

template <size_t N>
const std::vector<AIScriptSourceParameter>* AIScriptSourceFind(
    const AIScriptSourceLayout (&table)[N], SHORT nLayout)
{
    for (const AIScriptSourceLayout& layout : table) {
        if (layout.nLayout == nLayout) {
            return &layout.parameters;
        }
    }
    return nullptr;
}

} // namespace

BOOL CAIScriptFile::AppendSource(const CString& sText)
{
    m_sOutput += sText;
    return TRUE;
}

void CAIScriptFile::ScriptToSource(const CAIScript& script)
{
    POSITION pos = script.m_caList.GetHeadPosition();
    while (pos != nullptr) {
        ConditionResponseToSource(*script.m_caList.GetNext(pos));
    }
}

void CAIScriptFile::ConditionResponseToSource(const CAIConditionResponse& block)
{
    AppendSource("IF\n");
    ConditionToSource(block.m_condition);
    AppendSource("THEN\n");
    ResponseSetToSource(block.m_responseSet);
    AppendSource("END\n\n");
}

void CAIScriptFile::ConditionToSource(const CAICondition& condition)
{
    POSITION pos = condition.GetHeadPosition();
    while (pos != nullptr) {
        TriggerToSource(*condition.GetNext(pos));
    }
}

void CAIScriptFile::ResponseSetToSource(const CAIResponseSet& responseSet)
{
    POSITION pos = responseSet.GetHeadPosition();
    while (pos != nullptr) {
        ResponseToSource(*responseSet.GetNext(pos));
    }
}

void CAIScriptFile::ResponseToSource(const CAIResponse& response)
{
    CString sLine;
    sLine.Format("\tRESPONSE #%d\n", static_cast<int>(response.m_weight));
    AppendSource(sLine);
    POSITION pos = response.m_actionList.GetHeadPosition();
    while (pos != nullptr) {
        ActionToSource(*response.m_actionList.GetNext(pos));
    }
}

void CAIScriptFile::TriggerToSource(const CAITrigger& trigger)
{
    const CString sDeclaration = GetIdText(m_triggerList, trigger.m_triggerID);
    LONG nCount = 0;
    const SHORT nLayout = GetDeclarationLayout(sDeclaration, nCount);
    CString sParameters;
    if (const std::vector<AIScriptSourceParameter>* pParameters
        = AIScriptSourceFind(AISCRIPTSOURCE_TRIGGERS, nLayout)) {
        for (const AIScriptSourceParameter& parameter : *pParameters) {
            if (&parameter != &pParameters->front()) {
                sParameters += ",";
            }
            const CString sIds
                = GetParameterIdsName(GetDeclarationParameter(sDeclaration, parameter.nParameter));
            switch (parameter.field) {
            case Field::Cause:
                sParameters += ObjectTypeText(trigger.m_triggerCause);
                break;
            case Field::SpecificID:
                sParameters += ValueText(trigger.m_specificID, sIds);
                break;
            case Field::SpecificID2:
                sParameters += ValueText(trigger.m_specificID2, sIds);
                break;
            case Field::String1:
                sParameters += AIScriptSourceQuoted(trigger.m_string1);
                break;
            case Field::Split:
                sParameters += AIScriptSourceSplit(trigger.m_string1);
                break;
            case Field::String2:
                sParameters += AIScriptSourceQuoted(trigger.m_string2);
                break;
            default:
                break;
            }
        }
    } else {
        AddError("Parser Error: Unknown statement");
    }
    AppendSource(CString("\t") + ((trigger.m_flags & 1) != 0 ? "!" : "") + GetDeclarationName(sDeclaration)
        + "(" + sParameters + ")\n");
}

void CAIScriptFile::ActionToSource(CAIAction action)
{
    AppendSource("\t\t" + ActionText(action) + "\n");
}

CString CAIScriptFile::ActionText(const CAIAction& action)
{
    const CString sDeclaration = GetIdText(m_actionList, action.m_actionID);
    LONG nCount = 0;
    const SHORT nLayout = GetDeclarationLayout(sDeclaration, nCount);
    CString sParameters;
    if (const std::vector<AIScriptSourceParameter>* pParameters
        = AIScriptSourceFind(AISCRIPTSOURCE_ACTIONS, nLayout)) {
        for (const AIScriptSourceParameter& parameter : *pParameters) {
            if (&parameter != &pParameters->front()) {
                sParameters += ",";
            }
            const CString sIds
                = GetParameterIdsName(GetDeclarationParameter(sDeclaration, parameter.nParameter));
            switch (parameter.field) {
            case Field::Target:
                sParameters += ObjectTypeText(action.m_target);
                break;
            case Field::Target2:
                sParameters += ObjectTypeText(action.m_target2);
                break;
            case Field::Dest:
                sParameters += AIScriptSourcePoint(action.m_dest);
                break;
            case Field::SpecificID:
                sParameters += ValueText(action.m_specificID, sIds);
                break;
            case Field::SpecificID2:
                sParameters += ValueText(action.m_specificID2, sIds);
                break;
            case Field::SpecificID3:
                sParameters += ValueText(action.m_specificID3, sIds);
                break;
            case Field::String1:
                sParameters += AIScriptSourceQuoted(action.m_string1);
                break;
            case Field::Split:
                sParameters += AIScriptSourceSplit(action.m_string1);
                break;
            case Field::String2:
                sParameters += AIScriptSourceQuoted(action.m_string2);
                break;
            default:
                break;
            }
        }
    }
    const CString sText = GetDeclarationName(sDeclaration) + "(" + sParameters + ")";
    if (AIScriptSourceIsEmpty(action.m_actor)) {
        return sText;
    }
    // Carried out by another object: inside the first declaration that names an actor and an
    // action (the compiler keeps the inner action with the actor set, the outer id is not kept).
    POSITION pos = m_actionList.m_idList.GetHeadPosition();
    while (pos != nullptr) {
        const CAIId* pId = m_actionList.m_idList.GetNext(pos);
        LONG nActorCount = 0;
        if (GetDeclarationLayout(pId->m_line, nActorCount) == AISCRIPTSOURCE_ACTOR_LAYOUT) {
            return GetDeclarationName(pId->m_line) + "(" + ObjectTypeText(action.m_actor) + "," + sText + ")";
        }
    }
    return sText;
}

void CAIScriptFile::ObjectTypeToSource(CAIObjectType type)
{
    AppendSource(ObjectTypeText(type));
}

CString CAIScriptFile::ObjectTypeText(const CAIObjectType& type)
{
    const BYTE aBytes[7] = { type.GetEA(), type.GetGeneral(), type.GetRace(), type.GetClass(),
        type.GetSpecifics(), type.GetGender(), type.GetAlignment() };
    INT nFunctions = 0;
    while (nFunctions < 5 && type.m_specialCase[nFunctions] != 0) {
        nFunctions++;
    }
    CString sName = type.m_name;
    sName.TrimLeft();
    sName.TrimRight();

    CString sInner;
    if (!sName.IsEmpty()) {
        sInner = AIScriptSourceQuoted(sName);
    } else if (nFunctions == 0 || !AIScriptSourceEmpty().OfType(type, FALSE, FALSE, FALSE)) {
        sInner = "[";
        for (INT i = 0; i < 7; i++) {
            if (i > 0) {
                sInner += ".";
            }
            sInner += ValueText(aBytes[i], AISCRIPTSOURCE_FIELD_LISTS[i]);
        }
        sInner += "]";
    }

    CString sText;
    INT nClose = 0;
    for (INT i = nFunctions - 1; i >= 0; i--) {
        CString sFunction = GetIdText(m_objectList, type.m_specialCase[i]);
        sFunction.TrimLeft();
        sFunction.TrimRight();
        if (i == 0 && sInner.IsEmpty()) {
            // The innermost function over nothing is an identifier.
            sText += sFunction;
        } else {
            sText += sFunction + "(";
            nClose++;
        }
    }
    sText += sInner;
    for (INT i = 0; i < nClose; i++) {
        sText += ")";
    }
    return sText;
}

void CAIScriptFile::ValueToSource(LONG nValue, const CString& sIdsName)
{
    AppendSource(ValueText(nValue, sIdsName));
}

CString CAIScriptFile::ValueText(LONG nValue, const CString& sIdsName)
{
    CAIIdList list;
    if (!sIdsName.IsEmpty()) {
        LoadIdList(list, sIdsName);
    }
    if (const CAIId* pId = list.Find(nValue)) {
        return pId->m_line;
    }
    CString s;
    s.Format("%d", static_cast<int>(nValue));
    return s;
}

void CAIScriptFile::CompiledTextToSource(const CString& sCompiled)
{
    CAIScript script;
    script.ReadFromBuffer(
        reinterpret_cast<const BYTE*>(static_cast<const char*>(sCompiled)), sCompiled.GetLength());
    ScriptToSource(script);
}
