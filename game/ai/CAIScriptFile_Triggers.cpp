// CAIScriptFile: trigger lines. The trigger's declaration in TRIGGER gives its layout, and the
// layout says which parameters the line holds and which trigger fields they fill.
#include "CAIScriptFile.h"

#include "CAICondition.h"
#include "CAIObjectType.h"
#include "CAITrigger.h"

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
    // The empty test keeps the start index within the string. For the field "abc" with its quotes,
    // Mid(1) drops the opening quote and the cut at the closing one leaves abc.
    return CAIScriptFile::TextBefore(sField.Mid(sField.IsEmpty() ? 0 : 1), '"');
}

// The last field: the rest without its last character (the closing bracket).
CString AIScriptTriggerLast(const CString& sRest)
{
    // The empty test keeps the length from becoming -1. A rest that is only the bracket gives an
    // empty string, which most callers report as a missing parameter.
    return sRest.Left(sRest.IsEmpty() ? 0 : sRest.GetLength() - 1);
}

} // namespace

// Builds the trigger in a local object and hands it to the current condition only at the end, so
// each early return of -1 leaves the condition as it was. Returns 1 once the trigger is added,
// even when warnings were reported on the way.
SHORT CAIScriptFile::ParseTrigger(CString sLine)
{
    CAITrigger trigger(0, 0);
    // A leading '!' sets bit 0 of the flags. It has to be cut off before the name is taken, or the
    // lookup by name would include it.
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
    // The id and the declaration are both looked up by the same name; the declaration steers all
    // the parsing below.
    const CString sDeclaration = GetIdTextByName(m_triggerList, sName);
    if (trigger.m_triggerID < 0) {
        return -1;
    }
    // Even a trigger without parameters needs its closing bracket: "Name()" leaves ")" here, which
    // is not empty.
    if (sRest.IsEmpty()) {
        AddError("Invalid trigger: Nothing after opening bracket '('");
        return -1;
    }

    LONG nCount = 0;
    const SHORT nLayout = GetDeclarationLayout(sDeclaration, nCount);
    // A count of -1 switches the check off. Otherwise n parameters need n - 1 commas: with 3
    // declared, 3 commas are too many and 1 is too few, while with 0 declared a single comma is
    // too many. Both cases only warn and parsing goes on.
    if (nCount != -1) {
        const LONG nCommas = AIScriptTriggerCommas(sLine);
        if ((nCount > 0 && nCommas > nCount - 1) || (nCount == 0 && nCommas > 0)) {
            AddError("Warning: Too many parameters:" + sLine);
        } else if (nCount > 0 && nCommas < nCount - 1) {
            AddError("Warning: Too few parameters:" + sLine);
        }
    }

    // Parameter k's IDS list, which names the values of an integer parameter.
    auto idsOf = [&](SHORT k) { return GetParameterIdsName(GetDeclarationParameter(sDeclaration, k)); };
    // The next field: the text before the first ','; the rest becomes the text after it.
    auto nextField = [&]() {
        // The field must be taken before sRest is overwritten, since both come from the same text.
        const CString sField = TextBefore(sRest, ',');
        sRest = TextAfter(sRest, ',');
        return sField;
    };
    static const char* const szMissing = "Missing First Parameter";

    // Parameters before the last are normally taken with nextField and the last with
    // AIScriptTriggerLast, which also drops the bracket. The numbers given to idsOf count
    // parameters from 1.
    switch (nLayout) {
    // One object.
    case 4: {
        const CString sField = AIScriptTriggerLast(sRest);
        if (sField.IsEmpty()) {
            AddError(szMissing);
            return -1;
        }
        trigger.m_triggerCause = ParseObjectType(sField);
        break;
    }
    // No parameters: the trigger keeps just its id and flags.
    case 5:
        break;
    // One integer.
    case 6: {
        const CString sField = AIScriptTriggerLast(sRest);
        if (sField.IsEmpty()) {
            AddError(szMissing);
            return -1;
        }
        trigger.m_specificID = ParseNumber(sField, idsOf(1));
        break;
    }
    // An object, then an integer. The object is held in a local until the second field is known to
    // be present.
    case 9: {
        const CString sField1 = nextField();
        if (sField1.IsEmpty()) {
            AddError(szMissing);
            return -1;
        }
        const CAIObjectType cause = ParseObjectType(sField1);
        const CString sField2 = AIScriptTriggerLast(sRest);
        if (sField2.IsEmpty()) {
            AddError("Missing Second Parameter");
            return -1;
        }
        trigger.m_triggerCause = cause;
        trigger.m_specificID = ParseNumber(sField2, idsOf(2));
        break;
    }
    // One string. The closing bracket needs no removal, because the text is cut at the closing
    // quote before it.
    case 11:
        trigger.m_string1 = AIScriptTriggerString(sRest);
        break;
    // A string, then an integer. An empty name is reported but does not stop the parse, so the
    // trigger is still added.
    case 12: {
        const CString sField1 = nextField();
        if (sField1.IsEmpty()) {
            AddError("Must specify first name");
        }
        const CString sField2 = AIScriptTriggerLast(sRest);
        trigger.m_specificID = ParseNumber(sField2, idsOf(2));
        trigger.m_string1 = AIScriptTriggerString(sField1);
        break;
    }
    // Two strings, then an integer, with the strings joined into one. For ("door","AREA",5)
    // m_string1 becomes AREAdoor and the 5 goes to m_specificID. Code that compares this string
    // must build it in the same order.
    case 13: {
        const CString sField1 = nextField();
        if (sField1.IsEmpty()) {
            AddError("Must specify first name");
        }
        const CString sField2 = nextField();
        if (sField2.IsEmpty()) {
            AddError("Must specify second name");
        }
        const CString sField3 = AIScriptTriggerLast(sRest);
        trigger.m_specificID = ParseNumber(sField3, idsOf(3));
        // The second string (a scope) first, then the first (the name).
        trigger.m_string1 = AIScriptTriggerString(sField2) + AIScriptTriggerString(sField1);
        break;
    }
    // Two integers, stored in m_specificID and m_specificID2 in the order written.
    case 14: {
        const CString sField1 = nextField();
        if (sField1.IsEmpty()) {
            AddError(szMissing);
            return -1;
        }
        const LONG nFirst = ParseNumber(sField1, idsOf(1));
        const CString sField2 = AIScriptTriggerLast(sRest);
        if (sField2.IsEmpty()) {
            AddError(szMissing);
            return -1;
        }
        trigger.m_specificID = nFirst;
        trigger.m_specificID2 = ParseNumber(sField2, idsOf(2));
        break;
    }
    // A string, then an object. The string is read from the unsplit rest, so sRest has to be moved
    // past the comma by hand before the object is taken.
    case 15: {
        const CString sString = AIScriptTriggerString(sRest);
        sRest = TextAfter(sRest, ',');
        const CString sField = AIScriptTriggerLast(sRest);
        if (sField.IsEmpty()) {
            AddError(szMissing);
            return -1;
        }
        trigger.m_string1 = sString;
        trigger.m_triggerCause = ParseObjectType(sField);
        break;
    }
    // Two strings, kept apart in m_string1 and m_string2, unlike the joined pair of layout 13.
    case 18: {
        const CString sField1 = nextField();
        if (sField1.IsEmpty()) {
            AddError("Must specify first name");
        }
        const CString sField2 = nextField();
        if (sField2.IsEmpty()) {
            AddError("Must specify second name");
        }
        trigger.m_string1 = AIScriptTriggerString(sField1);
        trigger.m_string2 = AIScriptTriggerString(sField2);
        break;
    }
    // An object and two integers. The trigger's fields are filled only after all three parameters
    // were found.
    case 19: {
        const CString sField1 = nextField();
        if (sField1.IsEmpty()) {
            AddError(szMissing);
            return -1;
        }
        const CAIObjectType cause = ParseObjectType(sField1);
        const CString sField2 = nextField();
        if (sField2.IsEmpty()) {
            AddError(szMissing);
            return -1;
        }
        const LONG nFirst = ParseNumber(sField2, idsOf(2));
        const CString sField3 = AIScriptTriggerLast(sRest);
        if (sField3.IsEmpty()) {
            AddError(szMissing);
            return -1;
        }
        trigger.m_triggerCause = cause;
        trigger.m_specificID = nFirst;
        trigger.m_specificID2 = ParseNumber(sField3, idsOf(3));
        break;
    }
    // A string, an object and an integer. Only a missing object ends the parse; the string and the
    // integer are not tested for being empty.
    case 22: {
        const CString sString = AIScriptTriggerString(sRest);
        sRest = TextAfter(sRest, ',');
        const CString sField2 = nextField();
        if (sField2.IsEmpty()) {
            AddError(szMissing);
            return -1;
        }
        const CAIObjectType cause = ParseObjectType(sField2);
        const CString sField3 = AIScriptTriggerLast(sRest);
        trigger.m_string1 = sString;
        trigger.m_triggerCause = cause;
        trigger.m_specificID = ParseNumber(sField3, idsOf(3));
        break;
    }
    default:
        // Appended all the same, with its id, its flags and the start values.
        AddError("Parser Error: Unknown statement");
        break;
    }

    // The condition is created on demand by the first trigger that parses; later triggers join the
    // same one until m_pCondition is null again.
    if (m_pCondition == nullptr) {
        NewCondition();
    }
    m_pCondition->AddTrigger(trigger);
    return 1;
}
