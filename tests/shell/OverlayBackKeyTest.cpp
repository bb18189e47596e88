// The back key on the views laid over the GL view (the goods shop and the
// views over its body, the account panels and their alert, the more-games
// panel and its alert): one injected key closes the view on top and only it,
// never reaches the scene while a view is up, and once the views are gone
// reaches the scene again; only a view that answers the key can be laid
// there. The more-games panel leaves with its scene, and a view taken away
// mid-slide, as the end of the run takes it, goes whole.
#include <cstdlib>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/base_nodes/NodeChildren.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "game/ui/AlertViewLayer.h"
#include "sdk/moregames/TMMoreGameController.h"
#include "sdk/moregames/TMMoreGameView.h"
#include "shell/LibraryBridges.h"
#include "shell/ShellServices.h"
#include "shell/account/AccountPanels.h"
#include "shell/account/TMUCRegisterView.h"
#include "shell/account/TMUCUserInfoView.h"
#include "shell/goodsshop/EBAlertView.h"
#include "shell/goodsshop/EBInfoDetailView.h"
#include "shell/goodsshop/EBProductView.h"
#include "shell/goodsshop/EBProductViewController.h"
#include "shell/goodsshop/EBRedeemFailView.h"
#include "shell/goodsshop/EBTurnPlateView.h"
#include "tests/shell/GoodsShopScreen.h"

using namespace engine2d;

namespace {

// The running scene's own receiver: the start menu's or the score bar's
// place, whose answer ends the run or leaves the stage.
class SceneKeys : public CCLayer {
public:
    void keyBackClicked() override { ++keys; }
    int keys = 0;
};

// On the screen: in the tree and visible.
bool up(CCNode* node) { return node && node->getParent() && node->isVisible(); }

// The topmost view of the class over the GL view, its descendants too.
template <typename T> T* overlayView()
{
    T* found = nullptr;
    std::function<void(CCNode*)> look = [&](CCNode* node) {
        if (auto* view = dynamic_cast<T*>(node); view && node->isVisible()) {
            found = view;
        }
        forEachChild(node->getChildren(), look);
    };
    look(GLViewSubviews::shared()->view());
    return found;
}

unsigned overlayViews()
{
    CCArray* children = GLViewSubviews::shared()->view()->getChildren();
    return children ? children->count() : 0;
}

class OverlayBackKeyTest : public velorin_test::GoodsShopScreenTest {
protected:
    void SetUp() override
    {
        GoodsShopScreenTest::SetUp();
        setenv("VELORIN_LANGUAGE", "en", 1);
        // Every request of the more-games library is answered "not found".
        setenv("VELORIN_SETTING_CrossPromotionServer", server.url().c_str(), 1);
        initMoreGames();
        sceneKeys = new SceneKeys();
        sceneKeys->setKeypadEnabled(true);
        root()->addChild(sceneKeys);
        sceneKeys->release();
    }

    void TearDown() override
    {
        tearDownMoreGames();
        unsetenv("VELORIN_SETTING_CrossPromotionServer");
        unsetenv("VELORIN_LANGUAGE");
        GoodsShopScreenTest::TearDown();
    }

    static CCKeypadDispatcher* keys() { return engine2d::CCDirector::sharedDirector()->getKeypadDispatcher(); }

    // The shop as the start menu opens it, slid in with two offers listed.
    EBProductViewController* openShopWithOffers()
    {
        std::vector<Json::Value> rows;
        for (const char* id : { "1001", "1002" }) {
            velorin_test::GoodsShopEndpoints::Offer offer;
            offer.eventid = id;
            rows.push_back(business.offerRow(offer));
        }
        business.publishOffers(rows);
        return openShop();
    }

    static EBProductView* shopBody()
    {
        auto* shop = overlayView<EBProductViewController>();
        return shop ? shop->productionView() : nullptr;
    }

