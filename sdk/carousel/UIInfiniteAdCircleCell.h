// One ad on the carousel's strip: its thumbnail inside a white rounded
// border with a drop shadow, and its title under it while its video plays.
// Unselected, the thumbnail shows at half strength; the selected cell (the
// one in the middle) shows it whole and plays the ad's video in the
// carousel's one player.
//
// The cell is a subview of the strip (see ScrollViewNode): centred on its
// frame, its size the frame's.
#pragma once

#include "sdk/carousel/AdCircleMoviePlayer.h"
#include "sdk/carousel/UIInfiniteAdCircleCellModel.h"

#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/base_nodes/ccTypes.h"
#include "engine2d/cocoa/CCGeometry.h"

#include <memory>

namespace engine2d {
class CCLabelTTF;
class CCSprite;
} // namespace engine2d

class UIInfiniteAdCircleCell;

class UIInfiniteAdCircleCellDelegate {
public:
    virtual void adCircleCellTappedInside(UIInfiniteAdCircleCell* cell) = 0;

protected:
    ~UIInfiniteAdCircleCellDelegate() = default;
};

class UIInfiniteAdCircleCell : public engine2d::CCNode {
public:
    static constexpr GLubyte kUnselectedOpacity = 128;
    static constexpr float kTitleHeight = 20.0f;
    static constexpr float kTitleFontSize = 16.0f;
    static constexpr float kShadowOffset = 6.0f;
    static constexpr GLubyte kShadowOpacity = 178;

    // Autoreleased.
    static UIInfiniteAdCircleCell* create(const engine2d::CCRect& frame, float cornerRadius, float borderWidth);
    ~UIInfiniteAdCircleCell() override;

    const std::shared_ptr<UIInfiniteAdCircleCellModel>& model() const { return m_model; }
    // Shows the model's thumbnail file and title.
    void setModel(std::shared_ptr<UIInfiniteAdCircleCellModel> model);
    UIInfiniteAdCircleCellDelegate* delegate() const { return m_delegate; }
    void setDelegate(UIInfiniteAdCircleCellDelegate* delegate) { m_delegate = delegate; }

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    void playVideo();
    void stopPlayVideo();
    void pauseVideo();
    AdCircleMoviePlayer* mvPlayerController() const { return m_mvPlayerController; }
    void setMvPlayerController(AdCircleMoviePlayer* player);
    void watchForMvState();
    // The play-start time on the frame clock (seconds).
    double playStartTime() const { return m_playStartTime; }

    // A touch ended on the cell: the delegate hears it.
    void touchEndedInside();

    // What the cell shows.
    bool isTitleShown() const;
    GLubyte thumbnailOpacity() const;
    bool hasThumbnailPicture() const { return m_hasPicture; }
    float allCornerRadius() const { return m_allCornerRadius; }

    // Every time the cell goes into a view or out of one, "<adID>_show" is
    // logged.
    void setParent(engine2d::CCNode* parent) override;

private:
    UIInfiniteAdCircleCell() = default;
    bool init(const engine2d::CCRect& frame, float cornerRadius, float borderWidth);
    void loadModel();
    void setThumbnail(engine2d::CCSprite* picture, bool isPicture);

    std::shared_ptr<UIInfiniteAdCircleCellModel> m_model;
    UIInfiniteAdCircleCellDelegate* m_delegate = nullptr;
    bool m_selected = false;
    float m_allCornerRadius = 0;
    float m_borderWidth = 0;
    engine2d::CCSprite* m_thumbImageView = nullptr; // a child
    bool m_hasPicture = false;
    engine2d::CCLabelTTF* m_titleLabel = nullptr; // a child
    engine2d::CCLabelTTF* m_titleShadow = nullptr; // a child
    AdCircleMoviePlayer* m_mvPlayerController = nullptr; // the carousel view's
    double m_playStartTime = 0;
};
