/*
 * Builds and runs the main window. The constructor only registers command handlers; they read the
 * status bar, the view and the dialogs when they run, so they need Create to have finished. Create
 * builds the window in a fixed order: status bar, toolbars, the controls in their slots, the parts
 * bar, bar layout, control values, and then the view. The window placement is written to
 * "Settings"/"WindowPos" as text and read back, fitted onto the present screens. While a DXF
 * import dispatches events, commands, closing and dropped files are all refused.
 */
#include "app/MainFrame.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>
#include <vector>

#include "app/HelpPage.h"
#include "app/TessarayApp.h"
#include "app/WindowPlacement.h"
#include "document/PaperSettings.h"
#include "document/ToolSettings.h"
#include "interchange/DxfImportUi.h"
#include "model/helpers/FormatNumber.h"
#include "model/settings/OptionRecord.h"
#include "model/shapes/CadShape.h"
#include "platform/Profile.h"
#include "platform/Strings.h"
#include "platform/TextFile.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/KeyLocks.h"
#include "platform/ui/SvgPicture.h"
#include "platform/ui/WinApp.h"
#include "resources/ProgramIcon.h"
#include "resources/ResourceIds.h"
#include "view/TessarayView.h"
#include "view/dialogs/PrintBWDialog.h"

namespace {

// The placement flag that FormatWindowPlacement writes for a maximised window.
constexpr UINT WPF_RESTORETOMAXIMIZED = 2;

// Pane order on the status bar: the stretching separator, the position and offset panes, then the
// four lock panes that the constructor gives update handlers.
const UINT kIndicators[] = {ID_SEPARATOR,      ID_INDICATOR_POSITION, ID_INDICATOR_OFFSET, ID_INDICATOR_KANA,
                            ID_INDICATOR_CAPS, ID_INDICATOR_NUM,      ID_INDICATOR_SCRL};

// The available areas of the screens present for the window's inside, the primary first: the
// window's frame must fit on the screen too.
std::vector<CRect> ScreenAreas(QWidget* window) {
    // Without a native window handle yet, the margins are zero, so each area is the screen's whole
    // available geometry.
    const QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    std::vector<CRect> areas;
    QList<QScreen*> screens = QGuiApplication::screens();
    // removeAll before prepend keeps the primary screen from appearing twice, and FitToScreens
    // sees it first.
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        screens.removeAll(primary);
        screens.prepend(primary);
    }
    for (QScreen* screen : screens) {
        // Example: available (0,0,1920x1040) minus margins 8,31,8,8 gives (8,31,1904x1001). The
        // CRect is built from left+width and top+height, giving right 1912 and bottom 1032, not
        // QRect::right().
        const QRect r = screen->availableGeometry().marginsRemoved(frame);
        areas.emplace_back(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    }
    return areas;
}

// The saved placement, when there is one; its rectangle is brought onto the screens.
std::optional<MWindowPlacement> SavedPlacement(QWidget* window) {
    std::optional<MWindowPlacement> p =
        MWindowPlacement::Parse(AfxGetProfile().GetProfileString("Settings", "WindowPos"));
    if (!p) return p;
    const std::vector<CRect> areas = ScreenAreas(window);
    // When nothing fits, the placement is still returned, and the window keeps whatever geometry
    // it already had.
    std::optional<CRect> r = p->FitToScreens(areas);
    if (!r) return p;
    // The window is never smaller than its bars need: that size must fit on the screen too.
    const QSize least = window->minimumSizeHint();
    // Example: a saved 300x200 with a minimum hint of 640x480 becomes 640x480 at the same top-left
    // and is fitted again. If that refit fails, the smaller fitted rectangle stays.
    if (r->Width() < least.width() || r->Height() < least.height()) {
        MWindowPlacement grown = *p;
        grown.normal = CRect(r->left, r->top, r->left + std::max<int>(r->Width(), least.width()),
                             r->top + std::max<int>(r->Height(), least.height()));
        if (const std::optional<CRect> fitted = grown.FitToScreens(areas)) r = fitted;
    }
    // Only the geometry is set here; the show state is left to RestoreWindowPlacement. The
    // returned placement still holds the saved rectangle, not the fitted one.
    window->setGeometry(r->left, r->top, r->Width(), r->Height());
    return p;
}

}  // namespace

