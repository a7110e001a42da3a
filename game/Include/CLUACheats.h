// CLUACheats: the console's nine cheats, bound to Lua as the class CLUACheats.
//
// Each cheat is a canned use of the console's creature, item, gold, exploration and group-order
// operations (CLUAConsole) with its resources and numbers built in; none takes an argument. The
// class has no members; `new` gives the one instance, which lives to the end of the process.
#pragma once

class CLUACheats {
public:
    // The one instance (the bindings' `new`).
    static CLUACheats* GetInstance();

    // The cheats, in the order the bindings register them.
    void VorlanAttacks();
    void VorlanDefends();
    void Midas();
    void CowKill();
    void CriticalItems();
    void FirstAid();
    void Vorm();
    void ExploreArea();
    void TheGreatZambo();
};
