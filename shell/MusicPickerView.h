// The picker of the player's own music: an engine-drawn list of the sound
// files in the music folder, where a tap picks or drops a song, "<" and ">"
// turn the pages, "Done" hands the picked songs (in the list's order) to the
// delegate and "Cancel" hands nothing. It is shown modally over the GL view
// (CCDirectorAddition), so the game's touches are off while it is up.
#pragma once

#include <string>
#include <vector>

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "shell/GLViewSubviews.h"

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

class MusicPickerView : public engine2d::CCLayerColor, public SubviewTouches {
public:
    static constexpr int kRowsPerPage = 6;

    // Autoreleased; null when it cannot be built. The files are listed as
    // given; the prompt heads the list.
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
    void rowTapped(engine2d::CCObject* sender);

    bool subviewTouchBegan(engine2d::CCTouch* touch) override;
    void subviewTouchMoved(engine2d::CCTouch* touch) override { menuTouchMoved(touch); }
    void subviewTouchEnded(engine2d::CCTouch* touch) override { menuTouchEnded(touch); }

private:
    MusicPickerView() = default;
    bool initPicker(const std::vector<std::string>& files, const std::string& prompt);
    void showPage(int page);

    std::vector<std::string> m_files;
    std::vector<bool> m_picked;
    int m_page = 0;
    engine2d::CCMenuItemSprite* m_rows[kRowsPerPage] = {};
    engine2d::CCMenuItemSprite* m_done = nullptr;
    engine2d::CCMenuItemSprite* m_cancel = nullptr;
    engine2d::CCLabelTTF* m_pageLabel = nullptr;
    MusicPickerDelegate* m_delegate = nullptr;
};
