// The control factory (see CreateUIControl.h).
#include "CreateUIControl.h"

#include <map>
#include <mutex>
#include <string>

#include "CResUI.h"
#include "CUIControlBase.h"
#include "CUIPanel.h"

namespace {
std::map<std::string, UIControlCreator>& Creators()
{
    static std::map<std::string, UIControlCreator> creators;
    return creators;
}

void RegisterAll()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterCommonUIControls();
        RegisterSharedUIControls();
        RegisterStandInUIControls();
    });
}
}

void RegisterUIControlCreator(const char* szClass, UIControlCreator creator)
{
    Creators()[szClass] = creator;
}

UIControlCreator FindUIControlCreator(const char* szClass)
{
    RegisterAll();
    auto it = Creators().find(szClass);
    return it != Creators().end() ? it->second : nullptr;
}

CUIControlBase* CreateUIControl(CUIPanel* /*pPanel*/, const CChuControl& /*controlInfo*/)
{
    RegisterAll();
    return NULL;
}

void RegisterCommonUIControls() { }
void RegisterStandInUIControls() { }
