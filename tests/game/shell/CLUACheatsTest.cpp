// The console cheats, on the console test world.
