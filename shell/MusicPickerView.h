// The picker of the player's own music: an engine-drawn list of the sound
// files in the music folder, where a tap picks or drops a song, "<" and ">"
// turn the pages, "Done" hands the picked songs (in the list's order) to the
// delegate and "Cancel" or the back key hands nothing. It is shown modally
// over the GL view (CCDirectorAddition), so the game's touches are off while
// it is up.
//
// Its sheet comes from the interface file "MusicPickerView.ccb", in the
// interface files' 1024 x 768 points, scaled to the window and centred
// over a dimming that covers the whole window.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "shell/GLViewSubviews.h"
#include "shell/goodsshop/EBPopViewBase.h"

namespace engine2d {
class CCLabelTTF;
class CCMenuItemSprite;
}

class MusicPickerDelegate {
public:
    virtual void mediaPickerDidPickMediaItems(const std::vector<std::string>& files) = 0;
    virtual void mediaPickerDidCancel() = 0;

protected:
    ~MusicPickerDelegate() = default;
};

// A view read from its interface file as the goods shop's are, taking its
// touches through the GL view's path.
class MusicPickerView : public EBPopViewBase, public SubviewTouches {
public:
    static constexpr const char* kLayoutFile = "MusicPickerView.ccb";
    static constexpr int kRowsPerPage = 6;
    // Button tags in the layout; the rows' are kFirstRow and on.
    enum Button { kDone = 1, kCancel = 2, kPrevious = 3, kNext = 4, kFirstRow = 10 };
    enum Member { kPromptLabel, kEmptyLabel, kPageLabel, kFirstRowMember, kMemberCount = kFirstRowMember + kRowsPerPage };
    static constexpr std::array<const char*, kMemberCount> kMemberNames
        = { "promptLabel", "emptyLabel", "pageLabel", "row0", "row1", "row2", "row3", "row4", "row5" };

    // Autoreleased, from its layout; null (one line on the log) when the
    // layout is refused or lacks a part. The files are listed as given; the
    // prompt heads the list.
    static MusicPickerView* create(const std::vector<std::string>& files, const std::string& prompt);

    MusicPickerDelegate* delegate() const { return m_delegate; }
    void setDelegate(MusicPickerDelegate* delegate) { m_delegate = delegate; }

    // Picks or drops the file at the index of the list.
    void toggle(int index);
    bool isPicked(int index) const { return m_picked[static_cast<size_t>(index)]; }
    int page() const { return m_page; }
    int pageCount() const;
    const std::vector<std::string>& files() const { return m_files; }
    // Where a row (of the page shown) and the two buttons are, in the GL
    // view's points.
    engine2d::CCPoint rowCentre(int row) const;
    engine2d::CCPoint doneCentre() const;
    engine2d::CCPoint cancelCentre() const;

    void done(engine2d::CCObject* sender = nullptr);
    void cancel(engine2d::CCObject* sender = nullptr);
    void previousPage(engine2d::CCObject* sender = nullptr);
    void nextPage(engine2d::CCObject* sender = nullptr);

    // Touch off: its touches come through the GL view's path.
    bool init() override;
    void registerMemberSetters() override;
    void onMenuItemClicked(engine2d::CCObject* sender) override;
    bool hasParts() const override;
    void keyBackClicked() override;

    bool subviewTouchBegan(engine2d::CCTouch* touch) override;
    void subviewTouchMoved(engine2d::CCTouch* touch) override { menuTouchMoved(touch); }
    void subviewTouchEnded(engine2d::CCTouch* touch) override { menuTouchEnded(touch); }

private:
    bool initPicker(const std::vector<std::string>& files, const std::string& prompt);
    void showPage(int page);
    engine2d::CCNode* buttonWithTag(int tag) const;

    std::vector<std::string> m_files;
    std::vector<bool> m_picked;
    int m_page = 0;
    engine2d::CCMenuItemSprite* m_rows[kRowsPerPage] = {};
    engine2d::CCLabelTTF* m_pageLabel = nullptr;
    MusicPickerDelegate* m_delegate = nullptr;
};
