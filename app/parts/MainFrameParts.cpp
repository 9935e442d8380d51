// The main frame's parts commands: showing and docking the parts bar, its tabs (one per parts
// file) and parts, and taking parts into the current list. Every change to a list is written to
// its file at once.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/FilePrompt.h"
#include "app/MainFrame.h"
#include "app/parts/PartsDialogs.h"
#include "document/parts/CadParts.h"
#include "interchange/JwcPenSettings.h"
#include "interchange/JwkReader.h"
#include "platform/Archive.h"
#include "platform/Profile.h"
#include "platform/Strings.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/MessageTranslation.h"
#include "platform/ui/PrivateDrag.h"
#include "resources/ResourceIds.h"
#include "tools/select/SelectTool.h"
#include "view/TessarayView.h"

namespace {

// File dialog filter for parts lists; AddPartsTab pairs it with the default extension ".qfp".
constexpr char kPartsFilter[] = "Parts File(*.qfp)";
// A dragged part: "<process id> <list index> <part index>".
constexpr char kPartsMime[] = "application/x-tessaray-part";

// Update handler for commands that need no tab or part, such as adding a tab or reading JWK files.
void Always(CCmdUI* ui) {
    ui->Enable(TRUE);
}

// The file name without folder or extension, e.g. "/d/doors.qfp" gives "doors". It is used as a
// new list's suggested name and as an imported part's name.
std::string FileTitle(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

}  // namespace

// Each command pairs its action with an update handler. Inserting a tab needs a selected tab, tab
// commands need a current list, and part commands need a selected part.
void MMainFrame::RegisterPartsCommands() {
    CCommandMap& map = Commands();
    map.OnCommand(
        ID_VIEW_PARTS_LIST, [this] { OnShowPartsBar(); },
        [this](CCmdUI* ui) {
            ui->Enable(TRUE);
            ui->SetCheck(m_partsBar.IsBarVisible() ? 1 : 0);
        });
    map.OnCommand(
        ID_VIEW_PARTS_DOCKING, [this] { OnPartsDocking(); },
        [this](CCmdUI* ui) {
            ui->Enable(TRUE);
            ui->SetCheck(m_partsDockable ? 1 : 0);
        });
    map.OnCommand(
        ID_PARTS_TAB_ADD, [this] { AddPartsTab(-1); }, &Always);
    map.OnCommand(
        ID_PARTS_TAB_INSERT, [this] { AddPartsTab(m_partsBar.GetTabCtrl().GetCurSel()); },
        [this](CCmdUI* ui) { ui->Enable(m_partsBar.GetTabCtrl().GetCurSel() >= 0); });
    const auto hasList = [this](CCmdUI* ui) { ui->Enable(m_partsBar.GetCurrentList() != nullptr); };
    map.OnCommand(
        ID_PARTS_TAB_RENAME, [this] { RenamePartsTab(); }, hasList);
    map.OnCommand(
        ID_PARTS_TAB_MOVE, [this] { MovePartsTab(); }, hasList);
    map.OnCommand(
        ID_PARTS_TAB_DELETE, [this] { DeletePartsTab(); }, hasList);
    const auto hasPart = [this](CCmdUI* ui) { ui->Enable(m_partsBar.GetSelectedParts() != nullptr); };
    map.OnCommand(
        ID_PARTS_RENAME, [this] { RenamePart(); }, hasPart);
    map.OnCommand(
        ID_PARTS_PROPERTIES, [this] { m_partsBar.EditSelectedProperties(); }, hasPart);
    map.OnCommand(
        ID_PARTS_DELETE, [this] { DeletePart(); }, hasPart);
    map.OnCommand(
        ID_FILE_READ_JWK, [this] { ImportJwkParts(); }, &Always);
}

BOOL MMainFrame::CreatePartsBar() {
    // A missing "PartsDialog" value counts as 1, so the bar is dockable by default. When it is not
    // dockable, EnableDocking(0) leaves it floating only.
    m_partsDockable = AfxGetProfile().GetProfileInt("ToolBar", "PartsDialog", 1) ? TRUE : FALSE;
    if (!m_partsBar.Create(this)) return FALSE;
    // A drag started in the icon list goes to StartPartsDrag with the item's index.
    m_partsBar.GetListCtrl().SetDragStarter([this](int item) { StartPartsDrag(item); });
    ShowControlBar(&m_partsBar, FALSE, FALSE);
    m_partsBar.EnableDocking(m_partsDockable ? (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT) : 0u);
    return TRUE;
}

void MMainFrame::OnShowPartsBar() {
    ShowControlBar(&m_partsBar, m_partsBar.IsBarVisible() ? FALSE : TRUE, FALSE);
}

// Turning docking off floats the bar at the top-left of its current window rectangle, since it can
// no longer stay docked.
void MMainFrame::OnPartsDocking() {
    m_partsDockable = m_partsDockable ? FALSE : TRUE;
    if (m_partsDockable) {
        m_partsBar.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
        return;
    }
    CRect rect;
    m_partsBar.GetBarWindowRect(&rect);
    m_partsBar.EnableDocking(0);
    m_partsBar.Float(CPoint(rect.left, rect.top));
}

void MMainFrame::LoadPartsLists() {
    m_partsBar.LoadPartsLists();
    m_partsBar.UpdateTabs();
}

MCadParts* MMainFrame::GetSelectedParts() {
    return m_partsBar.GetSelectedParts();
}

// Takes ownership of part in every case. Without a tab, it first asks for a list through
// AddPartsTab; if that is cancelled, the part is freed on return. Returns true only when the part
// is in the list and the file was written.
bool MMainFrame::AddPartsToCurrentList(std::unique_ptr<MCadParts> part) {
    if (!part) return false;
    if (!m_partsBar.GetCurrentList()) AddPartsTab(-1);
    MCadPartsList* list = m_partsBar.GetCurrentList();
    if (!list) return false;
    MCadParts* raw = part.get();
    if (!m_partsBar.AddPartsToCurrentList(raw)) return false;
    // The list owns the part from here, so the unique_ptr must let go of it.
    part.release();
    if (m_partsBar.WriteList(*list)) return true;
    // The caller drops a part that was not taken: it must not stay in the list as well.
    m_partsBar.TakeBackFromCurrentList(raw);
    delete raw;
    return false;
}

// A path that does not exist yet makes a new list, named through a dialog and written to its file
// at once. An existing file is loaded, unless the bar already holds it. A negative position
// appends.
void MMainFrame::AddPartsTab(int position) {
    FileDialogState state;
    state.open = true;
    state.filters = {kPartsFilter};
    state.defaultExtension = ".qfp";
    state.createPrompt = true;
    if (!RunFileDialog(state)) return;
    const std::string path = state.path;
    std::unique_ptr<MCadPartsList> list;
    if (!std::filesystem::exists(path)) {
        MPartsListNameDialog dialog(this, nullptr);
        dialog.m_name = FileTitle(path);
        if (dialog.DoModal() != IDOK) return;
        list = std::make_unique<MCadPartsList>(dialog.m_name);
        list->m_path = path;
        // A list whose file could not be made would name a file that is not there.
        if (!WritePartsList(*list)) {
            AfxMessageBox(IDS_PARTS_CREATE_FAILED, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    } else {
        // Paths are compared in canonical form, so one file is never open in two tabs.
        if (m_partsBar.FindList(path) >= 0) {
            AfxMessageBox(IDS_PARTS_ALREADY_LOADED, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        list = std::make_unique<MCadPartsList>();
        // A file that cannot be read throws CException, and no tab is added.
        try {
            LoadPartsListFile(*list, path);
        } catch (const CException&) {
            AfxMessageBox(IDS_PARTS_CREATE_FAILED, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    m_partsBar.InsertList(position, std::move(list));
}

// The tabs show the new name first; the name is then written to the list's file.
void MMainFrame::RenamePartsTab() {
    MCadPartsList* list = m_partsBar.GetCurrentList();
    if (!list) return;
    MPartsTabNameDialog dialog(this, list->GetName());
    if (dialog.DoModal() != IDOK) return;
    list->SetName(dialog.m_name);
    m_partsBar.UpdateTabs();
    m_partsBar.WriteList(*list);
}

// The dialog's "to" is an insertion point in the order before the move; count means after the
// last. Example: count 4, from 1, to 3: after removal, the list goes to index 2, before the former
// third list. From 3 to 1 gives 1, and to 4 appends.
void MMainFrame::MovePartsTab() {
    const int selected = m_partsBar.GetTabCtrl().GetCurSel();
    const int count = m_partsBar.GetListCount();
    if (selected < 0 || selected >= count) return;
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(m_partsBar.GetList(i)->GetName());
    MPartsTabMoveDiaog dialog(this, names, selected);
    if (dialog.DoModal() != IDOK) return;
    // The list the dialog names moves, which need not be the selected one.
    const int from = dialog.m_from;
    const int to = dialog.m_to;
    // An out-of-range answer, or a move onto its own place, changes nothing.
    if (from < 0 || from >= count || to < 0 || to > count || from == to) return;
    std::unique_ptr<MCadPartsList> list = m_partsBar.TakeList(from);
    const int at = to == count ? -1 : from < to ? to - 1 : to;
    // The moved tab becomes the selected one, so the next tab command acts on it.
    m_partsBar.InsertList(at, std::move(list));
}

// Only the bar forgets the list; its file stays on disk. The list is destroyed when the unique_ptr
// goes out of scope at the end.
void MMainFrame::DeletePartsTab() {
    const int index = m_partsBar.GetTabCtrl().GetCurSel();
    MCadPartsList* current = m_partsBar.GetCurrentList();
    if (!current) return;
    if (AfxMessageBox(current->GetName() + "\n" + AfxLoadString(IDS_PARTS_TAB_DELETE_ASK),
                      MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    std::unique_ptr<MCadPartsList> list = m_partsBar.TakeList(index);
    // A list without unsaved changes leaves with no second question.
    if (!list || !list->m_modified) return;
    if (AfxMessageBox(list->GetName() + "\n" + AfxLoadString(IDS_PARTS_SAVE_ASK),
                      MB_OKCANCEL | MB_ICONQUESTION) == IDOK &&
        !WritePartsList(*list))
        AfxMessageBox(IDS_PARTS_SAVE_FAILED, MB_OK | MB_ICONEXCLAMATION);
}

// The new name comes back through the bar's label-edit handler, which also writes the file.
void MMainFrame::RenamePart() {
    m_partsBar.EditSelectedLabel();
}

void MMainFrame::DeletePart() {
    MCadPartsList* list = m_partsBar.GetCurrentList();
    MCadParts* part = m_partsBar.GetSelectedParts();
    if (!list || !part) return;
    if (AfxMessageBox(part->m_name + "\n" + AfxLoadString(IDS_PARTS_DELETE_ASK),
                      MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // Find gives the part's index in its list. The part is deleted only after it leaves the list,
    // so the list never holds a freed pointer.
    list->RemoveAt(list->Find(part));
    delete part;
    m_partsBar.RefillIcons();
    m_partsBar.WriteList(*list);
}

// Several files can be chosen at once, and the pen settings are asked for once and used for all of
// them. Each file that is read becomes one part, named after the file. A failure is reported for
// that file, and the loop goes on with the next.
void MMainFrame::ImportJwkParts() {
    FileDialogState state;
    state.open = true;
    state.filters = {"JWK Files (*.jwk)"};
    state.defaultExtension = ".JWK";
    state.multiSelect = true;
    if (!RunFileDialog(state)) return;
    MJWCPenSettings pens;
    if (!AskJWCPenSettings(pens)) return;
    // One list for all the files, asked for once before anything is read.
    if (!m_partsBar.GetCurrentList()) AddPartsTab(-1);
    if (!m_partsBar.GetCurrentList()) return;
    for (const std::string& path : state.paths) {
        // Each file gets its own reader, with the same pen settings.
        MJWKReader reader;
        reader.SetPenSettings(pens);
        if (!reader.Read(path)) continue;  // the reader has said why
        // Making a part needs the view; without one, part stays null and that file is reported as
        // failed.
        std::unique_ptr<MCadParts> part(m_view ? reader.CreateParts(m_view.get(), FileTitle(path)) : nullptr);
        // A part that was not taken is dropped here.
        if (!part || !AddPartsToCurrentList(std::move(part)))
            AfxMessageBox(AfxLoadString(IDS_JWK_READ_FAILED) + "\r\n" + path, MB_OK | MB_ICONEXCLAMATION);
    }
}

// The payload is "<process id> <tab> <item>", e.g. "4711 0 3". The drag starts only when that tab
// and item really hold a part.
void MMainFrame::StartPartsDrag(int item) {
    const int list = m_partsBar.GetTabCtrl().GetCurSel();
    if (list < 0 || !m_partsBar.GetList(list) || !m_partsBar.GetList(list)->GetAt(item)) return;
    std::ostringstream data;
    data << ::getpid() << ' ' << list << ' ' << item;
    // The part's icon goes along under the pointer, held where the pointer took it.
    MPartsListCtrl& icons = m_partsBar.GetListCtrl();
    CPoint corner;
    const std::unique_ptr<CImageList> picture = icons.CreateDragImage(item, &corner);
    const CPoint from = icons.GetBeginDragPoint();
    DoPrivateDrag(&icons, kPartsMime, data.str(),
                  {picture.get(), CPoint(from.x - corner.x, from.y - corner.y)});
    // A drop outside the view, or a drag given up, leaves nothing in the select tool.
    if (m_partInView) OnPartsDrag(kDragLeave, std::string(), 0, CPoint());
}

void MMainFrame::AcceptPartsDrags() {
    // A part dropped on the list moves its icon there (the arrangement keeps the list's order).
    MPartsListCtrl* list = &m_partsBar.GetListCtrl();
    AcceptPrivateDrags(list, kPartsMime,
                       [this, list](int phase, const std::string& data, UINT, CPoint point) {
                           std::istringstream in(data);
                           // The -1 defaults stay when parsing fails, and !in then rejects the
                           // data.
                           long long pid = -1;
                           int tab = -1, item = -1;
                           in >> pid >> tab >> item;
                           // Indexes are valid only within this process and for the tab being
                           // shown.
                           if (!in || pid != static_cast<long long>(::getpid()) ||
                               tab != m_partsBar.GetTabCtrl().GetCurSel())
                               return false;
                           // Enter and move phases only accept the drag; the icon is moved only
                           // when it is dropped.
                           if (phase == kDragDrop) list->SetItemPosition(item, point);
                           return true;
                       });
    AcceptPrivateDrags(m_view.get(), kPartsMime,
                       [this](int phase, const std::string& data, UINT flags, CPoint point) {
                           return OnPartsDrag(phase, data, flags, point);
                       });
}

// On enter, the payload is resolved to a part, the view switches to the select tool, and the tool
// starts dragging the part's instance at the pointer. m_partInView marks that drag. Later phases
// do nothing without it: a move is forwarded as a left-button mouse move, a drop as a button
// release that places the part, and any other phase ends the drag.
bool MMainFrame::OnPartsDrag(int phase, const std::string& data, UINT flags, CPoint point) {
    MTessarayView* view = m_view.get();
    if (!view) return false;
    if (phase == kDragEnter) {
        long long pid = -1;
        int list = -1, item = -1;
        std::istringstream in(data);
        in >> pid >> list >> item;
        // Another process's indexes mean nothing here.
        if (!in || pid != static_cast<long long>(::getpid())) return false;
        MCadPartsList* parts = m_partsBar.GetList(list);
        MCadParts* part = parts ? parts->GetAt(item) : nullptr;
        if (!part) return false;
        view->SwitchToSelectTool();
        auto* tool = dynamic_cast<MSelectTool*>(view->GetTool());
        if (!tool) return false;
        tool->BeginDragShape(view, part->Instantiate(view), point.x, point.y);
        m_partInView = true;
        return true;
    }
    if (!m_partInView) return false;
    switch (phase) {
        case kDragMove:
            // MK_LBUTTON is added so that the view handles the move as a drag with the left button
            // held.
            view->OnMouseMove(flags | MK_LBUTTON, point);
            return true;
        case kDragDrop:
            // Cleared before the release, so the cleanup in StartPartsDrag does not end the tool
            // after a drop.
            m_partInView = false;
            view->OnLButtonUp(flags & ~static_cast<UINT>(MK_LBUTTON), point);
            return true;
        default:
            m_partInView = false;
            // Ends the select tool's drag, and the repaint removes the part that was drawn under
            // the pointer.
            if (auto* tool = dynamic_cast<MSelectTool*>(view->GetTool())) tool->End(view, FALSE);
            view->Invalidate();
            return true;
    }
}