MMainFrame::MMainFrame() {
    CCommandMap& map = Commands();
    // A lock pane shows its text while the lock is on; an unknown state leaves it blank.
    const std::pair<UINT, KeyLock> locks[] = {{ID_INDICATOR_KANA, KeyLock::Kana},
                                              {ID_INDICATOR_CAPS, KeyLock::Caps},
                                              {ID_INDICATOR_NUM, KeyLock::Num},
                                              {ID_INDICATOR_SCRL, KeyLock::Scroll}};
    // A pane is enabled only for KeyLockState::On, so both off and unknown leave it blank.
    for (const auto& entry : locks) {
        const KeyLock lock = entry.second;
        map.OnUpdate(entry.first,
                     [lock](CCmdUI* ui) { ui->Enable(AfxGetKeyLockState(lock) == KeyLockState::On); });
    }
    map.OnCommand(
        ID_VIEW_STATUS_BAR,
        [this] {
            // setVisible(isHidden()) flips the bar. Before the bar exists, the command does
            // nothing.
            if (QWidget* bar = m_statusBar.GetWidget()) bar->setVisible(bar->isHidden());
        },
        [this](CCmdUI* ui) {
            QWidget* bar = m_statusBar.GetWidget();
            // Checked only when the bar exists and is shown.
            ui->SetCheck(bar && !bar->isHidden() ? 1 : 0);
        });
    map.OnCommand(
        ID_VIEW_TOOLBAR, [this] { OnToolbarDialog(); }, [](CCmdUI* ui) { ui->Enable(TRUE); });
    // The print dialog for its black-and-white box; Cancel keeps the flag. It prints nothing, and
    // says so in its title.
    map.OnCommand(ID_PRINT_SETTINGS, [this] {
        MPrintBWDialog dialog(FALSE, kPrintBWDialogFlags, this);
        dialog.m_title = AfxLoadString(IDS_PRINT_SETTINGS_TITLE);
        // Before Create there is no view, and the dialog keeps its own output folder.
        if (m_view) dialog.m_outputFolder = m_view->DrawingFolder();
        dialog.DoModal();
    });
    map.OnCommand(ID_HELP_FINDER, [] { ShowProgramHelp(); });
    RegisterPartsCommands();
}

MMainFrame::~MMainFrame() {
    // Clears the shared attribute-controls pointer only if it still names this frame. Resetting
    // the view here destroys it while the bars and controls still exist; as the first member it
    // would otherwise be destroyed after them.
    if (GetAttributeControls() == this) SetAttributeControls(nullptr);
    m_view.reset();
}

