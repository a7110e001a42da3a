// TEMPORARY skeleton: the commands are being written.
#include "CLUAConsole.h"

CLUAConsole* CLUAConsole::GetInstance()
{
    static CLUAConsole* s_pInstance = new CLUAConsole;
    return s_pInstance;
}

void CLUAConsole::CreateCreatureProcedure(const char*) { }
void CLUAConsole::CreateItemProcedure(const char*, short, short, short) { }
void CLUAConsole::ShowMissingResource(const char*) { }
void CLUAConsole::DisplayText(const char*) { }
void CLUAConsole::SetCurrentXP(long) { }
void CLUAConsole::CreateCreature(const char*) { }
void CLUAConsole::CreateItem(const char*, short, short, short) { }
void CLUAConsole::PlaySound(const char*, short, long) { }
void CLUAConsole::AddGold(long) { }
void CLUAConsole::SetGlobal(const char*, const char*, long) { }
void CLUAConsole::GetGlobal(const char*, const char*) { }
void CLUAConsole::StrrefOn() { }
void CLUAConsole::StrrefOff() { }
void CLUAConsole::EnableCheatKeys(int) { }
void CLUAConsole::SetWaterAlpha(long) { }
void CLUAConsole::AdvanceRealTime(long) { }
void CLUAConsole::LogSet(const char*) { }
void CLUAConsole::LogMessages(int) { }
