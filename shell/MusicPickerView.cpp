#include "shell/MusicPickerView.h"

#include <algorithm>
#include <cstdio>

#include "engine2d/CCDirector.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "shell/ViewWidgets.h"

using namespace engine2d;

namespace {

constexpr float kRowHeight = 30.0f;
const ccColor3B kRowColour = { 40, 60, 90 };
const ccColor3B kPickedColour = { 40, 150, 80 };

std::string fileName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

MusicPickerView* MusicPickerView::create(const std::vector<std::string>& files, const std::string& prompt)
{
    MusicPickerView* view = new MusicPickerView();
    if (!view->initPicker(files, prompt)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool MusicPickerView::initPicker(const std::vector<std::string>& files, const std::string& prompt)
{
    const CCSize size = CCDirector::sharedDirector()->getWinSize();
    if (!initWithColor({ 10, 20, 35, 235 }, size.width, size.height)) {
        return false;
    }
    m_files = files;
    m_picked.assign(files.size(), false);
    if (CCLabelTTF* heading = ViewWidgets::label(prompt, 18, { 255, 255, 255 })) {
        heading->setPosition(CCPoint(size.width / 2, size.height - 18));
        addChild(heading);
    }
    CCMenu* menu = ViewWidgets::menu();
    m_pageLabel = ViewWidgets::label("", 14, { 200, 210, 230 });
    if (!menu || !m_pageLabel) {
        return false;
    }
    for (int row = 0; row < kRowsPerPage; ++row) {
        m_rows[row] = ViewWidgets::button("", size.width - 80, kRowHeight - 4, kRowColour, this,
            menu_selector(MusicPickerView::rowTapped));
        if (!m_rows[row]) {
            return false;
        }
        m_rows[row]->setPosition(rowCentre(row));
        menu->addChild(m_rows[row], 0, row);
    }
    m_done = ViewWidgets::button("Done", 90, 30, { 40, 140, 200 }, this, menu_selector(MusicPickerView::done));
    m_cancel = ViewWidgets::button("Cancel", 90, 30, { 110, 110, 120 }, this, menu_selector(MusicPickerView::cancel));
    CCMenuItemSprite* previous
        = ViewWidgets::button("<", 40, 30, { 60, 90, 130 }, this, menu_selector(MusicPickerView::previousPage));
    CCMenuItemSprite* next
        = ViewWidgets::button(">", 40, 30, { 60, 90, 130 }, this, menu_selector(MusicPickerView::nextPage));
    if (!m_done || !m_cancel || !previous || !next) {
        return false;
    }
    m_done->setPosition(doneCentre());
    m_cancel->setPosition(cancelCentre());
    previous->setPosition(CCPoint(size.width / 2 - 60, 24));
    next->setPosition(CCPoint(size.width / 2 + 60, 24));
    for (CCMenuItemSprite* item : { m_done, m_cancel, previous, next }) {
        menu->addChild(item);
    }
    addChild(menu);
    m_pageLabel->setPosition(CCPoint(size.width / 2, 24));
    addChild(m_pageLabel);
    if (m_files.empty()) {
        if (CCLabelTTF* none = ViewWidgets::label("No songs in the music folder", 16, { 200, 200, 200 })) {
            none->setPosition(CCPoint(size.width / 2, size.height / 2));
            addChild(none);
        }
    }
    showPage(0);
    return true;
}

int MusicPickerView::pageCount() const
{
    return std::max(1, (static_cast<int>(m_files.size()) + kRowsPerPage - 1) / kRowsPerPage);
}

CCPoint MusicPickerView::rowCentre(int row) const
{
    const CCSize size = getContentSize();
    return CCPoint(size.width / 2, size.height - 50 - kRowHeight * static_cast<float>(row));
}

CCPoint MusicPickerView::doneCentre() const { return CCPoint(getContentSize().width - 60, 24); }

CCPoint MusicPickerView::cancelCentre() const { return CCPoint(60, 24); }

void MusicPickerView::showPage(int page)
{
    m_page = std::clamp(page, 0, pageCount() - 1);
    for (int row = 0; row < kRowsPerPage; ++row) {
        const size_t index = static_cast<size_t>(m_page * kRowsPerPage + row);
        CCMenuItemSprite* item = m_rows[row];
        item->setVisible(index < m_files.size());
        if (index >= m_files.size()) {
            continue;
        }
        const std::string text = (m_picked[index] ? "[x] " : "[ ] ") + fileName(m_files[index]);
        ViewWidgets::caption(item)->setString(text.c_str());
        ViewWidgets::caption(item)->setColor(m_picked[index] ? ccColor3B { 170, 255, 190 } : ccColor3B { 255, 255, 255 });
        ViewWidgets::setButtonColour(item, m_picked[index] ? kPickedColour : kRowColour);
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

void MusicPickerView::rowTapped(CCObject* sender)
{
    toggle(m_page * kRowsPerPage + static_cast<CCNode*>(sender)->getTag());
}

void MusicPickerView::previousPage(CCObject* /*sender*/) { showPage(m_page - 1); }

void MusicPickerView::nextPage(CCObject* /*sender*/) { showPage(m_page + 1); }

void MusicPickerView::done(CCObject* /*sender*/)
{
    std::vector<std::string> picked;
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (m_picked[i]) {
            picked.push_back(m_files[i]);
        }
    }
    if (m_delegate) {
        m_delegate->mediaPickerDidPickMediaItems(picked);
    }
}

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
    return true;
}
