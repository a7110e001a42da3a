// CAIScriptFile: trigger lines. The trigger's declaration in TRIGGER gives its layout, and the
// layout says which parameters the line holds and which trigger fields they fill.
#include "CAIScriptFile.h"

#include "CAICondition.h"
#include "CAIObjectType.h"
#include "CAITrigger.h"

#include <vector>

namespace {

// Commas of a line, those inside quoted strings included.
LONG AIScriptTriggerCommas(const CString& sLine)
{
    LONG nCommas = 0;
    for (int i = 0; i < sLine.GetLength(); i++) {
        if (sLine[i] == ',') {
            nCommas++;
        }
    }
    return nCommas;
}

// The text of a quoted string field: without its first character, cut before the next double
// quote.
CString AIScriptTriggerString(const CString& sField)
{
    return CAIScriptFile::TextBefore(sField.Mid(sField.IsEmpty() ? 0 : 1), '"');
}

// The last field: the rest without its last character (the closing bracket).
CString AIScriptTriggerLast(const CString& sRest)
{
    return sRest.Left(sRest.IsEmpty() ? 0 : sRest.GetLength() - 1);
}

// A trigger layout takes its fields in steps: where the step's text comes from, what an empty
// text means, and which trigger field the text fills.
enum class AIScriptTriggerFrom {
    // The whole rest, a string taken as it stands.
    All,
    // The next field: the text before the first ','; the rest becomes the text after it.
    Next,
    // The last field: the rest without its closing bracket.
    Last,
    // A string taken from the whole rest, after which the rest becomes the text after its first ','.
    Quoted,
};

enum class AIScriptTriggerCheck {
    None, // an empty text is parsed as it is
    Missing, // "Missing First Parameter", and the line is rejected
    MissingSecond, // "Missing Second Parameter", and the line is rejected
    First, // "Must specify first name", and parsing goes on
    Second, // "Must specify second name", and parsing goes on
};

enum class AIScriptTriggerInto {
    Cause,
    SpecificID,
    SpecificID2,
    String1,
    String1Front, // the string put in front of the first string
    String2,
};

struct AIScriptTriggerStep {
    AIScriptTriggerFrom from;
    AIScriptTriggerCheck check;
    AIScriptTriggerInto into;
    SHORT nParameter = 0; // for a number: its 1-based position in the declaration
};

struct AIScriptTriggerLayout {
    SHORT nLayout;
    std::vector<AIScriptTriggerStep> steps;
};

// The steps of every layout the parser takes; null for any other layout.
const std::vector<AIScriptTriggerStep>* AIScriptTriggerStepsOf(SHORT nLayout)
{
    using From = AIScriptTriggerFrom;
    using Check = AIScriptTriggerCheck;
    using Into = AIScriptTriggerInto;
    const From All = From::All, Next = From::Next, Last = From::Last, Quoted = From::Quoted;
    const Check None = Check::None, Missing = Check::Missing, Missing2 = Check::MissingSecond;
    const Check First = Check::First, Second = Check::Second;
    const Into Cause = Into::Cause, Id1 = Into::SpecificID, Id2 = Into::SpecificID2;
    const Into Str1 = Into::String1, Str1Front = Into::String1Front, Str2 = Into::String2;
    // clang-format off
    static const AIScriptTriggerLayout layouts[] = {
        {4, {{Last, Missing, Cause}}},
        {5, {}},
        {6, {{Last, Missing, Id1, 1}}},
        {9, {{Next, Missing, Cause}, {Last, Missing2, Id1, 2}}},
        {11, {{All, None, Str1}}},
        {12, {{Next, First, Str1}, {Last, None, Id1, 2}}},
        {13, {{Next, First, Str1}, {Next, Second, Str1Front}, {Last, None, Id1, 3}}},
        {14, {{Next, Missing, Id1, 1}, {Last, Missing, Id2, 2}}},
        {15, {{Quoted, None, Str1}, {Last, Missing, Cause}}},
        {18, {{Next, First, Str1}, {Next, Second, Str2}}},
        {19, {{Next, Missing, Cause}, {Next, Missing, Id1, 2}, {Last, Missing, Id2, 3}}},
        {22, {{Quoted, None, Str1}, {Next, Missing, Cause}, {Last, None, Id1, 3}}},
    };
    // clang-format on
    for (const AIScriptTriggerLayout& layout : layouts) {
        if (layout.nLayout == nLayout) {
            return &layout.steps;
        }
    }
    return nullptr;
}

} // namespace