    static TMMoreGameView* moreGamesPanel()
    {
        TMMoreGameController* controller = TMMoreGameController::sharedController();
        return controller ? dynamic_cast<TMMoreGameView*>(controller->moreGameView()) : nullptr;
    }

    SceneKeys* sceneKeys = nullptr;
};

} // namespace

TEST_F(OverlayBackKeyTest, TheKeyClosesOnlyTheViewOnTopAndNeverReachesTheScene)
{
    struct View {
        const char* name;
        std::function<void()> open;
        // The view on top is up.
        std::function<bool()> shown;
        // What the key must leave as it was: the view under it, or nothing.
        std::function<bool()> kept;
    };
    auto nothing = [] { return true; };
    auto shop = [] { return up(overlayView<EBProductViewController>()) && shopBody()->productArray().size() == 2; };
    auto form = [] { return up(overlayView<TMUCRegisterView>()); };
    const View views[] = {
        // Its list's cells share the views' base and never take the key.
        { "the goods shop", [&] { openShopWithOffers(); }, shop, nothing },
        { "an offer's detail over the shop",
            [&] {
                openShopWithOffers();
                shopBody()->showDetailView(shopBody()->productArray().front());
            },
            [] { return up(overlayView<EBInfoDetailView>()); }, shop },
        { "a confirmation over the shop",
            [&] {
                openShopWithOffers();
                EBAlertView* confirmation = EBAlertView::createFromLayout();
                ASSERT_NE(confirmation, nullptr);
                confirmation->loadByBuyEvent(shopBody()->productArray().front());
                shopBody()->showViewWithAnimation(confirmation);
            },
            [] { return up(overlayView<EBAlertView>()); }, shop },
        { "a result over the shop",
            [&] {
                openShopWithOffers();
                shopBody()->showFailView(nullptr);
            },
            [] { return up(overlayView<EBRedeemFailView>()); }, shop },
        { "the prize wheel over the shop",
            [&] {
                openShopWithOffers();
                overlayView<EBProductViewController>()->showTurnPlate("a draw");
            },
            [] { return up(overlayView<EBTurnPlateView>()); }, shop },
        { "the registration form", [] { AccountPanels::shared().openRegisterView(false); }, form, nothing },
        { "the registration form's alert",
            [] {
                auto* form = dynamic_cast<TMUCRegisterView*>(AccountPanels::shared().openRegisterView(false));
                ASSERT_NE(form, nullptr);
                form->showAlertView(TMUCAlertView::kCheckUserInfo);
            },
            [] { return up(overlayView<TMUCAlertView>()); }, form },
        { "the user-info panel", [] { AccountPanels::shared().openUserInfoView(false); },
            [] { return up(overlayView<TMUCUserInfoView>()); }, nothing },
        { "the more-games panel", [] { showMoreGames(); },
            [] { return moreGamesPanel() && up(moreGamesPanel()); }, nothing },
        // Its OK is its only answer, and closes the panel with it.
        { "the more-games connection alert",
            [&] {
                showMoreGames();
                answeredUntil([] { return overlayView<AlertViewLayer>() != nullptr; });
            },
            [] { return up(overlayView<AlertViewLayer>()); },
            [] { return !TMMoreGameController::sharedController()->moreGameViewIsShowing(); } },
    };
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        view.open();
        seconds(1);
        ASSERT_TRUE(view.shown()) << "the view did not open";

        EXPECT_TRUE(keys()->dispatchBackKey());
        seconds(1);
        EXPECT_FALSE(view.shown()) << "the view on top is still up";
        EXPECT_TRUE(view.kept()) << "the key reached past the view on top";
        EXPECT_EQ(sceneKeys->keys, 0) << "the key reached the scene under a view";

        // The views left close one a key, and then the key is the scene's
        // again: no view holds it once it has gone.
        for (int left = 0; left < 3 && overlayViews() > 0; ++left) {
            keys()->dispatchBackKey();
            seconds(1);
        }
        EXPECT_EQ(overlayViews(), 0u);
        EXPECT_EQ(sceneKeys->keys, 0);
        keys()->dispatchBackKey();
        EXPECT_EQ(sceneKeys->keys, 1) << "a view gone still takes the key";
        sceneKeys->keys = 0;
    }
    EXPECT_TRUE(gameTouchesOn());
}

