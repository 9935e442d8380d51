/*
 * Holds the parts bar's loaded lists in tab order and rebuilds its tab row and icon view from
 * them. The icon view shows only the selected tab's list; RefillIcons rebuilds its images and
 * items in list order, so item i is always part i of that list. Name and property edits are
 * written to the list's file at once through WriteList. Paths are compared in canonical form so
 * that one file is not loaded twice. SavePartsLists merges the profile's path list with what other
 * running instances wrote there.
 */
#include "app/parts/PartsDialogBar.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/parts/PartsDialogs.h"
#include "document/parts/CadParts.h"
#include "model/Dib.h"
#include "platform/Archive.h"
#include "platform/Profile.h"
#include "platform/Strings.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Menu.h"
#include "resources/ResourceIds.h"

namespace {

// Keys "0", "1", ... under this section hold the parts files' paths, in tab order.
constexpr char kPathsSection[] = "Parts\\path";
// With single selection, the "first selected item" that the getters use is the only one.
// LVS_EDITLABELS lets a part be renamed in place, and OnEndLabelEdit receives the result.
constexpr UINT kListStyle =
    UINT{LVS_ICON} | UINT{LVS_SINGLESEL} | UINT{LVS_AUTOARRANGE} | UINT{LVS_EDITLABELS};
// Gap in pixels between the bar's client edge and the tab control, on every side.
constexpr int kMargin = 6;

// Submenu positions inside IDR_PARTS_MENU, chosen by which right-click opened the menu.
enum : int { kTabMenu = 0, kPartsMenu = 1, kNewTabMenu = 2 };

// Reads keys in order and stops at the first empty or missing one. A gap in the numbering
// therefore hides every later entry, so writers must keep the keys contiguous.
std::vector<CString> StoredPartsPaths(CProfile& profile) {
    std::vector<CString> paths;
    for (int i = 0;; ++i) {
        CString path = profile.GetProfileString(kPathsSection, std::to_string(i), "");
        if (path.empty()) return paths;
        paths.push_back(std::move(path));
    }
}

}  // namespace

