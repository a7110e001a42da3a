// The test hooks of the form library.
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVariant>
#include <QWidget>

#include <cstdlib>

#include "VclQt.h"
#include "vcl/ActnList.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"

// Lets tests steer the form library and read back what it shows. The setters write to one shared
// VclHookState, created on first use and never deleted, so it stays valid even during static
// destruction. The remaining functions query the live widgets instead, and fall back to an empty,
// zero or default result when there is nothing to query.
VclHookState& VclHooks()
{
    static VclHookState* s_pState = new VclHookState;
    return *s_pState;
}

void VclInitTestApplication()
{
    // Qt reads this variable when the application object is constructed, so it is set before
    // Initialize. The final 0 keeps a value already present in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
    VclHooks().bRecordBoxes = true;
    VclHooks().bDialogsCancel = true;
}

void SetVclRecordBoxes(bool bRecord, int nAnswer)
{
    VclHooks().bRecordBoxes = bRecord;
    VclHooks().nBoxAnswer = nAnswer;
    // Queued answers come before nBoxAnswer, so leftovers would otherwise hide the new answer.
    VclHooks().lQueuedAnswers.clear();
}

void SetVclBoxAnswers(const std::vector<int>& lAnswers)
{
    VclHooks().lQueuedAnswers = lAnswers;
}

std::vector<VclRecordedBox> VclTakeRecordedBoxes()
{
    std::vector<VclRecordedBox> lBoxes;
    // The swap also empties the stored list, so each box is handed out once.
    lBoxes.swap(VclHooks().lBoxes);
    return lBoxes;
}

void SetVclModalHook(VclModalHook hook)
{
    VclHooks().modalHook = std::move(hook);
}

void SetVclFileDialogHook(VclFileDialogHook hook)
{
    VclHooks().fileDialogHook = std::move(hook);
}

void SetVclPrintAnswer(VclPrintAnswer answer, const std::string& sPdfPath, const VclRecordingCaps& caps)
{
    VclHooks().printAnswer = answer;
    VclHooks().sPdfPath = sPdfPath;
    VclHooks().recordingCaps = caps;
}

// This is the live list, not a snapshot: copy it if the records must outlast VclClearPrintRecords.
const std::vector<VclPrintRecord>& VclPrintRecords()
{
    return VclHooks().lPrintRecords;
}

void VclClearPrintRecords()
{
    VclHooks().lPrintRecords.clear();
}

void SetVclExeName(const AnsiString& sPath)
{
    VclHooks().sExeName = sPath;
}

namespace {

bool SavePng(QWidget* pWidget, const std::string& sPath)
{
    if (pWidget == nullptr)
        return false;
    // Laid out and painted as it would be on screen, shown or not.
    pWidget->ensurePolished();
    QPixmap pixmap = pWidget->grab();
    return !pixmap.isNull() && pixmap.save(QString::fromLocal8Bit(sPath.c_str()), "PNG");
}

} // namespace

bool VclGrabFormToPng(TForm* pForm, const std::string& sPath)
{
    return pForm && SavePng(pForm->Widget(), sPath);
}

bool VclGrabControlToPng(TControl* pControl, const std::string& sPath)
{
    return pControl && SavePng(pControl->Widget(), sPath);
}

void VclHoverAction(TAction* pAction)
{
    if (pAction && pAction->Action())
        pAction->Action()->hover();
}

AnsiString VclActionStatusTip(TAction* pAction)
{
    return pAction && pAction->Action() ? VclFromQt(pAction->Action()->statusTip()) : AnsiString();
}

AnsiString VclShownText(TControl* pControl)
{
    if (pControl == nullptr)
        return AnsiString();
    // A sheet's title is drawn by the tab widget, so it is read there, before the general widget
    // checks.
    if (auto* pSheet = dynamic_cast<TTabSheet*>(pControl)) {
        TPageControl* pPages = pSheet->PageControl();
        if (pPages == nullptr || pPages->Widget() == nullptr || pSheet->Widget() == nullptr)
            return AnsiString();
        auto* pTabs = static_cast<QTabWidget*>(pPages->Widget());
        // For a page that is not among the tabs, indexOf gives -1 and tabText an empty string.
        return VclFromQt(VclStripAccel(pTabs->tabText(pTabs->indexOf(pSheet->Widget()))));
    }
    QWidget* pWidget = pControl->Widget();
    // qobject_cast passes null through, so a control without a widget falls to its Caption at the
    // end.
    if (auto* pLabel = qobject_cast<QLabel*>(pWidget))
        return VclFromQt(pLabel->text());
    if (auto* pEdit = qobject_cast<QLineEdit*>(pWidget))
        return VclFromQt(pEdit->text());
    if (auto* pMemo = qobject_cast<QPlainTextEdit*>(pWidget))
        return VclFromQt(pMemo->toPlainText());
    if (pWidget && pWidget->isWindow())
        return VclFromQt(pWidget->windowTitle());
    return pControl->Caption();
}

int VclShownCaptionWidth(TControl* pControl)
{
    QWidget* pWidget = pControl != nullptr ? pControl->Widget() : nullptr;
    if (pWidget == nullptr)
        return 0;
    const QVariant font = pWidget->property(VCL_CAPTION_FONT_PROPERTY);
    // The stored font wins over the widget's own, because the caption was drawn with it. "&Open"
    // is measured as "Open".
    const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : pWidget->font());
    return metrics.horizontalAdvance(VclStripAccel(VclToQt(pControl->Caption())));
}

void VclShownClientSize(TWinControl* pControl, int* pnWidth, int* pnHeight)
{
    const QWidget* pClient = pControl != nullptr ? pControl->ClientWidget() : nullptr;
    *pnWidth = pClient != nullptr ? pClient->width() : 0;
    *pnHeight = pClient != nullptr ? pClient->height() : 0;
}

TCursor VclShownCursor()
{
    // The cast rejects both a missing application and one without a GUI, for which an override
    // cursor has no meaning.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return crDefault;
    const QCursor* pCursor = QGuiApplication::overrideCursor();
    if (pCursor == nullptr)
        return crDefault;
    // Every override shape other than the wait cursor is reported as crArrow.
    return pCursor->shape() == Qt::WaitCursor ? crHourGlass : crArrow;
}
