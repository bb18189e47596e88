// The prize wheel: a wheel that turns in 45 degree steps while a draw is
// awaited, quickly at first, slowing once 5 s have been spun and the answer
// is in, and then shows the answer's text (scrolling when it is longer than
// its label) with a sound. Where it stops says nothing of the answer.
//
// The steps run on the engine's clock against deadlines, so frame lengths
// do not add up into drift: a step due at t runs in the first frame at or
// after t, and the next is due fWaitTime after t.
//
// Its parts come from the interface file "EBTrunPlateViewController.ccb".
#pragma once

#include <array>
#include <string>

#include "shell/goodsshop/EBShownViewBase.h"

namespace engine2d {
class CCLabelTTF;
class CCMenuItemSprite;
}

class EBProductViewDelegate;

class EBTurnplateBaseView : public EBShownViewBase {
public:
    static constexpr const char* kLayoutFile = "EBTrunPlateViewController.ccb";
    // Button tags in the layout.
    enum Button { kRun = 1, kCancel = 2, kGo = 3 };
    enum Member { kOnRotateImage, kBtnGo, kBtnRun, kBtnCancel, kConditionLable, kResultLable, kMemberCount };
    static constexpr std::array<const char*, kMemberCount> kMemberNames
        = { "OnRotateImage", "btnGo", "btnRun", "btnCancel", "conditionLable", "resultLable" };
    // Labels narrower than the text's length times this many points (a
    // tablet) or the smaller figure (a phone) scroll their text.
    static constexpr float kTabletPointsPerCharacter = 20.0f;
    static constexpr float kPhonePointsPerCharacter = 15.0f;
    static constexpr float kResultLabelWidth = 300.0f;

    void registerMemberSetters() override;
    // The layout is read: the labels at their places, the draw button's
    // title, the rest values.
    void onNodeLoaded() override;
    void onMenuItemClicked(engine2d::CCObject* sender) override;
    bool hasParts() const override;

    void onceInitlayer();
    void popOut(const std::string& condition);
    void runPlate(engine2d::CCObject* sender);
    void beginAction();
    void prepareToStop(const std::string& result, bool lucky);
    void endAction();
    void reset();
    void dismissTurnPlateView(engine2d::CCObject* sender = nullptr);
    // As the cancel button: nothing while the wheel turns.
    void keyBackClicked() override;
    void action();
    void stattEndTextAnimation();
    void startTextAnimation(float dt = 0);
    void go(engine2d::CCObject* /*sender*/) { }

    EBProductViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(EBProductViewDelegate* delegate) { m_delegate = delegate; }

    int angle() const { return m_angle; }
    float time() const { return m_time; }
    float waitTime() const { return m_fWaitTime; }
    bool isSlowingDown() const { return m_bTimeChange; }
    bool isSpinning() const { return m_spinning; }
    bool isShowingEnd() const { return m_bShowEnd; }
    bool isTextRunning() const { return m_bTextRun; }
    const std::string& resultText() const { return m_resultStr; }
    // Steps of 45 degrees taken since the last beginAction.
    int steps() const { return m_steps; }

    engine2d::CCNode* rotateImage() const { return m_onRotateImage; }
    engine2d::CCMenuItemSprite* btnGo() const { return m_btnGo; }
    engine2d::CCMenuItemSprite* btnRun() const { return m_btnRun; }
    engine2d::CCMenuItemSprite* btnCancel() const { return m_btnCancel; }
    engine2d::CCLabelTTF* conditionLable() const { return m_conditionLable; }
    engine2d::CCLabelTTF* resultLable() const { return m_resultLable; }
    // The hub's picture: "button_b2b_go_01.png" at rest, "..._02" running.
    const char* hubPicture() const { return m_hubPicture; }

protected:
    EBTurnplateBaseView() = default;

private:
    void setHubPicture(const char* picture);
    void tick(float dt);

    engine2d::CCNode* m_onRotateImage = nullptr;
    engine2d::CCMenuItemSprite* m_btnGo = nullptr;
    engine2d::CCMenuItemSprite* m_btnRun = nullptr;
    engine2d::CCMenuItemSprite* m_btnCancel = nullptr;
    engine2d::CCLabelTTF* m_conditionLable = nullptr;
    engine2d::CCLabelTTF* m_resultLable = nullptr;
    const char* m_hubPicture = "";

    int m_angle = 0;
    float m_time = 0.0f;
    float m_fWaitTime = 0.5f;
    bool m_bTimeChange = false;
    bool m_run = false;
    bool m_bOnceInit = false;
    bool m_bGetStop = false;
    bool m_bShowEnd = false;
    bool m_bTextRun = false;
    std::string m_resultStr;
    bool m_bLucky = false;
    EBProductViewDelegate* m_delegate = nullptr;

    // The engine's clock since beginAction, and when the next step is due.
    bool m_spinning = false;
    double m_clock = 0.0;
    double m_nextStepAt = 0.0;
    int m_steps = 0;
};
