// CAIScriptFile: action lines. The action's declaration in ACTION gives its layout, and the layout
// says which parameters the line holds and which action fields they fill. An action is always
// returned; every problem is an error line.
#include "CAIScriptFile.h"

#include "CAIAction.h"
#include "CAIObjectType.h"

namespace {

// An action with only its id set: every specifier any object, numbers 0, point (0, 0).
CAIAction AIScriptActionOf(SHORT nId)
{
    // The point is set explicitly so that the result does not hang on what the default constructor
    // leaves in m_dest. Failed parses return this value too, with either id 0 or the action's own
    // id.
    CAIAction action;
    action.m_actionID = nId;
    action.m_dest = CPoint(0, 0);
    return action;
}

// A quoted string parameter: without its first character, up to the next double quote.
CString AIScriptActionUnquote(const CString& sText)
{
    // The first character is dropped unchecked, so the text must begin with its quote: "abc" in
    // quotes gives abc, but with a space in front the space is dropped and the cut falls at the
    // opening quote. The test for empty text keeps Mid within the string.
    return CAIScriptFile::TextBefore(sText.Mid(sText.IsEmpty() ? 0 : 1), '"');
}

// The text between the first two double quotes (everything after the first when there is no
// second; empty when there is none).
CString AIScriptActionBetweenQuotes(const CString& sText)
{
    // Unlike AIScriptActionUnquote, this skips whatever stands before the opening quote, such as a
    // space after a comma.
    return CAIScriptFile::TextBefore(CAIScriptFile::TextAfter(sText, '"'), '"');
}

// Scope form of layouts 29 and 30: the second string's first six characters, padded with spaces
// to six, then the first string.
CString AIScriptActionScoped(const CString& sName, const CString& sScope)
{
    // The prefix must come out exactly six characters wide so that the name starts at a fixed
    // position. Name Lock with scope AR01 gives AR01, two spaces, then Lock; scope AR01000 is cut
    // to AR0100 and gives AR0100Lock.
    CString sResult = sScope.Left(6);
    while (sResult.GetLength() < 6) {
        sResult += ' ';
    }
    return sResult + sName;
}

} // namespace

// Recursive entry point: layout 10 calls it again for the inner action with m_nActionDepth raised
// by one. The outermost call runs at depth 0, so depths up to and including MAX_NESTING are parsed
// and the next one is refused.
CAIAction CAIScriptFile::ParseAction(CString sLine)
{
    if (m_nActionDepth > MAX_NESTING) {
        // Actions nested deeper are not followed, nor are the levels above completed.
        m_bActionCut = TRUE;
        AddError("Too many nested functions.");
        return AIScriptActionOf(0);
    }
    CAIAction action = ParseActionAt(sLine);
    // Only the outermost call clears the flag. Clearing it at a deeper level would let the levels
    // above go on to set an actor on an action that was cut off.
    if (m_nActionDepth == 0) {
        m_bActionCut = FALSE;
    }
    return action;
}

