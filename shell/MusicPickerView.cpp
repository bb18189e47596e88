/*
 * Builds the music picker from its layout and keeps one picked flag per file, parallel to m_files.
 * After every page turn or toggle, showPage redraws the page's six row buttons. Taps reach
 * onMenuItemClicked through the menu touch calls fed by the subview touch methods, and it
 * dispatches by tag. Done and Cancel only tell the delegate; this code never removes the view.
 */
#include "shell/MusicPickerView.h"

#include <algorithm>
#include <cstdio>

#include "engine2d/CCDirector.h"
#include "engine2d/base_nodes/NodeChildren.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "shell/ViewWidgets.h"
#include "shell/goodsshop/EBGoodsShopText.h"

using namespace engine2d;

namespace {

constexpr const char* kRowPicture = "music_row_1.png";
constexpr const char* kPickedRowPicture = "music_row_picked.png";
constexpr const char* kEmptyText = "No songs in the music folder";
constexpr ccColor4B kDimming = { 10, 20, 35, 235 };
constexpr ccColor3B kRowColour = { 255, 255, 255 };
constexpr ccColor3B kPickedColour = { 170, 255, 190 };
constexpr float kPickerTextWidth = 640.0f;
constexpr float kPromptFontSize = 34.0f;
constexpr float kLineFontSize = 28.0f;

std::string fileName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    // The part after the last '/', or the whole path when there is none.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

CCPoint worldCentre(CCNode* node)
{
    if (!node) {
        return CCPointZero;
    }
    const CCSize size = node->getContentSize();
    return node->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
}

} // namespace

MusicPickerView* MusicPickerView::create(const std::vector<std::string>& files, const std::string& prompt)
{
    MusicPickerView* view = fromLayout<MusicPickerView>("MusicPickerView", kLayoutFile);
    // When initPicker fails, null is returned and the view made by fromLayout is not handed out.
    return view && view->initPicker(files, prompt) ? view : nullptr;
}

bool MusicPickerView::init()
{
    if (!EBPopViewBase::init()) {
        return false;
    }
    setTouchEnabled(false);
    return true;
}

void MusicPickerView::registerMemberSetters() { registerLayoutMembers(kMemberNames); }

bool MusicPickerView::hasParts() const
{
    // Every row must be a CCMenuItemSprite, because initPicker and showPage use the rows without
    // null checks.
    for (int row = 0; row < kRowsPerPage; ++row) {
        if (!dynamic_cast<CCMenuItemSprite*>(layoutMember(static_cast<std::size_t>(kFirstRowMember + row)))) {
            return false;
        }
    }
    return layoutMember(kPromptLabel) && layoutMember(kEmptyLabel) && layoutMember(kPageLabel) && buttonWithTag(kDone)
        && buttonWithTag(kCancel);
}