// A key pressed while the more-games panel slides in is not lost: the panel
// closes once it is in, and the key never reaches the scene.
TEST_F(OverlayBackKeyTest, TheKeyDuringTheMoreGamesPanelsSlideInClosesItOnceItIsIn)
{
    showMoreGames();
    ASSERT_NE(moreGamesPanel(), nullptr);
    ASSERT_TRUE(moreGamesPanel()->isAnimating()) << "the panel is no longer sliding in";
    EXPECT_TRUE(keys()->dispatchBackKey());
    seconds(1);
    EXPECT_EQ(moreGamesPanel(), nullptr) << "the key during the slide-in was lost";
    EXPECT_EQ(overlayViews(), 0u);
    EXPECT_EQ(sceneKeys->keys, 0) << "the key reached the scene under the panel";
}

// An answer that closes a view is not lost while the view slides in: the
// more-games connection alert or the form's welcome answered by the key or
// by OK, or the user-info panel's own OK, closes the view once it is in.
TEST_F(OverlayBackKeyTest, AnAnswerDuringTheSlideInClosesTheViewOnceItIsIn)
{
    auto moreGames = [] {
        showMoreGames();
        velorin_test::runFramesUntil([] { return overlayView<AlertViewLayer>() != nullptr; });
    };
    auto moreGamesSliding = [] { return moreGamesPanel() && moreGamesPanel()->isAnimating(); };
    auto form = [] { return overlayView<TMUCRegisterView>(); };
    auto welcome = [&] {
        if (auto* view = dynamic_cast<TMUCRegisterView*>(AccountPanels::shared().openRegisterView(false))) {
            view->showAlertView(TMUCAlertView::kRegisterSuccess);
        }
    };
    auto formSliding = [&] { return form() && form()->isAnimating() && form()->alertView(); };
    auto info = [] { return overlayView<TMUCUserInfoView>(); };
    auto key = [] { EXPECT_TRUE(keys()->dispatchBackKey()); };
    struct View {
        const char* name;
        std::function<void()> open;
        // The view sliding in, with the answer at hand.
        std::function<bool()> sliding;
        std::function<void()> answer;
        std::function<bool()> gone;
    };
    const View views[] = {
        { "the more-games alert's key", moreGames, moreGamesSliding, key, [] { return !moreGamesPanel(); } },
        { "the more-games alert's OK", moreGames, moreGamesSliding,
            [] { tap(overlayView<AlertViewLayer>()->buttonCentre(0)); }, [] { return !moreGamesPanel(); } },
        { "the form's welcome's key", welcome, formSliding, key, [&] { return !form(); } },
        { "the form's welcome's OK", welcome, formSliding,
            [&] { tapNode(form()->alertView()->member(TMUCAlertView::kOk)); }, [&] { return !form(); } },
        { "the user-info panel's OK", [] { AccountPanels::shared().openUserInfoView(false); },
            [&] { return info() && info()->isAnimating(); },
            [&] { tapNode(info()->member(TMUCUserInfoView::kBtnOk)); }, [&] { return !info(); } },
    };
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        view.open();
        // Far enough in that its buttons are on the screen.
        seconds(0.15);
        ASSERT_TRUE(view.sliding()) << "the view is not sliding in with its answer at hand";
        view.answer();
        seconds(1);
        EXPECT_TRUE(view.gone()) << "the answer during the slide-in was lost";
        EXPECT_EQ(sceneKeys->keys, 0) << "the key reached the scene under the view";
        // What a lost answer left up goes, for the next view.
        for (int left = 0; left < 3 && overlayViews() > 0; ++left) {
            keys()->dispatchBackKey();
            seconds(1);
        }
        EXPECT_EQ(overlayViews(), 0u);
        sceneKeys->keys = 0;
    }
    EXPECT_TRUE(gameTouchesOn());
}