// Resolves the name to an id and a declaration, checks the parameter count, then lets the layout's
// branch fill the fields. An unusable name gives id 0; once the name is known, most failures keep
// its id.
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
    // A call without parameters does not end up here, because its closing bracket is still in
    // sArgs at this point.
    if (sArgs.IsEmpty()) {
        AddError("Invalid action: Nothing after opening bracket '('");
        return AIScriptActionOf(nId);
    }
    // Removes the closing bracket by position, without looking at it, so the line must end with
    // it. In Outer(a,Inner(b)) this leaves a,Inner(b), and the inner action keeps its own bracket
    // for the nested call to remove.
    sArgs = sArgs.Left(sArgs.GetLength() - 1);
    LONG nCount = 0;
    const SHORT nLayout = GetDeclarationLayout(sDeclaration, nCount);
    // A count of -1 marks layout 10, whose inner action brings its own commas, so no fixed number
    // can be checked.
    if (nCount != -1) {
        LONG nCommas = 0;
        for (int i = 0; i < sLine.GetLength(); i++) {
            if (sLine[i] == ',') {
                nCommas++;
            }
        }
        // A declaration with n parameters needs n - 1 commas: for 3, two are right, three warn of
        // too many and one of too few. With 0 parameters, one comma is already too many. These are
        // warnings only, and parsing goes on.
        if ((nCommas > nCount - 1 && nCount > 0) || (nCount == 0 && nCommas != 0)) {
            AddError("Warning: Too many parameters:" + sLine);
        } else if (nCommas < nCount - 1 && nCount > 0) {
            AddError("Warning: Too few parameters:" + sLine);
        }
    }

    CAIAction action = AIScriptActionOf(nId);
    CString sRest = sArgs;
    // The next parameter: the text before the first comma; the rest becomes the text after it.
    auto next = [&]() {
        // The split is at the first comma, even one inside quotes or brackets. Both lines work on
        // the shared sRest, so calls must follow parameter order; many branches read their last
        // parameter straight from sRest.
        const CString sParameter = TextBefore(sRest, ',');
        sRest = TextAfter(sRest, ',');
        return sParameter;
    };
    // Parameter n's IDS list, which names the values of an integer parameter.
    auto number = [&](const CString& sText, SHORT n) {
        // n is the 1-based position in the declaration, not the count of numbers so far: in a
        // string, object, integer layout the integer is 3. A wrong n would look names up in
        // another parameter's list.
        return ParseNumber(sText, GetParameterIdsName(GetDeclarationParameter(sDeclaration, n)));
    };
    // A required parameter that is empty: "Too few Parameters" and nothing parsed survives.
    BOOL bTooFew = FALSE;
    // Reports once and then keeps returning FALSE. The branch must break on FALSE; the check after
    // the switch then discards the fields already filled.
    auto required = [&](const CString& sText) {
        if (sText.IsEmpty() && !bTooFew) {
            bTooFew = TRUE;
            AddError("Too few Parameters");
        }
        return !bTooFew;
    };
    // Milder than required: the error is logged, but the branch continues and the action keeps its
    // other fields.
    auto named = [&](const CString& sText, const char* szMessage) {
        if (sText.IsEmpty()) {
            AddError(szMessage);
        }
    };
    static const char* const szFile = "Must specify file name";
    static const char* const szFirst = "Must specify first name";
    static const char* const szSecond = "Must specify second name";

    switch (nLayout) {
    case 1:
        action.m_dest = ParsePoint(sArgs);
        break;
    case 2: {
        const CString p1 = next();
        if (!required(p1)) {
            break;
        }
        action.m_dest = ParsePoint(p1);
        action.m_specificID = number(sRest, 2);
        break;
    }
    case 3: {
        const CString p1 = next();
        if (!required(p1)) {
            break;
        }
        action.m_target = ParseObjectType(p1);
        const CString p2 = next();
        if (!required(p2)) {
            break;
        }
        action.m_specificID = number(p2, 2);
        const CString p3 = next();
        if (!required(p3)) {
            break;
        }
        action.m_target2 = ParseObjectType(p3);
        break;
    }
    case 4:
        // An empty object is accepted here and ParseObjectType reads it as Myself, whereas layouts
        // with several parameters pass objects through required and treat an empty one as an
        // error.
        action.m_target = ParseObjectType(sArgs);
        break;
    case 5:
        break;
    case 6:
        action.m_specificID = number(sArgs, 1);
        break;
    case 7: {
        const CString p1 = next();
        if (!required(p1)) {
            break;
        }
        action.m_target = ParseObjectType(p1);
        if (!required(sRest)) {
            break;
        }
        action.m_dest = ParsePoint(sRest);
        break;
    }
    case 8: {
        const CString p1 = next();
        if (!required(p1)) {
            break;
        }
        action.m_target = ParseObjectType(p1);
        if (!required(sRest)) {
            break;
        }
        action.m_target2 = ParseObjectType(sRest);
        break;
    }
    case 9: {
        const CString p1 = next();
        if (!required(p1)) {
            break;
        }
        action.m_target = ParseObjectType(p1);
        if (!required(sRest)) {
            break;
        }
        action.m_specificID = number(sRest, 2);
        break;
    }
    case 10: {
        const CString p1 = next();
        if (!required(p1)) {
            break;
        }
        // The actor is parsed before the inner action, so its error lines come first.
        const CAIObjectType actor = ParseObjectType(p1);
        if (!required(sRest)) {
            break;
        }
        // The raised depth must surround the nested call, or the nesting limit would never be
        // reached and the inner call would clear m_bActionCut itself.
        m_nActionDepth++;
        CAIAction inner = ParseAction(sRest);
        m_nActionDepth--;
        // Overwrites any actor the inner action already has, so with two nested layout 10 actions
        // the outermost actor wins. After a cut the id 0 action passes up unchanged.
        if (!m_bActionCut) {
            inner.m_actor = actor;
        }
        // The outer action's id is dropped: the result is the inner action with an actor. The
        // writer restores a wrapper from m_actor.
        return inner;
    }
    case 11:
        // Takes the whole argument text, so a comma inside the quotes stays in the string, though
        // the count check above still warns about it.
        action.m_string1 = AIScriptActionUnquote(sArgs);
        break;
    case 12: {
        const CString p1 = next();
        named(p1, szFile);
        action.m_string1 = AIScriptActionUnquote(p1);
        action.m_specificID = number(sRest, 2);
        break;
    }
    case 13: {
        const CString a = next();
        named(a, szFirst);
        const CString b = next();
        named(b, szSecond);
        action.m_specificID = number(sRest, 3);
        // The second string goes in front, uncut and unpadded: Bob and AR0100 give AR0100Bob. The
        // source writer splits after six characters and swaps the parts back.
        action.m_string1 = AIScriptActionUnquote(b) + AIScriptActionUnquote(a);
        break;
    }
    case 14: {
        const CString p1 = next();
        if (!required(p1)) {
            break;
        }
        action.m_specificID = number(p1, 1);
        if (!required(sRest)) {
            break;
        }
        action.m_specificID2 = number(sRest, 2);
        break;
    }
    case 15: {
        const CString p1 = next();
        named(p1, szFile);
        action.m_string1 = AIScriptActionUnquote(p1);
        if (!required(sRest)) {
            break;
        }
        action.m_target = ParseObjectType(sRest);
        break;
    }
    case 16: {
        const CString p1 = next();
        if (!required(p1)) {
            break;
        }
        action.m_string1 = AIScriptActionUnquote(p1);
        if (!required(sRest)) {
            break;
        }
        action.m_dest = ParsePoint(sRest);
        break;
    }
    case 17: {
        const CString p1 = next();
        if (!required(p1)) {
            break;
        }
        action.m_string1 = AIScriptActionUnquote(p1);
        const CString p2 = next();
        if (!required(p2)) {
            break;
        }
        action.m_dest = ParsePoint(p2);
        action.m_specificID = number(sRest, 3);
        break;
    }
    case 18: {
        const CString p1 = next();
        named(p1, szFirst);
        const CString p2 = next();
        named(p2, szSecond);
        action.m_string1 = AIScriptActionUnquote(p1);
        action.m_string2 = AIScriptActionUnquote(p2);
        break;
    }
    case 19: {
        const CString p1 = next();
        if (!required(p1)) {
            break;
        }
        action.m_target = ParseObjectType(p1);
        const CString p2 = next();
        if (!required(p2)) {
            break;
        }
        action.m_specificID = number(p2, 2);
        if (!required(sRest)) {
            break;
        }
        action.m_specificID2 = number(sRest, 3);
        break;
    }
    case 20: {
        const CString p1 = next();
        named(p1, szFile);
        action.m_string1 = AIScriptActionUnquote(p1);
        // These numbers are not passed through required, so an empty one goes to ParseNumber as it
        // is. Layout 21 does the same.
        action.m_specificID = number(next(), 2);
        action.m_specificID2 = number(next(), 3);
        break;
    }
    case 21: {
        const CString p1 = next();
        named(p1, szFile);
        action.m_string1 = AIScriptActionUnquote(p1);
        action.m_specificID = number(next(), 2);
        action.m_specificID2 = number(next(), 3);
        action.m_specificID3 = number(next(), 4);
        break;
    }
    case 22:
    case 23:
    case 24:
    // The four layouts share a string and an object and differ only in what follows, so the
    // numbers start at declaration position 3.
    case 27: {
        const CString p1 = next();
        named(p1, szFile);
        action.m_string1 = AIScriptActionUnquote(p1);
        const CString p2 = next();
        if (!required(p2)) {
            break;
        }
        action.m_target = ParseObjectType(p2);
        if (nLayout == 22) {
            action.m_specificID = number(sRest, 3);
        } else if (nLayout == 23) {
            action.m_specificID = number(next(), 3);
            action.m_specificID2 = number(sRest, 4);
        } else if (nLayout == 24) {
            action.m_specificID = number(next(), 3);
            action.m_specificID2 = number(next(), 4);
            action.m_specificID3 = number(sRest, 5);
        } else {
            action.m_dest = ParsePoint(sRest);
        }
        break;
    }
    case 25:
    case 26: {
        const CString p1 = next();
        if (!required(p1)) {
            break;
        }
        action.m_string1 = AIScriptActionUnquote(p1);
        const CString p2 = next();
        if (!required(p2)) {
            break;
        }
        action.m_string2 = AIScriptActionUnquote(p2);
        if (nLayout == 25) {
            const CString p3 = next();
            if (!required(p3)) {
                break;
            }
            action.m_dest = ParsePoint(p3);
            action.m_specificID = number(sRest, 4);
        } else {
            // The closing bracket was normally removed already, so this takes all of sRest; if
            // another bracket is there, the text from it on is ignored.
            const CString sPoint = TextBefore(sRest, ')');
            if (!required(sPoint)) {
                break;
            }
            action.m_dest = ParsePoint(sPoint);
        }
        break;
    }
    case 28:
    case 29:
    case 30: {
        // These layouts cut sArgs themselves instead of using next(), as each later string is
        // found by its own quotes after a comma.
        const CString s1 = AIScriptActionUnquote(sArgs);
        const CString sAfter1 = TextAfter(sArgs, ',');
        const CString s2 = AIScriptActionBetweenQuotes(sAfter1);
        const CString sAfter2 = TextAfter(sAfter1, ',');
        if (nLayout == 28) {
            if (sAfter2.IsEmpty()) {
                AddError("Missing First Parameter");
                // This bypasses the bTooFew route: the action's id and the strings already read
                // are not kept, and the caller gets a record built from -1 values.
                CAIAction failed(-1, CPoint(-1, -1), 0, -1);
                return failed;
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
                CAIAction failed(-1, CPoint(-1, -1), 0, -1);
                return failed;
            }
            action.m_target = ParseObjectType(sObject);
        }
        // Layout 30 has no object, so m_target stays the empty specifier; the third string goes to
        // m_string2 unscoped.
        action.m_string1 = AIScriptActionScoped(s1, s2);
        action.m_string2 = s3;
        break;
    }
    default:
        // Reached when GetDeclarationLayout returns -1, for parameter types or a sequence outside
        // its tree. The action still carries its id, with no parameters filled.
        AddError("Unknown Action:" + sName);
        break;
    }
    // Branches store fields as they go, so a fresh action is needed here to avoid returning a
    // half-filled one.
    if (bTooFew) {
        // Nothing parsed before the missing parameter survives.
        return AIScriptActionOf(nId);
    }
    return action;
}
