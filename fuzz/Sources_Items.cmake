# The item and spell readers, with CItem and CSpell on stand-in creatures.
tavrel_add_fuzzer(fuzz_CResItem tkgame tessel tkdata)
tavrel_add_fuzzer(fuzz_CResSpell tkgame tessel tkdata)
