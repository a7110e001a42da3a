// CAIScriptFile: action lines. The action's declaration in ACTION gives its layout, and the layout
// says which parameters the line holds and which action fields they fill. An action is always
// returned; every problem is an error line.
#include "CAIScriptFile.h"

#include "CAIAction.h"
#include "CAIObjectType.h"

#include <vector>

namespace {

// An action with only its id set: every specifier any object, numbers 0, point (0, 0).
CAIAction AIScriptActionOf(SHORT nId)
{
    CAIAction action;
    action.m_actionID = nId;
    action.m_dest = CPoint(0, 0);
    return action;
}

// A quoted string parameter: without its first character, up to the next double quote.
CString AIScriptActionUnquote(const CString& sText)
{
    return CAIScriptFile::TextBefore(sText.Mid(sText.IsEmpty() ? 0 : 1), '"');
}

// The text between the first two double quotes (everything after the first when there is no
// second; empty when there is none).
CString AIScriptActionBetweenQuotes(const CString& sText)
{
    return CAIScriptFile::TextBefore(CAIScriptFile::TextAfter(sText, '"'), '"');
}

// Scope form of layouts 29 and 30: the second string's first six characters, padded with spaces
// to six, then the first string.
CString AIScriptActionScoped(const CString& sName, const CString& sScope)
{
    CString sResult = sScope.Left(6);
    while (sResult.GetLength() < 6) {
        sResult += ' ';
    }
    return sResult + sName;
}

// An action layout takes its parameters in steps: where the step's text comes from, what an empty
// text means, and which action field the text fills.
enum class AIScriptActionFrom {
    All, // the whole argument text
    Next, // the next parameter: the text before the first comma; the rest moves past it
    Rest, // the whole remaining text
    RestToBracket, // the remaining text before its first closing bracket
};

enum class AIScriptActionCheck {
    None, // an empty text is parsed as it is
    Required, // "Too few Parameters", and the action keeps its id only
    File, // "Must specify file name", and parsing goes on
    First, // "Must specify first name", and parsing goes on
    Second, // "Must specify second name", and parsing goes on
};

enum class AIScriptActionInto {
    Target,
    Target2,
    Dest,
    SpecificID,
    SpecificID2,
    SpecificID3,
    String1,
    String1Front, // the unquoted text put in front of the first string
    String2,
};

struct AIScriptActionStep {
    AIScriptActionFrom from;
    AIScriptActionCheck check;
    AIScriptActionInto into;
    SHORT nParameter = 0; // for a number: its 1-based position in the declaration
};

struct AIScriptActionLayout {
    SHORT nLayout;
    std::vector<AIScriptActionStep> steps;
};

// The steps of every layout taken field by field (the nested action of layout 10 and the quoted
// forms of layouts 28 to 30 are taken apart by ParseActionAt itself); null for any other layout.
const std::vector<AIScriptActionStep>* AIScriptActionStepsOf(SHORT nLayout)
{
    using From = AIScriptActionFrom;
    using Check = AIScriptActionCheck;
    using Into = AIScriptActionInto;
    const From All = From::All, Next = From::Next, Rest = From::Rest, ToBracket = From::RestToBracket;
    // E1: "Too few Parameters"; E2, E3, E4: the file, first and second name messages.
    const Check None = Check::None, E1 = Check::Required, E2 = Check::File, E3 = Check::First,
                E4 = Check::Second;
    const Into Target = Into::Target, Target2 = Into::Target2, Dest = Into::Dest;
    const Into Id1 = Into::SpecificID, Id2 = Into::SpecificID2, Id3 = Into::SpecificID3;
    const Into Str1 = Into::String1, Str1Front = Into::String1Front, Str2 = Into::String2;
    // clang-format off
    static const AIScriptActionLayout layouts[] = {
        {1, {{All, None, Dest}}},
        {2, {{Next, E1, Dest}, {Rest, None, Id1, 2}}},
        {3, {{Next, E1, Target}, {Next, E1, Id1, 2}, {Next, E1, Target2}}},
        {4, {{All, None, Target}}},
        {5, {}},
        {6, {{All, None, Id1, 1}}},
        {7, {{Next, E1, Target}, {Rest, E1, Dest}}},
        {8, {{Next, E1, Target}, {Rest, E1, Target2}}},
        {9, {{Next, E1, Target}, {Rest, E1, Id1, 2}}},
        {11, {{All, None, Str1}}},
        {12, {{Next, E2, Str1}, {Rest, None, Id1, 2}}},
        {13, {{Next, E3, Str1}, {Next, E4, Str1Front}, {Rest, None, Id1, 3}}},
        {14, {{Next, E1, Id1, 1}, {Rest, E1, Id2, 2}}},
        {15, {{Next, E2, Str1}, {Rest, E1, Target}}},
        {16, {{Next, E1, Str1}, {Rest, E1, Dest}}},
        {17, {{Next, E1, Str1}, {Next, E1, Dest}, {Rest, None, Id1, 3}}},
        {18, {{Next, E3, Str1}, {Next, E4, Str2}}},
        {19, {{Next, E1, Target}, {Next, E1, Id1, 2}, {Rest, E1, Id2, 3}}},
        {20, {{Next, E2, Str1}, {Next, None, Id1, 2}, {Next, None, Id2, 3}}},
        {21, {{Next, E2, Str1}, {Next, None, Id1, 2}, {Next, None, Id2, 3}, {Next, None, Id3, 4}}},
        {22, {{Next, E2, Str1}, {Next, E1, Target}, {Rest, None, Id1, 3}}},
        {23, {{Next, E2, Str1}, {Next, E1, Target}, {Next, None, Id1, 3}, {Rest, None, Id2, 4}}},
        {24, {{Next, E2, Str1}, {Next, E1, Target}, {Next, None, Id1, 3}, {Next, None, Id2, 4},
              {Rest, None, Id3, 5}}},
        {25, {{Next, E1, Str1}, {Next, E1, Str2}, {Next, E1, Dest}, {Rest, None, Id1, 4}}},
        {26, {{Next, E1, Str1}, {Next, E1, Str2}, {ToBracket, E1, Dest}}},
        {27, {{Next, E2, Str1}, {Next, E1, Target}, {Rest, None, Dest}}},
    };
    // clang-format on
    for (const AIScriptActionLayout& layout : layouts) {
        if (layout.nLayout == nLayout) {
            return &layout.steps;
        }
    }
    return nullptr;
}

// The action of layouts 28 and 29 without their object: "Missing First Parameter".
CAIAction AIScriptActionWithoutObject()
{
    return CAIAction(-1, CPoint(-1, -1), 0, -1);
}

} // namespace

