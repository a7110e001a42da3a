/*
 * Builds the texts of the key-map tests' files in memory; writing them to disk is left to the
 * caller. The texts are tied together by name: Bindings gives Guard the key Q, the [Import]
 * section of Language turns Guard into ImpGuard, and Import gives ImpGuard the key A. A function
 * renamed in one text therefore has to be renamed in the others.
 */
#include "KeymapTestFiles.h"

namespace KeymapTestFiles {

const std::vector<std::string>& KeyNames()
{
    // The order is a contract: the fixture uses the position as the index of a key's button and
    // bindings, so "Esc" is 0 and "Q" is 28. "Equals" is spelled out because a "=" would end the
    // name in an ini line.
    static const std::vector<std::string> l = { "Esc", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9",
        "F10", "F11", "F12", "`", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "Equals",
        "Backspace", "Tab", "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "[", "]", "\\", "CapsLock", "A",
        "S", "D", "F", "G", "H", "J", "K", "L", ";", "'", "Enter", "ShiftL", "Z", "X", "C", "V", "B", "N",
        "M", ",", ".", "/", "ShiftR", "WinL", "AltL", "Space", "AltR", "WinR", "Menu" };
    return l;
}

std::string KeyboardSection(const std::vector<std::string>& lNames)
{
    std::string s = "[Keyboard]\r\n";
    // "Q" becomes "<Q>=0". The wrapping also keeps "[" and ";" from starting a line, where they
    // could pass for a section or a comment.
    for (const std::string& sName : lNames)
        s += "<" + sName + ">=0\r\n";
    return s;
}

std::string Language()
{
    // Two functions share the text "Ember Ward", so the text alone does not identify one; their
    // import names, ImpEmber and ImpBless, differ.
    return "[Labels]\r\n"
           "fConfig=Setup Tool\r\n"
           "rbPage=Page\r\n"
           "rbActions=Actions\r\n"
           "rbMiscellaneous=Miscellaneous\r\n"
           "rbQuickSlots=Quick Slots\r\n"
           "rbWizardSpells=Wizard Spells\r\n"
           "rbPriestSpells=Priest Spells\r\n"
           "sgFunctionMapFunction=Function\r\n"
           "sgFunctionMapKey=Key\r\n"
           "msgAssigned= is assigned to \r\n"
           "msgReassign='. Reassign?\r\n"
           "msgIsMappedTo= is mapped to \r\n"
           "msgAskReassign= Reassign it? \r\n"
           // A text that is also a function's, on a line that names no function.
           "TipOfTheDay=Rest\r\n"
           "[Functions]\r\n"
           "Inventory=Inventory\r\n"
           "Journal=Journal\r\n"
           "MapPage=Map\r\n"
           "Guard=Guard\r\n"
           "Talk=Talk\r\n"
           "Rest=Rest\r\n"
           "QuickSave=Quick Save\r\n"
           "Slot1=Slot One\r\n"
           "SPWI101=Ember Ward\r\n"
           "SPPR101=Ember Ward\r\n"
           "Pause=Pause\r\n"
           "[Import]\r\n"
           "Guard=ImpGuard\r\n"
           "Rest=ImpRest\r\n"
           "SPWI101=ImpEmber\r\n"
           "SPPR101=ImpBless\r\n"
           "Inventory=ImpInventory\r\n"
           "Pause=ImpPause\r\n";
}

std::string Bindings()
{
    // E is used twice, plain and with Ctrl, which exercises the two bindings of one key.
    return "[Keymap Page]\r\n"
           "Inventory=I\r\n"
           "Journal=Ctrl-K\r\n"
           "MapPage=\r\n"
           "[Keymap Actions]\r\n"
           "Guard=Q\r\n"
           "Talk=\r\n"
           "[Keymap Miscellaneous]\r\n"
           "Rest=W\r\n"
           "[Keymap Quick Slots]\r\n"
           "QuickSave=Z\r\n"
           "Slot1=\r\n"
           "[Keymap Wizard Spells]\r\n"
           "SPWI101=E\r\n"
           "[Keymap Priest Spells]\r\n"
           "SPPR101=Ctrl-E\r\n"
           "[Keymap Fixed]\r\n"
           "Pause=Space\r\n";
}

std::string Keymap(const std::string& sBindings)
{
    return KeyboardSection() + sBindings;
}

std::string Import()
{
    // "Home" is not among KeyNames, so KeyIndex answers -1 for it.
    return "[Keymap]\r\n"
           "ImpGuard=A\r\n"
           "ImpRest=Ctrl-R\r\n"
           "ImpEmber=D\r\n"
           "ImpBless=B\r\n"
           "ImpInventory=Home\r\n"
           "ImpPause=F\r\n";
}

} // namespace KeymapTestFiles
