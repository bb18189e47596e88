/*
 * Builds one carousel cell: a thumbnail sprite framed by a shadow and a border that are drawn only
 * as edge bands, with a title label and an offset shadow copy of it below the cell. setModel loads
 * the thumbnail from the image loader's local file and sets the title text. setSelected sets the
 * thumbnail's opacity, starts or stops the video, and hooks a state listener onto the player given
 * by setMvPlayerController, which the cell does not own. watchForMvState shows the title only
 * while that player reports Playing, and setParent logs a show event each time the parent changes.
 */
#include "sdk/carousel/UIInfiniteAdCircleCell.h"

#include "sdk/carousel/UIInfiniteAdCircleHost.h"

#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/misc_nodes/RoundedPanel.h"
#include "engine2d/platform/FrameClock.h"
#include "engine2d/sprite_nodes/CCSprite.h"

#include <algorithm>

using namespace engine2d;

namespace {

constexpr const char* kTitleFont = "Helvetica";
constexpr ccColor4B kShadowFill = { 0, 0, 0, UIInfiniteAdCircleCell::kShadowOpacity };
constexpr ccColor4B kPlaceholderFill = { 90, 90, 90, 255 };
constexpr ccColor4B kBorderColour = { 255, 255, 255, 255 };
constexpr ccColor4B kNoFill = { 0, 0, 0, 0 };
constexpr ccColor3B kTitleShadowColour = { 0, 0, 0 };
constexpr float kTitleShadowOffset = 2.0f;

// Draw order from back to front: shadow, thumbnail, border, title shadow, title.
enum Layer { kShadowZ = -3, kThumbnailZ = -2, kBorderZ = 1, kTitleShadowZ = 2, kTitleZ = 3 };

// A panel of which only a band along its edges shows, the rest lying under
// the thumbnail: its picture goes on as the bands alone (top, bottom, left,
// right; its y counts from the top), so the hidden middle is never drawn.
// The panel's lower left goes to origin.
void addEdgeBands(CCNode* parent, CCSprite* panel, const CCPoint& origin, float band, int z)
{
    if (!panel) {
        return;
    }
    const CCSize size = panel->getContentSize();
    // For a 100 by 60 panel and band 8 the rects are (0,0,100,8) and (0,52,100,8) for top and
    // bottom, and (0,8,8,44) and (92,8,8,44) for the sides, so the corners go with the top and
    // bottom bands and no pixel is drawn twice.
    const CCRect bands[] = {
        CCRect(0, 0, size.width, band),
        CCRect(0, size.height - band, size.width, band),
        CCRect(0, band, band, size.height - 2 * band),
        CCRect(size.width - band, band, band, size.height - 2 * band),
    };
    for (const CCRect& rect : bands) {
        // Each piece shares the panel's texture; the panel node itself is never added as a child.
        if (CCSprite* piece = CCSprite::spriteWithTexture(panel->getTexture(), rect)) {
            // Flips y back to node space: the top band above gets centre y = origin.y + 60 - 0 - 4
            // = origin.y + 56, at the panel's top.
            piece->setPosition(CCPoint(origin.x + rect.origin.x + rect.size.width / 2,
                origin.y + size.height - rect.origin.y - rect.size.height / 2));
            parent->addChild(piece, z);
        }
    }
}

} // namespace