CAIAction CAIScriptFile::ParseAction(CString sLine)
{
    if (m_nActionDepth > MAX_NESTING) {
        // Actions nested deeper are not followed, nor are the levels above completed.
        m_bActionCut = TRUE;
        AddError("Too many nested functions.");
        return AIScriptActionOf(0);
    }
    CAIAction action = ParseActionAt(sLine);
    if (m_nActionDepth == 0) {
        m_bActionCut = FALSE;
    }
    return action;
}

CAIAction CAIScriptFile::ParseActionAt(CString sLine)
{
    const CString sName = TextBefore(sLine, '(');
    CString sArgs = TextAfter(sLine, '(');
    if (sName.IsEmpty()) {
        AddError("Invalid action: No Opening bracket '('");
        return AIScriptActionOf(0);
    }
    const SHORT nId = GetActionID(sName);
    if (nId < 0) {
        return AIScriptActionOf(0);
    }
    const CString sDeclaration = GetIdTextByName(m_actionList, sName);
    if (sArgs.IsEmpty()) {
        AddError("Invalid action: Nothing after opening bracket '('");
        return AIScriptActionOf(nId);
    }
    sArgs = sArgs.Left(sArgs.GetLength() - 1);
    LONG nCount = 0;
    const SHORT nLayout = GetDeclarationLayout(sDeclaration, nCount);
    if (nCount != -1) {
        LONG nCommas = 0;
        for (int i = 0; i < sLine.GetLength(); i++) {
            if (sLine[i] == ',') {
                nCommas++;
            }
        }
        if ((nCommas > nCount - 1 && nCount > 0) || (nCount == 0 && nCommas != 0)) {
            AddError("Warning: Too many parameters:" + sLine);
        } else if (nCommas < nCount - 1 && nCount > 0) {
            AddError("Warning: Too few parameters:" + sLine);
        }
    }

    CAIAction action = AIScriptActionOf(nId);
    CString sRest = sArgs;
    // A parameter's text, taken as the step says; FALSE when a required one is empty ("Too few
    // Parameters"), after which nothing parsed so far survives.
    auto take = [&](AIScriptActionFrom from, AIScriptActionCheck check, CString& sText) {
        switch (from) {
        case AIScriptActionFrom::All:
            sText = sArgs;
            break;
        case AIScriptActionFrom::Next:
            sText = TextBefore(sRest, ',');
            sRest = TextAfter(sRest, ',');
            break;
        case AIScriptActionFrom::Rest:
            sText = sRest;
            break;
        case AIScriptActionFrom::RestToBracket:
            sText = TextBefore(sRest, ')');
            break;
        }
        if (!sText.IsEmpty()) {
            return TRUE;
        }
        switch (check) {
        case AIScriptActionCheck::None:
            break;
        case AIScriptActionCheck::Required:
            AddError("Too few Parameters");
            return FALSE;
        case AIScriptActionCheck::File:
            AddError("Must specify file name");
            break;
        case AIScriptActionCheck::First:
            AddError("Must specify first name");
            break;
        case AIScriptActionCheck::Second:
            AddError("Must specify second name");
            break;
        }
        return TRUE;
    };
    // Parameter n's IDS list, which names the values of an integer parameter.
    auto number = [&](const CString& sText, SHORT n) {
        return ParseNumber(sText, GetParameterIdsName(GetDeclarationParameter(sDeclaration, n)));
    };

    if (const std::vector<AIScriptActionStep>* pSteps = AIScriptActionStepsOf(nLayout)) {
        for (const AIScriptActionStep& step : *pSteps) {
            CString sText;
            if (!take(step.from, step.check, sText)) {
                return AIScriptActionOf(nId);
            }
            switch (step.into) {
            case AIScriptActionInto::Target:
                action.m_target = ParseObjectType(sText);
                break;
            case AIScriptActionInto::Target2:
                action.m_target2 = ParseObjectType(sText);
                break;
            case AIScriptActionInto::Dest:
                action.m_dest = ParsePoint(sText);
                break;
            case AIScriptActionInto::SpecificID:
                action.m_specificID = number(sText, step.nParameter);
                break;
            case AIScriptActionInto::SpecificID2:
                action.m_specificID2 = number(sText, step.nParameter);
                break;
            case AIScriptActionInto::SpecificID3:
                action.m_specificID3 = number(sText, step.nParameter);
                break;
            case AIScriptActionInto::String1:
                action.m_string1 = AIScriptActionUnquote(sText);
                break;
            case AIScriptActionInto::String1Front:
                action.m_string1 = AIScriptActionUnquote(sText) + action.m_string1;
                break;
            case AIScriptActionInto::String2:
                action.m_string2 = AIScriptActionUnquote(sText);
                break;
            }
        }
        return action;
    }

    switch (nLayout) {
    case 10: {
        // An actor object, then a whole action line for that actor.
        CString sActor;
        CString sInner;
        if (!take(AIScriptActionFrom::Next, AIScriptActionCheck::Required, sActor)) {
            return AIScriptActionOf(nId);
        }
        const CAIObjectType actor = ParseObjectType(sActor);
        if (!take(AIScriptActionFrom::Rest, AIScriptActionCheck::Required, sInner)) {
            return AIScriptActionOf(nId);
        }
        m_nActionDepth++;
        CAIAction inner = ParseAction(sInner);
        m_nActionDepth--;
        if (!m_bActionCut) {
            inner.m_actor = actor;
        }
        return inner;
    }
    case 28:
    case 29:
    case 30: {
        const CString s1 = AIScriptActionUnquote(sArgs);
        const CString sAfter1 = TextAfter(sArgs, ',');
        const CString s2 = AIScriptActionBetweenQuotes(sAfter1);
        const CString sAfter2 = TextAfter(sAfter1, ',');
        if (nLayout == 28) {
            if (sAfter2.IsEmpty()) {
                AddError("Missing First Parameter");
                return AIScriptActionWithoutObject();
            }
            action.m_string1 = s1;
            action.m_string2 = s2;
            action.m_target = ParseObjectType(sAfter2);
            break;
        }
        const CString s3 = AIScriptActionBetweenQuotes(sAfter2);
        if (nLayout == 29) {
            // The whole object text, as layout 28 takes it.
            const CString sObject = TextAfter(sAfter2, ',');
            if (sObject.IsEmpty()) {
                AddError("Missing First Parameter");
                return AIScriptActionWithoutObject();
            }
            action.m_target = ParseObjectType(sObject);
        }
        action.m_string1 = AIScriptActionScoped(s1, s2);
        action.m_string2 = s3;
        break;
    }
    default:
        AddError("Unknown Action:" + sName);
        break;
    }
    return action;
}
