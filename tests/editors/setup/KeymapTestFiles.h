// The key-map pages' own test files: a "language.txt" with the texts the two pages look up and a
// "keymap.ini" whose [Keyboard] names and bindings the tests choose. All texts are ours.
#pragma once

#include <string>
#include <vector>

namespace KeymapTestFiles {

// The 72 key names proper, in the keyboard's order ("Esc", "F1" ... "Q" ... "Menu").
const std::vector<std::string>& KeyNames();

// A [Keyboard] section of these names, each wrapped in "<" and ">", lines ending in CR LF.
std::string KeyboardSection(const std::vector<std::string>& lNames = KeyNames());

// The language file: the group radios' captions, the grid's header, the four key-map messages,
// the functions' texts (Inventory, Journal, MapPage "Map", Guard, Talk, Rest, QuickSave
// "Quick Save", Slot1 "Slot One", SPWI101 and SPPR101 "Ember Ward", Pause) and [Import].
std::string Language();

// The key map's six edited sections and [Keymap Fixed]:
//   [Keymap Page] Inventory=I, Journal=Ctrl-K, MapPage=
//   [Keymap Actions] Guard=Q, Talk=
//   [Keymap Miscellaneous] Rest=W
//   [Keymap Quick Slots] QuickSave=Z, Slot1=
//   [Keymap Wizard Spells] SPWI101=E
//   [Keymap Priest Spells] SPPR101=Ctrl-E
//   [Keymap Fixed] Pause=Space
std::string Bindings();

// A key map of the [Keyboard] section and the given sections' text.
std::string Keymap(const std::string& sBindings = Bindings());

// An import file: ImpGuard=A, ImpRest=Ctrl-R, ImpEmber=D, ImpBless=B, ImpInventory=Home,
// ImpPause=F.
std::string Import();

} // namespace KeymapTestFiles
