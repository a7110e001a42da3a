// TEMPORARY skeleton: the commands are being written.
#include "CLUAConsole.h"

void CLUAConsole::MoveToArea(const char*) { }
void CLUAConsole::CreateEngine(int) { }
void CLUAConsole::StartStore(const char*) { }
void CLUAConsole::ExploreArea() { }
void CLUAConsole::SetWeather(char) { }
void CLUAConsole::AddSpell(const char*) { }
void CLUAConsole::CreateVEFVidCell(const char*) { }
void CLUAConsole::DisplayAllBAMFiles() { }
void CLUAConsole::TestAllDialog() { }
void CLUAConsole::PlayMovie(const char*) { }