BOOL MMainFrame::Create(MTessarayDoc* doc) {
    if (!LoadFrame(IDR_MAINFRAME)) return FALSE;
    AfxSetWindowIcon(this, ProgramIconSvg());
    QWidget* window = GetWidget();
    // Default size, used when no saved placement fits; SavedPlacement may then replace the
    // geometry.
    window->resize(1024, 768);
    SavedPlacement(window);

    // Any failure returns FALSE at once, and the parts already built are left in place.
    if (!m_statusBar.Create(this) ||
        !m_statusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return FALSE;
    // The controls sit in toolbar slots, so the toolbars must exist first; the font is set before
    // the parts bar is made.
    if (!CreateToolBars() || !CreateControls()) return FALSE;
    SetControlFont();
    if (!CreatePartsBar()) return FALSE;
    DockToolBars();
    // A floating parts bar starts 40 and 80 pixels in from the window's top-left corner.
    if (m_partsDockable)
        m_partsBar.Dock();
    else
        m_partsBar.Float(CPoint(window->x() + 40, window->y() + 80));
    PatchMenu();
    MDrawAttributes& attributes = GetDrawAttributes();
    const UINT presets[] = {ID_WIDTH_THIN, ID_WIDTH_MEDIUM, ID_WIDTH_THICK};
    for (std::size_t i = 0; i < std::size(presets); ++i)
        attributes.presetWidths[i] = AtoF(AfxLoadString(presets[i]));
    // The bar layout is restored after docking, and the controls are filled only once they exist.
    RestoreBarState();
    FillControls();
    ReadFontSettings();

    m_view = std::make_unique<MTessarayView>();
    m_view->SetDocument(doc);
    if (!m_view->Create(this, AFX_IDW_PANE_FIRST)) return FALSE;
    SetCentralWindow(m_view->GetFrameWindow());
    SetActiveView(m_view.get());
    // The frame becomes the tools' attribute controls only after the view exists.
    SetAttributeControls(this);
    AcceptPartsDrags();

    DrawMenuBar();
    // Any non-zero profile value is stored as 1.
    PrintBlackWhite() = AfxGetProfile().GetProfileInt("PRINT", "BLACKWHITE", 0) ? 1 : 0;
    AfxGetProfile().WriteProfileInt("INIT", "SETTING", 1);
    return TRUE;
}

double MMainFrame::GetZoomPercent() {
    // Example: 149.996 rounds to 150.00 and floors to 150; 0.4 gives 1.
    const double v = RoundTo(m_zoomCombo.GetValue(), -2);
    return v < 1.0 ? 1.0 : std::floor(v);
}

void MMainFrame::SetZoomPercent(double percent) {
    // Example: 2500.7 shows as 2500; a negative, infinite or NaN value shows as 1.
    const double shown = percent < 1.0 || !std::isfinite(percent) ? 1.0 : std::floor(percent);
    m_zoomCombo.SetValue(shown);
    // The box takes at most 1000 % typed, but zoom steps go further: it still shows the zoom in
    // force, never the last one it took.
    if (!m_zoomCombo.IsValid(shown)) m_zoomCombo.SetWindowText(FormatG(shown, 17));
}

void MMainFrame::RestoreWindowPlacement(int showCommand) {
    QWidget* window = GetWidget();
    if (!window) return;
    const std::optional<MWindowPlacement> p = SavedPlacement(window);
    if (!p) {
        ShowWindow(showCommand);
        return;
    }
    // With -1 or SW_SHOWNORMAL, the saved state wins; any other caller value overrides it.
    const int show = (showCommand == -1 || showCommand == SW_SHOWNORMAL) ? p->showCommand : showCommand;
    // Only minimised and maximised pass through; every other show command becomes SW_SHOWNORMAL.
    // Example: saved maximised with caller SW_SHOWNORMAL shows maximised.
    ShowWindow(show == SW_SHOWMINIMIZED || show == SW_SHOWMAXIMIZED ? show : SW_SHOWNORMAL);
}

std::string MMainFrame::FormatWindowPlacement() const {
    QWidget* window = GetWidget();
    if (!window) return std::string();
    const bool maximised = window->isMaximized();
    const bool minimised = window->isMinimized();
    // For a maximised or minimised window, the restore rectangle is saved, not the screen-filling
    // one.
    const QRect normal = (maximised || minimised) ? window->normalGeometry() : window->geometry();
    MWindowPlacement p;
    // A minimised window gets no flag: it is saved only through its show command.
    p.flags = maximised ? WPF_RESTORETOMAXIMIZED : 0;
    p.showCommand = maximised ? SW_SHOWMAXIMIZED : minimised ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
    p.normal =
        CRect(normal.left(), normal.top(), normal.left() + normal.width(), normal.top() + normal.height());
    return p.Format();
}

void MMainFrame::SaveWindowPlacement() const {
    AfxGetProfile().WriteProfileString("Settings", "WindowPos", FormatWindowPlacement());
}

void MMainFrame::SaveSettings() {
    // The bar layout is saved with its version so that a layout from other bars is refused on
    // reading.
    SaveBarState("ToolBar", ToolBarLayoutVersion());
    SaveWindowPlacement();
    SaveDefaultPaper();
    GetOptionRecord().SaveOptions();
    CProfile& profile = AfxGetProfile();
    const MDrawAttributes& attributes = GetDrawAttributes();
    profile.WriteProfileString("FONT", "FONTNAME", attributes.fontName);
    char size[32];
    // to_chars uses no locale and at most six significant digits: 10.5 gives "10.5", 1234567 gives
    // "1.23457e+06". The 32 bytes leave room for either form.
    const auto written =
        std::to_chars(size, size + sizeof size, attributes.fontSize, std::chars_format::general, 6);
    profile.WriteProfileString("FONT", "FONTSIZE", std::string(size, written.ptr));
    profile.WriteProfileInt("ToolBar", "PartsDialog", m_partsDockable ? 1 : 0);
    m_partsBar.SavePartsLists();
    profile.WriteProfileInt("VERSION", "TOOLBAR", 2);
    profile.WriteProfileInt("PRINT", "BLACKWHITE", PrintBlackWhite());
    profile.WriteProfileInt("INIT", "SETTING", 1);
}

void MMainFrame::OnClose() {
    // During a DXF import, the close is ignored entirely; nothing is saved.
    if (IsDXFImportPumping()) return;
    auto* app = dynamic_cast<MTessarayApp*>(AfxGetApp());
    // When the application's save prompt is refused, the window stays open and no settings are
    // written.
    if (app && !app->SaveModified()) return;
    SaveSettings();
    CFrameWnd::OnClose();
}

void MMainFrame::OnDropFiles(const std::vector<std::string>& paths) {
    // Only the first path is opened; the others are ignored.
    if (paths.empty() || IsDXFImportPumping()) return;
    // The frame is brought forward before the file opens.
    if (QWidget* window = GetWidget()) window->activateWindow();
    if (auto* app = dynamic_cast<MTessarayApp*>(AfxGetApp())) app->OpenFile(paths.front());
}

BOOL MMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (IsDXFImportPumping()) {
        // Menus, accelerators, bars and controls all come through here: disabled, and taken
        // without running.
        if (nCode == CN_UPDATE_COMMAND_UI && pExtra) static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
        // A handler-info lookup is told there is no handler (FALSE); every other message is
        // reported handled (TRUE), so it goes nowhere else.
        return pHandlerInfo ? FALSE : TRUE;
    }
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