// Only a layer whose class answers the back key can be laid over the game.
static_assert(std::is_convertible_v<TMMoreGameView*, BackKeySubview>);
static_assert(std::is_convertible_v<AlertViewLayer*, BackKeySubview>);
static_assert(!std::is_convertible_v<CCLayer*, BackKeySubview>, "a plain layer leaves the key to the game");
static_assert(!std::is_convertible_v<CCNode*, BackKeySubview>);

// The panel and its alert belong to the scene they were opened over: when
// the game changes scenes they go at once, telling of their close once (the
// banner is asked for again), and the panel opens again after.
TEST_F(OverlayBackKeyTest, TheMoreGamesPanelLeavesWithItsScene)
{
    ShellServices services;
    enum State { kAlone, kWithAlert, kSlidingOut };
    for (State state : { kAlone, kWithAlert, kSlidingOut }) {
        SCOPED_TRACE(state == kAlone ? "alone" : state == kWithAlert ? "with its alert" : "sliding out");
        showMoreGames();
        ASSERT_NE(moreGamesPanel(), nullptr);
        int closesTold = 0;
        moreGamesPanel()->setWillClose([&closesTold] { ++closesTold; });
        if (state == kWithAlert) {
            ASSERT_TRUE(answeredUntil([] { return overlayView<AlertViewLayer>() != nullptr; }));
        } else {
            seconds(0.1);
        }
        if (state == kSlidingOut) {
            seconds(0.5);
            moreGamesPanel()->close();
            seconds(0.1);
            ASSERT_EQ(closesTold, 1);
        }
        services.gameSceneShown(false);
        EXPECT_EQ(closesTold, 1);
        EXPECT_EQ(overlayViews(), 0u);
        EXPECT_FALSE(TMMoreGameController::sharedController()->moreGameViewIsShowing());
        EXPECT_EQ(moreGamesPanel(), nullptr);
        seconds(0.5);
        keys()->dispatchBackKey();
        EXPECT_EQ(sceneKeys->keys, 1);
        sceneKeys->keys = 0;
    }
    showMoreGames();
    EXPECT_NE(moreGamesPanel(), nullptr);
}

// The end of the run takes the views over the GL view away with their
// actions: a view sliding out then holds nothing of itself and goes.
TEST_F(OverlayBackKeyTest, AViewTakenAwayMidSlideGoesWhole)
{
    struct Sliding {
        const char* name;
        std::function<CCNode*()> openAndClose;
    };
    const Sliding views[] = {
        { "the goods shop",
            [&]() -> CCNode* {
                EBProductViewController* shop = openShopWithOffers();
                if (shop) {
                    shop->dismiss();
                }
                return shop;
            } },
        { "an account panel",
            [&]() -> CCNode* {
                auto* form = dynamic_cast<TMUCRegisterView*>(AccountPanels::shared().openRegisterView(false));
                if (form) {
                    seconds(1);
                    form->hide();
                }
                return form;
            } },
    };
    for (const Sliding& view : views) {
        SCOPED_TRACE(view.name);
        CCNode* sliding = view.openAndClose();
        ASSERT_NE(sliding, nullptr);
        sliding->retain();
        seconds(0.1);
        ASSERT_EQ(sliding->getParent(), GLViewSubviews::shared()->view()) << "it is no longer sliding";
        GLViewSubviews::purge();
        // What the frame's pool still holds goes as the frame ends.
        CCPoolManager::sharedPoolManager()->pop();
        EXPECT_EQ(sliding->retainCount(), 1u) << "something holds the view past the end of the run";
        sliding->release();
    }
}