// Returns null, after deleting the half-built cell, when init refuses a frame of zero or negative
// width or height.
UIInfiniteAdCircleCell* UIInfiniteAdCircleCell::create(const CCRect& frame, float cornerRadius, float borderWidth)
{
    auto* cell = new UIInfiniteAdCircleCell();
    if (!cell->init(frame, cornerRadius, borderWidth)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

UIInfiniteAdCircleCell::~UIInfiniteAdCircleCell()
{
    // Clears any listener this cell set on the player, whose lambda captures this, before the cell
    // is gone.
    setMvPlayerController(nullptr);
}

bool UIInfiniteAdCircleCell::init(const CCRect& frame, float cornerRadius, float borderWidth)
{
    const CCSize size = frame.size;
    if (size.width <= 0 || size.height <= 0) {
        return false;
    }
    // These two are stored, and the content size set, before setThumbnail runs below, which reads
    // all three for the placeholder's corners, the picture's inset and its size.
    m_allCornerRadius = cornerRadius;
    m_borderWidth = borderWidth;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    setContentSize(size);
    const CCPoint middle(size.width / 2, size.height / 2);
    // The shadow shows beyond the cell's right and bottom edges, the border
    // (with its rounded corners) over the thumbnail's edge.
    addEdgeBands(this, RoundedPanel::create(size.width, size.height, cornerRadius, kShadowFill),
        CCPoint(kShadowOffset, -kShadowOffset), std::max(kShadowOffset, cornerRadius), kShadowZ);
    // The band is the wider of border and radius, so each rounded corner lies wholly inside it:
    // border 3 and radius 12 give a band of 12.
    addEdgeBands(this, RoundedPanel::create(size.width, size.height, cornerRadius, kNoFill, kBorderColour, borderWidth),
        CCPoint(0, 0), std::max(borderWidth, cornerRadius), kBorderZ);
    // Starts with the grey placeholder, so hasThumbnailPicture stays false until a model's file
    // loads.
    setThumbnail(nullptr, false);
    m_titleShadow = CCLabelTTF::labelWithString(
        "", CCSize(size.width, kTitleHeight), kCCTextAlignmentCenter, kTitleFont, kTitleFontSize);
    m_titleLabel = CCLabelTTF::labelWithString(
        "", CCSize(size.width, kTitleHeight), kCCTextAlignmentCenter, kTitleFont, kTitleFontSize);
    if (m_titleShadow && m_titleLabel) {
        // Centred 10 points below the bottom edge.
        m_titleLabel->setPosition(CCPoint(middle.x, -kTitleHeight / 2));
        m_titleShadow->setPosition(CCPoint(middle.x + kTitleShadowOffset, -kTitleHeight / 2 - kTitleShadowOffset));
        m_titleShadow->setColor(kTitleShadowColour);
        m_titleLabel->setVisible(false);
        m_titleShadow->setVisible(false);
        addChild(m_titleShadow, kTitleShadowZ);
        addChild(m_titleLabel, kTitleZ);
    } else {
        // If either label fails, both become null, so later code tests only m_titleLabel before it
        // also uses m_titleShadow.
        m_titleLabel = m_titleShadow = nullptr;
    }
    // A cell without titles still counts as built.
    return true;
}

void UIInfiniteAdCircleCell::setThumbnail(CCSprite* picture, bool isPicture)
{
    // Only one thumbnail is a child at a time; the old one is removed before the new one goes in.
    if (m_thumbImageView) {
        removeChild(m_thumbImageView, true);
        m_thumbImageView = nullptr;
    }
    const CCSize& size = getContentSize();
    // A null picture becomes the placeholder and never counts as a real picture, whatever the
    // caller passed.
    if (!picture) {
        picture = RoundedPanel::create(size.width, size.height, m_allCornerRadius, kPlaceholderFill);
        isPicture = false;
    }
    m_hasPicture = isPicture;
    // If even the placeholder could not be made, the cell shows no thumbnail.
    if (!picture) {
        return;
    }
    // Inside the middle of the border, so that its square corners stay
    // under the rounded ones.
    const CCSize pictureSize = picture->getContentSize();
    // Each axis is scaled on its own, so the aspect ratio is not kept: a 400 by 300 picture in a
    // 200 by 100 cell with border 4 gets 196/400 = 0.49 and 96/300 = 0.32, covering 196 by 96 with
    // an inset of 2 on each side. A zero-sized picture is left unscaled, so there is no division
    // by zero.
    if (pictureSize.width > 0 && pictureSize.height > 0) {
        picture->setScaleX((size.width - m_borderWidth) / pictureSize.width);
        picture->setScaleY((size.height - m_borderWidth) / pictureSize.height);
    }
    picture->setPosition(CCPoint(size.width / 2, size.height / 2));
    // A new thumbnail takes the current selection's opacity, either full or kUnselectedOpacity.
    picture->setOpacity(m_selected ? 255 : kUnselectedOpacity);
    m_thumbImageView = picture;
    addChild(picture, kThumbnailZ);
}

void UIInfiniteAdCircleCell::setModel(std::shared_ptr<UIInfiniteAdCircleCellModel> model)
{
    // Passing the same model pointer again does not reload, so changes made inside that model are
    // not shown this way.
    if (model == m_model) {
        return;
    }
    m_model = std::move(model);
    loadModel();
}

void UIInfiniteAdCircleCell::loadModel()
{
    CCSprite* picture = nullptr;
    // A picture comes only from the image loader's non-empty local path; a missing model or
    // loader, or a file the sprite cannot load, falls back to the placeholder.
    if (m_model && m_model->imageLoader()) {
        const std::string& path = m_model->imageLoader()->localPath();
        if (!path.empty()) {
            picture = CCSprite::spriteWithFile(path.c_str());
        }
    }
    setThumbnail(picture, picture != nullptr);
    // Without a model the title becomes empty.
    const std::string title = m_model ? m_model->title() : std::string();
    if (m_titleLabel) {
        m_titleLabel->setString(title.c_str());
        m_titleShadow->setString(title.c_str());
    }
}

void UIInfiniteAdCircleCell::setParent(CCNode* parent)
{
    // The check runs before the base call, which makes getParent return the new parent. Adding and
    // removing (a null parent) both count as a move, and nothing is logged without a model.
    const bool moved = parent != getParent();
    CCNode::setParent(parent);
    if (moved && m_model) {
        UIInfiniteAdCircleHost::shared().logEvent(m_model->adID() + "_show");
    }
}

void UIInfiniteAdCircleCell::setSelected(bool selected)
{
    // Repeating the current state does nothing, so the video is not restarted.
    if (selected == m_selected) {
        return;
    }
    m_selected = selected;
    if (selected) {
        if (m_mvPlayerController) {
            // While the cell is selected, every player state change updates its title.
            m_mvPlayerController->setStateListener([this] { watchForMvState(); });
        }
        playVideo();
        if (m_thumbImageView) {
            m_thumbImageView->setOpacity(255);
        }
        return;
    }
    // Dims the thumbnail, stops the video and drops the listener, then reads the player state
    // once, since no listener will report it after this.
    if (m_thumbImageView) {
        m_thumbImageView->setOpacity(kUnselectedOpacity);
    }
    stopPlayVideo();
    if (m_mvPlayerController) {
        m_mvPlayerController->setStateListener(nullptr);
    }
    watchForMvState();
}

void UIInfiniteAdCircleCell::playVideo()
{
    // Does nothing without a player or while it already plays, so the start time and content URL
    // stay as they were.
    if (!m_mvPlayerController || m_mvPlayerController->playbackState() == AdCircleMoviePlayer::State::Playing) {
        return;
    }
    // FrameClock::now writes the current time into m_playStartTime.
    FrameClock::now(m_playStartTime);
    m_mvPlayerController->setContentURL(
        m_model && m_model->videoLoader() ? m_model->videoLoader()->localPath() : std::string());
    m_mvPlayerController->play();
}

void UIInfiniteAdCircleCell::stopPlayVideo()
{
    // Stops only a playing player; pauseVideo below pauses in any state.
    if (m_mvPlayerController && m_mvPlayerController->playbackState() == AdCircleMoviePlayer::State::Playing) {
        m_mvPlayerController->stop();
    }
}

void UIInfiniteAdCircleCell::pauseVideo()
{
    if (m_mvPlayerController) {
        m_mvPlayerController->pause();
    }
}

void UIInfiniteAdCircleCell::setMvPlayerController(AdCircleMoviePlayer* player)
{
    if (player == m_mvPlayerController) {
        return;
    }
    // The old player loses its listener, so it no longer calls back into this cell.
    if (m_mvPlayerController) {
        m_mvPlayerController->setStateListener(nullptr);
    }
    m_mvPlayerController = player;
    // Only a selected cell gets a listener; setSelected adds or removes it later.
    if (player && m_selected) {
        player->setStateListener([this] { watchForMvState(); });
    }
    // Brings the title into line with the new player, or hides it when there is none.
    watchForMvState();
}

void UIInfiniteAdCircleCell::watchForMvState()
{
    // The titles are visible exactly while a player is present and reports Playing.
    const bool playing
        = m_mvPlayerController && m_mvPlayerController->playbackState() == AdCircleMoviePlayer::State::Playing;
    if (m_titleLabel) {
        m_titleLabel->setVisible(playing);
        m_titleShadow->setVisible(playing);
    }
}

void UIInfiniteAdCircleCell::touchEndedInside()
{
    // Without a delegate, a tap is ignored.
    if (m_delegate) {
        m_delegate->adCircleCellTappedInside(this);
    }
}

// False when the labels could not be made.
bool UIInfiniteAdCircleCell::isTitleShown() const { return m_titleLabel && m_titleLabel->isVisible(); }

GLubyte UIInfiniteAdCircleCell::thumbnailOpacity() const
{
    // 0 when there is no thumbnail.
    return m_thumbImageView ? m_thumbImageView->getOpacity() : 0;
}