// The fast road handles only uncompressed 4-bit icons whose bits cover every row. Rows are padded
// to 32 bits: width 32 gives (128 + 31) / 32 * 4 = 16 bytes, and width 5 gives (20 + 31) / 32 * 4
// = 4 bytes.
std::unique_ptr<CBitmap> PartsIconBitmap(const MDib& icon) {
    const BITMAPINFOHEADER* h = icon.GetHeader();
    const int width = h ? h->biWidth : 0;
    const int height = h ? std::abs(h->biHeight) : 0;
    const int stride = ((width * 4 + 31) / 32) * 4;
    // Other depths take the general road.
    if (!h || h->biBitCount != 4 || h->biCompression != BI_RGB || width <= 0 || height <= 0 ||
        icon.GetBitsSize() < stride * height || icon.GetColorCount() < 16)
        return icon.CreateDDB(nullptr);
    // Only the colour bytes of each palette entry are kept; the top byte is cleared.
    DWORD palette[16];
    for (int i = 0; i < 16; ++i)
        palette[i] = icon.GetColorEntry(i) & 0xFFFFFFu;
    std::vector<DWORD> pixels(static_cast<std::size_t>(width) * height);
    const BYTE* bits = icon.GetBits();
    for (int y = 0; y < height; ++y) {
        // A positive biHeight means the rows are stored bottom-up, so image row y is read from
        // stored row height - 1 - y.
        const BYTE* row = bits + static_cast<std::size_t>(h->biHeight > 0 ? height - 1 - y : y) * stride;
        for (int x = 0; x < width; ++x) {
            // Two pixels share a byte, high nibble first: for byte 0x3A, even x takes index 3 and
            // odd x takes index 10.
            const int index = (x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
            pixels[static_cast<std::size_t>(y) * width + x] = palette[index];
        }
    }
    auto bitmap = std::make_unique<CBitmap>();
    // One plane of 32 bits per pixel, filled from the palette colours built above.
    if (!bitmap->CreateBitmap(width, height, 1, 32, pixels.data())) return nullptr;
    return bitmap;
}

// weakly_canonical resolves the part of the path that exists. If it fails, the absolute, lexically
// normalised path is used instead, so a comparison still gets a comparable form.
CString CanonicalPartsPath(const CString& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(fs::path(path), ec);
    if (ec) canonical = fs::absolute(fs::path(path), ec).lexically_normal();
    return canonical.string();
}

// The modified flag is cleared only after a successful save, so a failed write leaves the list
// marked as changed.
BOOL WritePartsList(MCadPartsList& list, bool* tookIn) {
    if (!SavePartsListFile(list, tookIn)) return FALSE;
    list.m_modified = 0;
    return TRUE;
}

// Tab changes refill the icons, and right-clicks on the tabs or the list open the context menus.
// The end of an in-place edit hands its result to OnEndLabelEdit, whose return value goes back to
// the list control.
MPartsDialogBar::MPartsDialogBar() {
    CCommandMap& map = Commands();
    map.OnNotify(TCN_SELCHANGE, IDC_PARTS_TABS, [this](NMHDR*, LRESULT*) { RefillIcons(); });
    map.OnNotify(NM_RCLICK, IDC_PARTS_TABS, [this](NMHDR*, LRESULT*) { OnTabRightClick(); });
    map.OnNotify(NM_RCLICK, IDC_PARTS_LIST,
                 [this](NMHDR* nm, LRESULT*) { OnListRightClick(reinterpret_cast<NMLISTVIEW*>(nm)->iItem); });
    map.OnNotify(LVN_ENDLABELEDIT, IDC_PARTS_LIST, [this](NMHDR* nm, LRESULT* result) {
        *result = OnEndLabelEdit(reinterpret_cast<NMLVDISPINFO*>(nm));
    });
}

MPartsDialogBar::~MPartsDialogBar() = default;

// Both child controls must exist before RepositionControls can lay them out; it does nothing until
// they do.
BOOL MPartsDialogBar::Create(CFrameWnd* pParentFrame) {
    if (!MDockDialogBar::Create(pParentFrame, kStyle, IDD_PARTS_BAR, "PartsBar", CSize(kWidth, kHeight)))
        return FALSE;
    if (!m_tabCtrl.Create(0, this, IDC_PARTS_TABS) || !m_listCtrl.Create(kListStyle, this, IDC_PARTS_LIST))
        return FALSE;
    SetWindowText(AfxLoadString(IDD_PARTS_BAR));
    RepositionControls();
    return TRUE;
}

MCadPartsList* MPartsDialogBar::GetCurrentList() const {
    // GetCurSel is reached through a non-const reference because this method is const.
    const int tab = const_cast<MPartsTabCtrl&>(m_tabCtrl).GetCurSel();
    return tab < 0 ? nullptr : m_lists.GetAt(tab);
}

MCadParts* MPartsDialogBar::GetSelectedParts() const {
    MCadPartsList* list = GetCurrentList();
    // The item index can be used as the part index because RefillIcons inserts items in list
    // order.
    const int item = m_listCtrl.GetNextItem(-1, LVNI_SELECTED);
    return list && item >= 0 ? list->GetAt(item) : nullptr;
}

BOOL MPartsDialogBar::HasSelection() const {
    return m_listCtrl.GetNextItem(-1, LVNI_SELECTED) >= 0 ? TRUE : FALSE;
}

void MPartsDialogBar::EditSelectedLabel() {
    const int item = m_listCtrl.GetNextItem(-1, LVNI_SELECTED);
    if (item >= 0) m_listCtrl.EditLabel(item);
}

// The old name, keep-size flag and modified flag are saved first so that a failed write can
// restore them.
void MPartsDialogBar::EditSelectedProperties() {
    MCadPartsList* list = GetCurrentList();
    MCadParts* part = GetSelectedParts();
    if (!list || !part) return;
    const int item = m_listCtrl.GetNextItem(-1, LVNI_SELECTED);
    const CString oldName = part->m_name;
    const int oldKeepSize = part->m_keepSize;
    const int oldModified = list->m_modified;
    if (!EditPartsProperties(this, *part)) return;
    list->m_modified = 1;
    if (!WriteList(*list)) {
        part->m_name = oldName;
        part->m_keepSize = oldKeepSize;
        list->m_modified = oldModified;
        AfxMessageBox(IDS_PARTS_SAVE_FAILED, MB_OK | MB_ICONEXCLAMATION);
    }
    // RefillIcons deletes every item, which also drops the selection; the lines below select the
    // part again.
    RefillIcons();
    // The next part command still acts on this part, wherever the write put it.
    const int at = list->Find(part);
    m_listCtrl.SetItemState(at >= 0 ? at : item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

BOOL MPartsDialogBar::AddPartsToCurrentList(MCadParts* part) {
    MCadPartsList* list = GetCurrentList();
    if (!list || !part) return FALSE;
    // Add's return value, the new part's index, becomes the list's current part.
    list->m_current = list->Add(part);
    RefillIcons();
    return TRUE;
}

BOOL MPartsDialogBar::WriteList(MCadPartsList& list) {
    bool tookIn = false;
    const BOOL written = WritePartsList(list, &tookIn);
    // A list that the bar no longer holds has no tab to refresh.
    if (tookIn && m_lists.Find(&list) >= 0) UpdateTabs();
    return written;
}

BOOL MPartsDialogBar::TakeBackFromCurrentList(MCadParts* part) {
    MCadPartsList* list = GetCurrentList();
    const int index = list ? list->Find(part) : -1;
    if (index < 0) return FALSE;
    list->RemoveAt(index);
    // Keeps the current index inside the list after the removal. With size 2 and current 2, it
    // becomes 1; an empty list gets 0.
    list->m_current = std::clamp(list->m_current, 0, std::max(0, list->GetSize() - 1));
    RefillIcons();
    return TRUE;
}

// The image list is built anew on each call, with exactly one image per part in list order, so
// item i can use image i.
void MPartsDialogBar::RefillIcons() {
    m_listCtrl.DeleteAllItems();
    MCadPartsList* list = GetCurrentList();
    if (!list) return;
    m_imageList = std::make_unique<CImageList>();
    m_imageList->Create(MCadParts::kIconSize, MCadParts::kIconSize, ILC_MASK | ILC_COLOR4, 4, 1);
    // Every pixel of every icon is opaque.
    CBitmap mask;
    mask.CreateBitmap(MCadParts::kIconSize, MCadParts::kIconSize, 1, 1, nullptr);
    for (int i = 0; i < list->GetSize(); ++i) {
        const MDib* icon = list->GetAt(i)->GetIcon();
        std::unique_ptr<CBitmap> bitmap = icon ? PartsIconBitmap(*icon) : nullptr;
        if (!bitmap || m_imageList->Add(bitmap.get(), &mask) < 0) {
            // A part without a picture still needs image i.
            CBitmap blank;
            blank.CreateBitmap(MCadParts::kIconSize, MCadParts::kIconSize, 1, 1, nullptr);
            m_imageList->Add(&blank, &mask);
        }
    }
    m_listCtrl.SetImageList(m_imageList.get(), LVSIL_NORMAL);
    for (int i = 0; i < list->GetSize(); ++i)
        m_listCtrl.InsertItem(i, list->GetAt(i)->m_name, i);
}

// The selection is kept by index and clamped to the new tab count. Selected 3 with 3 tabs left
// gives 2; selected -1 gives 0.
void MPartsDialogBar::UpdateTabs() {
    const int selected = m_tabCtrl.GetCurSel();
    m_tabCtrl.DeleteAllItems();
    for (int i = 0; i < m_lists.GetSize(); ++i)
        m_tabCtrl.InsertItem(i, m_lists.GetAt(i)->GetName());
    const int count = m_tabCtrl.GetItemCount();
    if (count > 0) m_tabCtrl.SetCurSel(std::max(0, std::min(selected, count - 1)));
    RefillIcons();
    RepositionControls();
}

void MPartsDialogBar::LoadPartsLists() {
    // Starts from the lists already in the bar, so a repeated call does not load their files
    // again.
    std::set<CString> loaded;
    for (int i = 0; i < m_lists.GetSize(); ++i)
        loaded.insert(CanonicalPartsPath(m_lists.GetAt(i)->m_path));
    m_storedPaths.clear();
    for (const CString& path : StoredPartsPaths(AfxGetProfile())) {
        const CString canonical = CanonicalPartsPath(path);
        // Recorded before the duplicate and read checks, so m_storedPaths holds every path the
        // profile named. SavePartsLists relies on this.
        m_storedPaths.insert(canonical);
        // Two tabs on one file would overwrite each other's changes.
        if (!loaded.insert(canonical).second) continue;
        auto list = std::make_unique<MCadPartsList>();
        try {
            LoadPartsListFile(*list, path);
        } catch (const CException&) {
            continue;  // its message was shown
        }
        // m_lists owns the list from here.
        m_lists.Add(list.release());
    }
}

// This bar's paths come first, in tab order. After them come only those profile entries that this
// instance neither holds nor saw at load time, that is, ones another instance added. Example:
// loaded {A, B}, B's tab deleted, another instance added C: the result is A, C.
void MPartsDialogBar::SavePartsLists() const {
    std::vector<CString> paths;
    std::set<CString> known = m_storedPaths;
    for (int i = 0; i < m_lists.GetSize(); ++i) {
        paths.push_back(m_lists.GetAt(i)->m_path);
        known.insert(CanonicalPartsPath(paths.back()));
    }
    // The files that another instance of the program added to its bar stay, after this one's.
    AfxGetProfile().Update(kPathsSection, [paths, known](CProfile& profile) {
        std::vector<CString> kept = paths;
        for (const CString& path : StoredPartsPaths(profile))
            if (!known.contains(CanonicalPartsPath(path))) kept.push_back(path);
        // The whole section is cleared so that no higher-numbered key from a longer old list
        // survives.
        profile.DeleteSection(kPathsSection);
        for (std::size_t i = 0; i < kept.size(); ++i)
            profile.WriteProfileString(kPathsSection, std::to_string(i), kept[i]);
    });
}

void MPartsDialogBar::RepositionControls() {
    if (!m_tabCtrl.IsWindow() || !m_listCtrl.IsWindow()) return;
    CRect rect;
    GetClientRect(&rect);
    rect.DeflateRect(kMargin, kMargin);
    // A bar narrower or shorter than twice the margin would otherwise yield an inverted rectangle.
    if (rect.right < rect.left) rect.right = rect.left;
    if (rect.bottom < rect.top) rect.bottom = rect.top;
    m_tabCtrl.MoveWindow(rect);
    CRect display = rect;
    // AdjustRect(FALSE) shrinks the rectangle to the tab control's display area, where the icon
    // list sits.
    m_tabCtrl.AdjustRect(FALSE, &display);
    m_listCtrl.MoveWindow(display);
    // The list is raised above the tab control, which covers the same area.
    m_listCtrl.BringWindowToTop();
    Invalidate();
}

int MPartsDialogBar::FindList(const CString& path) const {
    const CString wanted = CanonicalPartsPath(path);
    // Both sides are canonicalised, so two spellings of the same file match.
    for (int i = 0; i < m_lists.GetSize(); ++i)
        if (CanonicalPartsPath(m_lists.GetAt(i)->m_path) == wanted) return i;
    return -1;
}

void MPartsDialogBar::InsertList(int position, std::unique_ptr<MCadPartsList> list) {
    const int count = m_lists.GetSize();
    // A negative or too-large position appends. InsertList(1, ...) with 3 lists puts the new one
    // second.
    const int at = position < 0 || position > count ? count : position;
    m_lists.InsertAt(at, list.release());
    // UpdateTabs keeps the old selected index, so the new list's tab is selected after it and the
    // icons are filled for that list.
    UpdateTabs();
    m_tabCtrl.SetCurSel(at);
    RefillIcons();
}

// Returns null without changing anything when there is no list at index.
std::unique_ptr<MCadPartsList> MPartsDialogBar::TakeList(int index) {
    MCadPartsList* list = m_lists.GetAt(index);
    if (!list) return nullptr;
    m_lists.RemoveAt(index);
    UpdateTabs();
    return std::unique_ptr<MCadPartsList>(list);
}

void MPartsDialogBar::OnTabRightClick() {
    CPoint point;
    GetCursorPos(&point);
    CPoint client = point;
    m_tabCtrl.ScreenToClient(&client);
    const int tab = m_tabCtrl.HitTest(client);
    // The tab under the pointer is selected first so that the menu's tab commands act on it; a
    // click beside the tabs keeps the current one.
    if (tab >= 0) m_tabCtrl.SetCurSel(tab);
    RefillIcons();
    CMenu::TrackPopupMenuResource(IDR_PARTS_MENU, kTabMenu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y,
                                  this);
}

// No list gives the new-tab menu, a selected part gives the parts menu, and anything else shows no
// menu.
void MPartsDialogBar::OnListRightClick(int item) {
    if (item >= 0) m_listCtrl.SetItemState(item, 0, LVIS_DROPHILITED);
    CPoint point;
    GetCursorPos(&point);
    int menu = -1;
    if (!GetCurrentList())
        menu = kNewTabMenu;
    else if (HasSelection())
        menu = kPartsMenu;
    if (menu >= 0)
        CMenu::TrackPopupMenuResource(IDR_PARTS_MENU, menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y,
                                      this);
}

// Always returns 0, so the list control never applies the typed text itself. The trimmed name is
// set explicitly below, and a null pszText (a cancelled edit) changes nothing.
LRESULT MPartsDialogBar::OnEndLabelEdit(NMLVDISPINFO* info) {
    MCadPartsList* list = GetCurrentList();
    if (!info || !info->item.pszText || !list) return 0;
    MCadParts* part = list->GetAt(info->item.iItem);
    if (!part) return 0;
    // A part without a name would have no label: refused as an empty tab name is.
    const std::string name = TrimmedName(info->item.pszText);
    if (name.empty()) {
        AfxMessageBox(IDS_NAME_EMPTY, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    m_listCtrl.SetItemText(info->item.iItem, name);
    part->m_name = name;
    list->m_modified = 1;
    WriteList(*list);
    return 0;
}