bool MusicPickerView::initPicker(const std::vector<std::string>& files, const std::string& prompt)
{
    m_files = files;
    m_picked.assign(files.size(), false);
    // The sheet fits the window, centred; the dimming covers the rest.
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    const float scale = interfaceScale();
    m_interfaceSize = CCSize(kInterfaceWidth, kInterfaceHeight);
    setContentSize(m_interfaceSize);
    setIsRelativeAnchorPoint(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    setScale(scale);
    setPosition(CCPoint(window.width / 2, window.height / 2));
    CCLayerColor* dimming = CCLayerColor::create(kDimming);
    if (!dimming) {
        return false;
    }
    // Sized in the sheet's unscaled points, the window divided by the scale, so after setScale it
    // covers the whole window. The offset centres it on the sheet and is negative when it is wider
    // than the sheet.
    const CCSize covered(window.width / scale, window.height / scale);
    dimming->setContentSize(covered);
    dimming->setPosition(CCPoint((kInterfaceWidth - covered.width) / 2, (kInterfaceHeight - covered.height) / 2));
    addChild(dimming, -1);

    if (CCLabelTTF* heading = EBGoodsShopText::labelAt(layoutMember(kPromptLabel), kPickerTextWidth, kPromptFontSize)) {
        heading->setString(prompt.c_str());
    }
    m_pageLabel = EBGoodsShopText::labelAt(layoutMember(kPageLabel), kPickerTextWidth, kLineFontSize);
    // The empty-list text is set only when there are no files.
    if (m_files.empty()) {
        if (CCLabelTTF* none = EBGoodsShopText::labelAt(layoutMember(kEmptyLabel), kPickerTextWidth, kLineFontSize)) {
            none->setString(kEmptyText);
        }
    }
    for (int row = 0; row < kRowsPerPage; ++row) {
        m_rows[row] = dynamic_cast<CCMenuItemSprite*>(layoutMember(static_cast<std::size_t>(kFirstRowMember + row)));
        // addCaption failing, as on a missing row, aborts the whole set-up.
        if (!ViewWidgets::addCaption(m_rows[row], "")) {
            return false;
        }
    }
    // Checked before showPage, which writes to the page label unconditionally.
    if (!m_pageLabel) {
        return false;
    }
    showPage(0);
    return true;
}

int MusicPickerView::pageCount() const
{
    // Ceiling division with at least one page: 0 files give 1 page, 6 give 1, and 7 give 2.
    return std::max(1, (static_cast<int>(m_files.size()) + kRowsPerPage - 1) / kRowsPerPage);
}

CCNode* MusicPickerView::buttonWithTag(int tag) const
{
    CCNode* found = nullptr;
    forEachChild(getChildren(), [&](CCNode* child) {
        // The first menu holding the tag wins; once found is set, later menus are not asked.
        if (auto* menu = dynamic_cast<CCMenu*>(child); menu && !found) {
            found = menu->getChildByTag(tag);
        }
    });
    return found;
}

CCPoint MusicPickerView::rowCentre(int row) const { return worldCentre(m_rows[row]); }

CCPoint MusicPickerView::doneCentre() const { return worldCentre(buttonWithTag(kDone)); }

CCPoint MusicPickerView::cancelCentre() const { return worldCentre(buttonWithTag(kCancel)); }

void MusicPickerView::showPage(int page)
{
    // Clamping makes "<" on the first page and ">" on the last simply redraw the same page.
    m_page = std::clamp(page, 0, pageCount() - 1);
    for (int row = 0; row < kRowsPerPage; ++row) {
        const size_t index = static_cast<size_t>(m_page * kRowsPerPage + row);
        CCMenuItemSprite* item = m_rows[row];
        // With 8 files, page 1 shows rows 0 and 1 (files 6 and 7) and hides the other four.
        item->setVisible(index < m_files.size());
        if (index >= m_files.size()) {
            continue;
        }
        const std::string text = (m_picked[index] ? "[x] " : "[ ] ") + fileName(m_files[index]);
        ViewWidgets::caption(item)->setString(text.c_str());
        ViewWidgets::caption(item)->setColor(m_picked[index] ? kPickedColour : kRowColour);
        ViewWidgets::setButtonPicture(item, m_picked[index] ? kPickedRowPicture : kRowPicture);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", m_page + 1, pageCount());
    m_pageLabel->setString(text);
}

void MusicPickerView::toggle(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_files.size()) {
        return;
    }
    m_picked[static_cast<size_t>(index)] = !m_picked[static_cast<size_t>(index)];
    showPage(m_page);
}

void MusicPickerView::onMenuItemClicked(CCObject* sender)
{
    auto* item = dynamic_cast<CCNode*>(sender);
    const int tag = item ? item->getTag() : 0;
    switch (tag) {
    case kDone:
        done(sender);
        break;
    case kCancel:
        cancel(sender);
        break;
    case kPrevious:
        previousPage(sender);
        break;
    case kNext:
        nextPage(sender);
        break;
    default:
        if (tag >= kFirstRow && tag < kFirstRow + kRowsPerPage) {
            // A row's tag maps to a file index on the current page: tag 12 on page 1 gives 1 * 6 +
            // 2 = 8.
            toggle(m_page * kRowsPerPage + tag - kFirstRow);
        }
        break;
    }
}

void MusicPickerView::previousPage(CCObject* /*sender*/) { showPage(m_page - 1); }

void MusicPickerView::nextPage(CCObject* /*sender*/) { showPage(m_page + 1); }

void MusicPickerView::done(CCObject* /*sender*/)
{
    std::vector<std::string> picked;
    // The picked files come out in list order, not in the order they were tapped.
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (m_picked[i]) {
            picked.push_back(m_files[i]);
        }
    }
    if (m_delegate) {
        m_delegate->mediaPickerDidPickMediaItems(picked);
    }
}

// The back key takes the same path as the Cancel button.
void MusicPickerView::keyBackClicked() { cancel(); }

void MusicPickerView::cancel(CCObject* /*sender*/)
{
    if (m_delegate) {
        m_delegate->mediaPickerDidCancel();
    }
}

bool MusicPickerView::subviewTouchBegan(CCTouch* touch)
{
    // Modal: every touch stays here.
    menuTouchBegan(this, touch);
    // Returns true even when no menu item is hit, so no touch passes through to the game below.
    return true;
}
