// One listed game in a row of the more-games panel: icon (a busy overlay
// until it has arrived), name, description, star rating, the price on the
// download button and, when the game pays for installing it, a sash with
// the reward. Read from the bundle's layout "TMMCellItem" ("TMMCellItem_ipad"
// on a tablet), whose named nodes place the parts. The panel hands it the
// touches on its download button; a tap there counts the click, records the
// reward, closes the panel and opens the game's link.
#pragma once

#include "sdk/moregames/TMMAdObject.h"
#include "sdk/moregames/TMMPublisher.h"

#include "engine2d/base_nodes/ccTypes.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/layers_scenes_transitions_nodes/CObject.h"

#include <memory>
#include <string>

namespace engine2d {
class CCLabelTTF;
class CCLayerColor;
}
class TMMIndicatorView;

class TMMCellItem : public engine2d::CObject {
public:
    static constexpr const char* kLayoutFile = "TMMCellItem.ccb";
    static constexpr const char* kPadLayoutFile = "TMMCellItem_ipad.ccb";
    // Prices of this many characters or more get the bold font.
    static constexpr std::size_t kLongPrice = 6;
    static constexpr float kPadScale = 2.1f;

    // Autoreleased; null with one line on the log when the layout is missing
    // or refused.
    static TMMCellItem* createFromLayout(bool isPad);
    static engine2d::CCObject* create();

    // The first preferred language is "zh-Hans": the tile's own texts are
    // Chinese.
    static bool prefersChinese();
    static std::string getPriceStr(double price, std::int64_t currency);
    static std::string downloadLabelText(bool isPad);

    void setAdObj(const std::shared_ptr<TMMAdObject>& ad, const std::shared_ptr<TMMPublisher>& publisher);
    const std::shared_ptr<TMMAdObject>& adObject() const { return m_adObject; }
    void reloadView();
    void loadStars();
    void setIcon(const std::shared_ptr<TMMImage>& image);
    void download();

    // The download button's touches, at points of the world.
    bool buttonContains(const engine2d::CCPoint& world) const;
    void buttonDown();
    void buttonUpIn();
    void buttonUpOutside();

    // What shows, for the panel's tests.
    engine2d::CCNode* starsView() const { return m_viewStars; }
    engine2d::CCNode* rewardView() const { return m_viewReward; }
    engine2d::CCLabelTTF* priceLabel() const { return m_priceLabel; }
    bool isPriceBold() const { return m_priceBold; }
    bool isIconBusy() const;

    ~TMMCellItem() override;

private:
    void registerMemberSetters() override;
    // Sizes the named nodes and makes what they show; false when the
    // layout lacks one of them.
    bool build();
    engine2d::CCLabelTTF* addLabel(engine2d::CCNode* spot, engine2d::ccColor3B colour, bool bold,
        const char* text = "", engine2d::CCTextAlignment alignment = engine2d::kCCTextAlignmentLeft,
        float fontScale = 0.8f);

    bool m_isPad = false;
    std::shared_ptr<TMMAdObject> m_adObject;
    std::shared_ptr<TMMPublisher> m_publisher;
    int m_iconObserver = 0;

    // The layout's named nodes.
    engine2d::CCNode* m_imgIcon = nullptr;
    engine2d::CCNode* m_btnDownload = nullptr;
    engine2d::CCNode* m_btnIcon = nullptr;
    engine2d::CCNode* m_lblAppName = nullptr;
    engine2d::CCNode* m_lblAppDescription = nullptr;
    engine2d::CCNode* m_lblDownload = nullptr;
    engine2d::CCNode* m_lblRewardCount = nullptr;
    engine2d::CCNode* m_lblCurrencyName = nullptr;
    engine2d::CCNode* m_viewStars = nullptr;
    engine2d::CCNode* m_viewReward = nullptr;
    engine2d::CCNode* m_shadow = nullptr;

    // Made in code inside them.
    engine2d::CCNode* m_iconPicture = nullptr;
    TMMIndicatorView* m_busyOverlay = nullptr; // retained
    engine2d::CCLayerColor* m_buttonFace = nullptr;
    engine2d::CCLayerColor* m_buttonPress = nullptr;
    engine2d::CCLabelTTF* m_priceLabel = nullptr;
    bool m_priceBold = false;
    engine2d::CCLabelTTF* m_nameLabel = nullptr;
    engine2d::CCLabelTTF* m_descriptionLabel = nullptr;
    engine2d::CCLabelTTF* m_rewardLabel = nullptr;
    engine2d::CCLabelTTF* m_currencyLabel = nullptr;
};
