// Parses any bytes as an interface layout and reads every control of every panel through every
// kind reader. What must hold:
//   - a refused parse answers no panel and no control;
//   - every panel and control view lies inside the bytes; a kind reader accepts a record only
//     when the data holds the kind's whole record;
//   - nothing reads outside the exactly sized copy of the input (AddressSanitizer).
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds built by the
// data-set writer.
#include "CChuWriter.h"
#include "CResUI.h"
#include "FuzzSeeds.h"
#include "FuzzTessel.h"
#include "stream/CWriteStream.h"

#include <string>
#include <vector>

namespace {

using CPlacedUI = CPlaced<CResUI>;

void AddSeeds(const std::string& sCorpus)
{
    CHU_DESC desc;
    CHU_PANEL_DESC panel;
    panel.nId = 1;
    panel.nBackgroundKind = 1;
    panel.sMosaic = "DMPANEL";
    const auto Control = [](DWORD nId, std::vector<BYTE> aBody) {
        CHU_CONTROL_DESC control;
        control.nId = nId;
        control.aBody = std::move(aBody);
        return control;
    };
    CHU_BUTTON_DESC button;
    button.sBam = "DMBUTT";
    button.nAnchorX = 300;
    CHU_EDIT_DESC edit;
    edit.sText = "DMTEXT";
    panel.aControls = { Control(0, CChuWriter::ButtonBody(button)), Control(1, CChuWriter::SliderBody({})),
        Control(2, CChuWriter::EditBody(edit)), Control(3, CChuWriter::TextDisplayBody({})),
        Control(4, CChuWriter::LabelBody({})), Control(5, CChuWriter::ScrollBarBody({})) };
    CHU_PANEL_DESC hidden;
    hidden.nFlags = 0x02;
    hidden.aControls = { Control(0x0FFFFFFF, { 1, 2 }) };
    desc.aPanels = { panel, hidden };
    CWriteStream out;
    std::string sError;
    if (CChuWriter::Write(desc, out, sError)) {
        WriteFuzzSeed(sCorpus, "seed-chu-kinds", out.Buffer());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    new CFuzzTessel();
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pInput, size_t nInput)
{
    if (nInput > 0x20000) {
        return 0;
    }
    CPlacedUI chu(pInput, nInput);
    const BYTE* pBegin = chu.m_pData;
    const BYTE* pEnd = chu.m_pData + nInput;
    if (!chu.Parse()) {
        Check(chu.GetPanelCount() == 0 && !chu.GetPanel(0) && !chu.GetControl(0, 0)
            && chu.GetControlCount(0) == 0);
        return 0;
    }
    for (LONG n = 0; n < static_cast<LONG>(chu.GetPanelCount()) && n < 256; n++) {
        const CChuPanel panel = chu.GetPanel(n);
        Check(panel && panel.GetData() >= pBegin && panel.GetData() + CHU_PANEL_SIZE <= pEnd);
        Check(chu.GetControlCount(n) == panel.GetControlCount());
        for (LONG m = 0; m < static_cast<LONG>(panel.GetControlCount()) && m < 256; m++) {
            const CChuControl control = chu.GetControl(n, m);
            if (!control) {
                continue;
            }
            Check(control.GetData() >= pBegin && control.GetData() + CHU_CONTROL_COMMON_SIZE <= pEnd);
            Check(control.GetData() + control.GetSize() == pEnd);
            control.GetId();
            control.HasTooltip();
            CHU_BUTTON button {};
            CHU_SLIDER slider {};
            CHU_EDIT edit {};
            CHU_TEXTDISPLAY display {};
            CHU_LABEL label {};
            CHU_SCROLLBAR bar {};
            Check(ReadChuButton(control, button) == (control.GetSize() >= CHU_BUTTON_SIZE));
            Check(ReadChuSlider(control, slider) == (control.GetSize() >= CHU_SLIDER_SIZE));
            Check(ReadChuEdit(control, edit) == (control.GetSize() >= CHU_EDIT_SIZE));
            Check(edit.sText.GetLength() <= static_cast<int>(CHU_EDIT_TEXT_SIZE));
            Check(ReadChuEditMultiLine(control, edit) == (control.GetSize() >= CHU_EDIT_SIZE));
            Check(ReadChuTextDisplay(control, display) == (control.GetSize() >= CHU_TEXTDISPLAY_SIZE));
            Check(ReadChuLabel(control, label) == (control.GetSize() >= CHU_LABEL_SIZE));
            Check(ReadChuScrollBar(control, bar) == (control.GetSize() >= CHU_SCROLLBAR_SIZE));
        }
        Check(!chu.GetControl(n, panel.GetControlCount()));
    }
    return 0;
}