SHORT CAIScriptFile::ParseTrigger(CString sLine)
{
    CAITrigger trigger(0, 0);
    if (!sLine.IsEmpty() && sLine[0] == '!') {
        trigger.m_flags |= 1;
        sLine = sLine.Mid(1);
    }
    const CString sName = TextBefore(sLine, '(');
    CString sRest = TextAfter(sLine, '(');
    if (sName.IsEmpty()) {
        AddError("Invlaid trigger: No Opening bracket '('");
        return -1;
    }
    trigger.m_triggerID = GetTriggerID(sName);
    const CString sDeclaration = GetIdTextByName(m_triggerList, sName);
    if (trigger.m_triggerID < 0) {
        return -1;
    }
    if (sRest.IsEmpty()) {
        AddError("Invalid trigger: Nothing after opening bracket '('");
        return -1;
    }

    LONG nCount = 0;
    const SHORT nLayout = GetDeclarationLayout(sDeclaration, nCount);
    if (nCount != -1) {
        const LONG nCommas = AIScriptTriggerCommas(sLine);
        if ((nCount > 0 && nCommas > nCount - 1) || (nCount == 0 && nCommas > 0)) {
            AddError("Warning: Too many parameters:" + sLine);
        } else if (nCount > 0 && nCommas < nCount - 1) {
            AddError("Warning: Too few parameters:" + sLine);
        }
    }

    // A field's text, taken as the step says; FALSE when an empty one rejects the line.
    auto take = [&](AIScriptTriggerFrom from, AIScriptTriggerCheck check, CString& sField) {
        switch (from) {
        case AIScriptTriggerFrom::All:
            sField = sRest;
            break;
        case AIScriptTriggerFrom::Next:
            sField = TextBefore(sRest, ',');
            sRest = TextAfter(sRest, ',');
            break;
        case AIScriptTriggerFrom::Last:
            sField = AIScriptTriggerLast(sRest);
            break;
        case AIScriptTriggerFrom::Quoted:
            sField = sRest;
            sRest = TextAfter(sRest, ',');
            break;
        }
        if (!sField.IsEmpty()) {
            return TRUE;
        }
        switch (check) {
        case AIScriptTriggerCheck::None:
            break;
        case AIScriptTriggerCheck::Missing:
            AddError("Missing First Parameter");
            return FALSE;
        case AIScriptTriggerCheck::MissingSecond:
            AddError("Missing Second Parameter");
            return FALSE;
        case AIScriptTriggerCheck::First:
            AddError("Must specify first name");
            break;
        case AIScriptTriggerCheck::Second:
            AddError("Must specify second name");
            break;
        }
        return TRUE;
    };
    // Parameter k's IDS list, which names the values of an integer parameter.
    auto number = [&](const CString& sField, SHORT k) {
        return ParseNumber(sField, GetParameterIdsName(GetDeclarationParameter(sDeclaration, k)));
    };

    const std::vector<AIScriptTriggerStep>* pSteps = AIScriptTriggerStepsOf(nLayout);
    if (pSteps == nullptr) {
        // Appended all the same, with its id, its flags and the start values.
        AddError("Parser Error: Unknown statement");
    } else {
        for (const AIScriptTriggerStep& step : *pSteps) {
            CString sField;
            if (!take(step.from, step.check, sField)) {
                return -1;
            }
            switch (step.into) {
            case AIScriptTriggerInto::Cause:
                trigger.m_triggerCause = ParseObjectType(sField);
                break;
            case AIScriptTriggerInto::SpecificID:
                trigger.m_specificID = number(sField, step.nParameter);
                break;
            case AIScriptTriggerInto::SpecificID2:
                trigger.m_specificID2 = number(sField, step.nParameter);
                break;
            case AIScriptTriggerInto::String1:
                trigger.m_string1 = AIScriptTriggerString(sField);
                break;
            case AIScriptTriggerInto::String1Front:
                // The second string (a scope) first, then the first (the name).
                trigger.m_string1 = AIScriptTriggerString(sField) + trigger.m_string1;
                break;
            case AIScriptTriggerInto::String2:
                trigger.m_string2 = AIScriptTriggerString(sField);
                break;
            }
        }
    }

    if (m_pCondition == nullptr) {
        NewCondition();
    }
    m_pCondition->AddTrigger(trigger);
    return 1;
}
