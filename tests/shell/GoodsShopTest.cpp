// The goods shop over the running game: its slide in and out with the
// game's touches off in between, the offers' pages and the tabs worked by
// injected touches, and a draw on the prize wheel against the business
// module's loopback fixture, paid once.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/base_nodes/NodeChildren.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/Clipboard.h"
#include "game/player/PlayerActorBase.h"
#include "game/ui/ShellBridges.h"
#include "shell/LocalizedStrings.h"
#include "shell/ShellServices.h"
#include "shell/goodsshop/EBHistoryCell.h"
#include "shell/goodsshop/EBInfoDetailView.h"
#include "shell/goodsshop/EBProductView.h"
#include "shell/goodsshop/EBProductViewController.h"
#include "shell/goodsshop/EBTurnPlateView.h"
#include "shell/goodsshop/EBUserInfoView.h"
#include "tests/shell/GoodsShopScreen.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;
using velorin_test::GoodsShopEndpoints;
using velorin_test::Reply;
using velorin_test::runFramesFor;

namespace {

class GoodsShopTest : public velorin_test::GoodsShopScreenTest {
protected:
    void publishOffers(int count, const std::string& eventType = "0")
    {
        std::vector<Json::Value> rows;
        for (int i = 0; i < count; ++i) {
            GoodsShopEndpoints::Offer offer;
            offer.eventid = std::to_string(1000 + i);
            offer.eventType = eventType;
            rows.push_back(business.offerRow(offer));
        }
        business.publishOffers(rows);
    }

    static std::string text(CCLabelTTF* label) { return label->getString(); }

    // Draws on the wheel until it stops (or twelve seconds pass).
    void untilTheWheelStops(EBTurnPlateView* wheel)
    {
        for (int frame = 0; frame < 60 * 12 && wheel->isSpinning(); ++frame) {
            tick();
        }
    }

    // The shop opened over one offer and one item won, the item's ticket
    // opened again from the history tab; null when it did not open.
    EBUserInfoView* openTicketFromHistory(EBProductViewController*& shop)
    {
        publishOffers(1);
        business.publishHistory({ business.itemRow(GoodsShopEndpoints::Item()) });
        shop = openShop();
        EBProductView* view = shop ? shop->productionView() : nullptr;
        if (!view) {
            return nullptr;
        }
        tapNode(view->buttonHistory());
        answeredUntil([&] { return shop->productHistoryArray().size() == 1 && !view->isSpinning(); });
        CCArray* cells = view->scrollContent()->getChildren();
        auto* cell = cells && cells->count() == 1 ? dynamic_cast<EBHistoryCell*>(cells->objectAtIndex(0)) : nullptr;
        if (!cell || !answeredUntil([&] { return !cell->isSpinning(); })) {
            return nullptr;
        }
        tapNode(cell->member(EBCellBase::kButtonUseTicket));
        return view->shownPopup() == view->userInforView() ? view->userInforView() : nullptr;
    }

    static CCKeypadDispatcher* keys() { return CCDirector::sharedDirector()->getKeypadDispatcher(); }

    // The lowest opacity in the node's tree.
    static int lowestOpacity(CCNode* node)
    {
        int lowest = 255;
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(node)) {
            lowest = rgba->getOpacity();
        }
        forEachChild(node->getChildren(), [&](CCNode* child) { lowest = std::min(lowest, lowestOpacity(child)); });
        return lowest;
    }
};

} // namespace

TEST_F(GoodsShopTest, TheShopSlidesInAndOutWithTheGamesTouchesOffInBetween)
{
    tap(CCPoint(100, 100));
    ASSERT_EQ(below->touches, 1);

    rootController->showEBViewController();
    EBProductViewController* shop = rootController->ebProductViewController();
    ASSERT_NE(shop, nullptr);
    shop->retain();
    EXPECT_FALSE(gameTouchesOn());
    EXPECT_TRUE(shop->isAnimating());
    EXPECT_EQ(shop->getPosition().y, static_cast<float>(kHeight)); // a screen above
    EXPECT_EQ(shop->getParent(), GLViewSubviews::shared()->view());
    // A second present during the slide is ignored.
    shop->presentProductView();
    seconds(0.15);
    EXPECT_GT(shop->getPosition().y, 0.0f);
    EXPECT_LT(shop->getPosition().y, static_cast<float>(kHeight));
    seconds(0.2);
    EXPECT_FALSE(shop->isAnimating());
    EXPECT_EQ(shop->getPosition().y, 0.0f);
    seconds(0.7);
    EXPECT_EQ(shop->getOpacity(), EBProductViewControllerBase::kShownOpacity);
    // Taps, also where the shop is see-through, never reach the game.
    tap(CCPoint(2, 2));
    tap(CCPoint(100, 100));
    EXPECT_EQ(below->touches, 1);

    // The close button: the root controller lets go at once, the slide runs.
    tapNode(shop->productionView()->btnClose());
    EXPECT_EQ(rootController->ebProductViewController(), nullptr);
    EXPECT_TRUE(shop->isAnimating());
    EXPECT_FALSE(gameTouchesOn());
    seconds(0.15);
    EXPECT_EQ(shop->getParent(), GLViewSubviews::shared()->view());
    tap(CCPoint(100, 100));
    EXPECT_EQ(below->touches, 1);
    seconds(0.2);
    EXPECT_EQ(shop->getParent(), nullptr);
    EXPECT_TRUE(gameTouchesOn());
    tap(CCPoint(100, 100));
    EXPECT_EQ(below->touches, 2);
    shop->release();
}

// The shop's spinner hooks report nothing wrong: nothing on the problem log.
TEST_F(GoodsShopTest, TheSpinnerHooksWriteNothingOnTheProblemLog)
{
    EBProductViewController* shop = openShop();
    ASSERT_NE(shop, nullptr);
    velorin_test::ReportLog log;
    shop->loadActivityIndicatorView();
    shop->stopActivityIndicatorView();
    EXPECT_TRUE(log.lines().empty()) << log.text();
}

TEST_F(GoodsShopTest, TheStartMenusLotteryEntryOpensTheShopThroughTheRootViewController)
{
    ShellServices services;
    ShellPort::install(&services);
    ShellBridges::showLottery();
    EXPECT_NE(rootController->ebProductViewController(), nullptr);
    EXPECT_FALSE(gameTouchesOn());
    ShellPort::install(&shell);
    // The shell's texts were read from this test's bundle.
    purgeLocalizedStrings();
}

TEST_F(GoodsShopTest, OffersLayOutTwoToAPageAndTheArrowsAndDragsTurnThem)
{
    struct Case {
        int offers;
        int pages;
        bool labelShown;
        std::string label;
        bool right;
    };
    const std::vector<Case> cases = {
        { 0, 0, false, "1/0", false },
        { 2, 1, true, "1/1", false },
        { 5, 3, true, "1/3", true },
    };
    for (const Case& c : cases) {
        publishOffers(c.offers);
        EBProductViewController* shop = openShop();
        ASSERT_NE(shop, nullptr);
        ASSERT_TRUE(answeredUntil([&] { return shop->productOnSaleArray().size() == static_cast<size_t>(c.offers); }));
        EBProductView* view = shop->productionView();
        EXPECT_EQ(view->pageCount(), c.pages) << c.offers;
        EXPECT_EQ(view->contentWidth(), 667.0f * static_cast<float>(c.pages)) << c.offers;
        EXPECT_EQ(view->pageLabel()->isVisible(), c.labelShown) << c.offers;
        if (c.labelShown) {
            EXPECT_EQ(text(view->pageLabel()), c.label);
        }
        EXPECT_FALSE(view->btnMovetoLeft()->isEnabled()) << c.offers;
        EXPECT_EQ(view->btnMoveToRight()->isEnabled(), c.right) << c.offers;
        rootController->dismissEBViewController();
        seconds(0.35);
    }

    // Five offers: cells at x = 171, 503, 838, 1170, 1505 (y 210 from the
    // strip's top); the right arrow and a drag turn the pages.
    publishOffers(5);
    EBProductViewController* shop = openShop();
    EBProductView* view = shop->productionView();
    ASSERT_TRUE(answeredUntil([&] { return shop->productOnSaleArray().size() == 5; }));
    EXPECT_EQ(view->interfaceSize().width, 1024.0f);
    EXPECT_EQ(view->interfaceSize().height, 768.0f);
    seconds(1.0);
    drawWithSubviews("goods-shop-offers");
    const float xs[] = { 171, 503, 838, 1170, 1505 };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(view->cellCentre(i).x, xs[i]);
        EXPECT_EQ(view->cellCentre(i).y, 433.0f - 210.0f);
    }
    tapNode(view->btnMoveToRight());
    EXPECT_EQ(view->currentPage(), 1);
    EXPECT_EQ(text(view->pageLabel()), "2/3");
    EXPECT_TRUE(view->btnMovetoLeft()->isEnabled());
    EXPECT_EQ(view->contentOffset(), 667.0f);
    tapNode(view->btnMoveToRight());
    EXPECT_EQ(text(view->pageLabel()), "3/3");
    EXPECT_FALSE(view->btnMoveToRight()->isEnabled());
    // A swipe to the right over the strip goes back a page.
    const CCPoint middle = view->bodyView()->convertToWorldSpace(CCPoint(512, 337));
    drag(middle, CCPoint(middle.x + 120, middle.y));
    EXPECT_EQ(view->currentPage(), 1);
    EXPECT_EQ(text(view->pageLabel()), "2/3");
    EXPECT_EQ(view->contentOffset(), 667.0f);
    tapNode(view->btnMovetoLeft());
    EXPECT_EQ(text(view->pageLabel()), "1/3");
    EXPECT_FALSE(view->btnMovetoLeft()->isEnabled());
}

TEST_F(GoodsShopTest, TheHistoryTabAsksForTheItemsWonAndShowsThemOrTheEmptyNotice)
{
    publishOffers(1);
    EBProductViewController* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EBProductView* view = shop->productionView();
    EXPECT_EQ(std::string(view->onSaleTabPicture()), "button_b2b_04.png");
    EXPECT_TRUE(view->onSaleMessage()->isVisible());

    tapNode(view->buttonHistory());
    EXPECT_EQ(std::string(view->onSaleTabPicture()), "button_b2b_03.png");
    EXPECT_EQ(std::string(view->historyTabPicture()), "button_b2b_10.png");
    EXPECT_FALSE(view->onSaleMessage()->isVisible());
    ASSERT_TRUE(answeredUntil([&] { return !business.requests("history_action").empty() && !view->isSpinning(); }));
    // Nothing won: the notice, no page label.
    EXPECT_EQ(view->noHistoryView()->getParent(), view->bodyView());
    EXPECT_FALSE(view->pageLabel()->isVisible());
    EXPECT_EQ(text(view->messagelabel()), "您在七天内没有抢购到任何物品");

    std::vector<Json::Value> items;
    for (int i = 0; i < 3; ++i) {
        GoodsShopEndpoints::Item item;
        item.id = std::to_string(2000 + i);
        items.push_back(business.itemRow(item));
    }
    business.publishHistory(items);
    tapNode(view->buttonHistory());
    ASSERT_TRUE(answeredUntil([&] { return shop->productHistoryArray().size() == 3; }));
    EXPECT_EQ(view->noHistoryView()->getParent(), nullptr);
    EXPECT_EQ(view->historyView()->getParent(), view->bodyView());
    EXPECT_EQ(text(view->pageLabel()), "1/2");
    EXPECT_TRUE(view->btnMoveToRight()->isEnabled());
    drawWithSubviews("goods-shop-history");

    tapNode(view->buttonOnSale());
    EXPECT_EQ(view->historyView()->getParent(), nullptr);
    EXPECT_EQ(std::string(view->historyTabPicture()), "button_b2b_09.png");
}

TEST_F(GoodsShopTest, ADrawByTouchesSpinsTheWheelShowsTheAnswerAndIsPaidOnce)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->money().setInt(2000);
    publishOffers(1, "1");
    business.answerWins(true);
    EBProductViewController* shop = openShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(answeredUntil([&] { return shop->productOnSaleArray().size() == 1; }));
    EBProductView* view = shop->productionView();
    auto offer = shop->productOnSaleArray()[0];
    const int limit = offer->actionLimit;

    // The offer's draw button (as its cell hands it on) shows the wheel.
    view->showAlertView(offer, true);
    EBTurnPlateView* wheel = shop->turnPlateView();
    ASSERT_EQ(wheel->getParent(), view->bodyView());
    seconds(0.3);
    EXPECT_EQ(text(wheel->conditionLable()), "此次抽奖需要花费500枚Zelt金币");
    EXPECT_EQ(text(wheel->resultLable()), "准备");
    // Drawn over the game: coloured sectors around the hub (205, 222), the
    // first straight up under the pointer, the next one to its right; each
    // read 92 points out and 17 degrees clockwise of its middle, clear of
    // its sign and its prize's name.
    drawWithSubviews("goods-shop-wheel");
    struct Sector {
        CCPoint at;
        velorin_test::Rgba colour;
    };
    const Sector sectors[] = {
        { CCPoint(205 + 26.9f, 222 + 88.0f), velorin_test::Rgba(255, 115, 102, 255) },
        { CCPoint(205 + 81.2f, 222 + 43.2f), velorin_test::Rgba(255, 204, 46, 255) },
    };
    for (const Sector& sector : sectors) {
        const CCPoint at = wheel->convertToWorldSpace(sector.at);
        EXPECT_TRUE(velorin_test::near(gl.pixel(static_cast<int>(at.x), static_cast<int>(at.y)), sector.colour, 12))
            << gl.pixel(static_cast<int>(at.x), static_cast<int>(at.y)) << " at " << sector.at.x << "," << sector.at.y;
    }

    tapNode(wheel->btnRun());
    EXPECT_TRUE(wheel->isSpinning());
    // While it spins the shop cannot be closed, nor the tab changed.
    EXPECT_FALSE(view->btnClose()->isEnabled());
    EXPECT_FALSE(view->buttonHistory()->isEnabled());
    ASSERT_TRUE(answeredUntil([&] { return !business.requests("lottery_action").empty() && !view->isSpinning(); }));
    EXPECT_EQ(business.requests("lottery_action").size(), 1u);
    // Answered: paid once, one draw fewer left.
    EXPECT_EQ(player->money().intValue(), 1500);
    EXPECT_EQ(offer->actionLimit, limit - 1);
    for (int frame = 0; frame < 60 * 12 && wheel->isSpinning(); ++frame) {
        tick();
    }
    EXPECT_FALSE(wheel->isSpinning());
    EXPECT_EQ(text(wheel->resultLable()), "恭喜您获得了 Prize of 1000!");
    EXPECT_TRUE(view->btnClose()->isEnabled());
    EXPECT_EQ(player->money().intValue(), 1500);
}

TEST_F(GoodsShopTest, AFailedDrawStopsTheWheelFreeAndASpentLimitSendsNothing)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->money().setInt(2000);
    publishOffers(1, "1");
    Reply broken;
    broken.status = 500;
    broken.body = "oops";
    business.answer("lottery_action", broken);
    EBProductViewController* shop = openShop();
    ASSERT_TRUE(answeredUntil([&] { return shop->productOnSaleArray().size() == 1; }));
    EBProductView* view = shop->productionView();
    auto offer = shop->productOnSaleArray()[0];
    const int limit = offer->actionLimit;
    view->showAlertView(offer, true);
    EBTurnPlateView* wheel = shop->turnPlateView();
    seconds(0.3);
    tapNode(wheel->btnRun());
    ASSERT_TRUE(answeredUntil([&] { return !view->isSpinning(); }));
    seconds(10.0);
    EXPECT_EQ(text(wheel->resultLable()), "很遗憾，本次抽奖失败");
    EXPECT_EQ(offer->actionLimit, limit);
    EXPECT_EQ(player->money().intValue(), 2000);

    // No draws left: the alert, no request, the wheel still.
    offer->actionLimit = 0;
    tapNode(wheel->btnRun());
    EXPECT_FALSE(wheel->isSpinning());
    ASSERT_EQ(shell.alerts.size(), 1u);
    EXPECT_EQ(shell.alerts[0], "«EB Email Lottery Limit»|确定");
    // A grab likewise: "次数已到", nothing sent.
    EXPECT_FALSE(view->lotteryWithOnSaleEvent(offer, false));
    EXPECT_EQ(shell.alerts.back(), "次数已到|确定");
    runFramesFor(0.2);
    EXPECT_EQ(business.requests("lottery_action").size(), 1u);
    EXPECT_TRUE(business.requests("grab_action").empty());
}

// Every draw needs the coins, the wheel's draw-again as much as the cell's
// button; a draw the coins no longer cover when it is answered is not won.
TEST_F(GoodsShopTest, TheWheelsDrawAgainNeedsTheCoinsAndAnUnpaidDrawIsNeverWon)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->money().setInt(600);
    publishOffers(1, "1");
    business.answerWins(true);
    EBProductViewController* shop = openShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(answeredUntil([&] { return shop->productOnSaleArray().size() == 1; }));
    EBProductView* view = shop->productionView();
    auto offer = shop->productOnSaleArray()[0];
    offer->actionLimit = 5;
    view->showAlertView(offer, true);
    EBTurnPlateView* wheel = shop->turnPlateView();
    seconds(0.3);

    tapNode(wheel->btnRun());
    ASSERT_TRUE(answeredUntil([&] { return !view->isSpinning(); }));
    untilTheWheelStops(wheel);
    EXPECT_EQ(text(wheel->resultLable()), "恭喜您获得了 Prize of 1000!");
    EXPECT_EQ(player->money().intValue(), 100);

    // Again, with 100 coins for a 500-coin draw: the alert, nothing sent.
    tapNode(wheel->btnRun());
    EXPECT_FALSE(wheel->isSpinning());
    ASSERT_FALSE(shell.alerts.empty());
    EXPECT_EQ(shell.alerts.back(), "Not enough coins.|确定");
    runFramesFor(0.2);
    EXPECT_EQ(business.requests("lottery_action").size(), 1u);
    EXPECT_EQ(player->money().intValue(), 100);

    // Coins enough as it starts, spent before the answer comes: no prize.
    player->money().setInt(600);
    shell.alerts.clear();
    tapNode(wheel->btnRun());
    ASSERT_TRUE(wheel->isSpinning());
    player->money().setInt(50);
    ASSERT_TRUE(answeredUntil([&] { return business.requests("lottery_action").size() == 2 && !view->isSpinning(); }));
    untilTheWheelStops(wheel);
    EXPECT_EQ(text(wheel->resultLable()), "很遗憾，本次抽奖失败");
    EXPECT_EQ(player->money().intValue(), 50);
    EXPECT_EQ(view->ebLotteryResultDataModel(), nullptr);
    EXPECT_EQ(shell.alerts, std::vector<std::string> { "Not enough coins.|确定" });
}

// The arrows never take the strip past its pages: not after a swipe, not
// after a draw turned the shop's buttons back on.
TEST_F(GoodsShopTest, OnASinglePageBothArrowsStayOff)
{
    PlayerActorBase::sharedPlayerActor()->money().setInt(2000);
    publishOffers(2, "1");
    EBProductViewController* shop = openShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(answeredUntil([&] { return shop->productOnSaleArray().size() == 2; }));
    EBProductView* view = shop->productionView();
    auto arrowsOff = [&] { return !view->btnMovetoLeft()->isEnabled() && !view->btnMoveToRight()->isEnabled(); };
    ASSERT_TRUE(arrowsOff());

    const CCPoint middle = view->bodyView()->convertToWorldSpace(CCPoint(512, 337));
    drag(middle, CCPoint(middle.x - 120, middle.y));
    EXPECT_TRUE(arrowsOff()) << "after a swipe";
    tapNode(view->btnMoveToRight());
    tapNode(view->btnMovetoLeft());
    EXPECT_EQ(text(view->pageLabel()), "1/1");

    view->showAlertView(shop->productOnSaleArray()[0], true);
    EBTurnPlateView* wheel = shop->turnPlateView();
    seconds(0.3);
    tapNode(wheel->btnRun());
    ASSERT_TRUE(answeredUntil([&] { return !view->isSpinning(); }));
    untilTheWheelStops(wheel);
    EXPECT_TRUE(view->btnClose()->isEnabled());
    EXPECT_TRUE(arrowsOff()) << "after a draw";
    view->movetToRight();
    EXPECT_EQ(text(view->pageLabel()), "1/1");
    EXPECT_EQ(view->contentOffset(), 0.0f);
}

// An item won, opened again from the history: its ticket with the three ways
// out, the prize's picture, the larger picture fetched into the ticket, and
// the shop's spinner stopped.
TEST_F(GoodsShopTest, AnItemWonOpensItsTicketAgainWithItsPictureAndItsWaysOut)
{
    EBProductViewController* shop = nullptr;
    EBUserInfoView* popup = openTicketFromHistory(shop);
    ASSERT_NE(popup, nullptr);
    EBProductView* view = shop->productionView();
    EXPECT_FALSE(view->isSpinning()) << "nothing is awaited";
    for (CCMenuItemSprite* way : { popup->btnSendEmail(), popup->btnCopy(), popup->btnOpenOnSafari() }) {
        EXPECT_TRUE(way->isVisible());
    }
    seconds(0.35);
    tapNode(popup->btnCopy());
    EXPECT_EQ(Clipboard::text(), "TK-0042");

    ASSERT_NE(popup->shownPicture(), nullptr);
    drawWithSubviews("goods-shop-ticket-again");
    const CCPoint picture = popup->imageView()->convertToWorldSpace(CCPointZero);
    const velorin_test::Rgba seen = gl.pixel(static_cast<int>(picture.x), static_cast<int>(picture.y));
    EXPECT_TRUE(velorin_test::near(seen, velorin_test::Rgba(0x30, 0x60, 0xa0, 255), 12)) << seen;

    const auto ticket = view->ebLotteryResultDataModel();
    ASSERT_NE(ticket, nullptr);
    ASSERT_TRUE(answeredUntil([&] { return ticket->detailImage != nullptr; }));
    EXPECT_EQ(server.requestsTo(GoodsShopEndpoints::kJpegPath).size(), 1u);
    EXPECT_FALSE(popup->isFetchingDetailImage());
}

// An offer's page closed with its fade comes back whole the next time.
TEST_F(GoodsShopTest, AnOffersPageShownAgainIsSeenWhole)
{
    publishOffers(2);
    EBProductViewController* shop = openShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(answeredUntil([&] { return shop->productOnSaleArray().size() == 2; }));
    EBProductView* view = shop->productionView();
    auto offer = shop->productOnSaleArray()[0];
    seconds(0.5);

    view->showDetailView(offer);
    auto* page = dynamic_cast<EBInfoDetailView*>(view->shownPopup());
    ASSERT_NE(page, nullptr);
    tick();
    drawWithSubviews("goods-shop-offer-page");
    const CCPoint centre = page->convertToWorldSpace(CCPoint(page->getContentSize().width / 2, 40));
    const velorin_test::Rgba first = gl.pixel(static_cast<int>(centre.x), static_cast<int>(centre.y));

    page->close(nullptr);
    seconds(0.5);
    EXPECT_EQ(page->getParent(), nullptr);
    EXPECT_EQ(view->shownPopup(), nullptr);

    view->showDetailView(offer);
    ASSERT_EQ(view->shownPopup(), page);
    EXPECT_EQ(lowestOpacity(page), 255);
    tick();
    drawWithSubviews("goods-shop-offer-page-again");
    EXPECT_TRUE(velorin_test::near(gl.pixel(static_cast<int>(centre.x), static_cast<int>(centre.y)), first, 4));
}

// The back key closes the view on top, each in its turn: the e-mail form
// over a ticket (no desktop nor outbox takes the mail), the ticket over the
// shop, then the shop; and a key pressed while the shop slides in closes it
// once it is in.
TEST_F(GoodsShopTest, TheKeyClosesTheViewOnTopEvenWhileTheShopSlidesIn)
{
    blockOutbox();
    EBProductViewController* shop = nullptr;
    EBUserInfoView* ticket = openTicketFromHistory(shop);
    ASSERT_NE(ticket, nullptr);
    seconds(0.35);
    tapNode(ticket->btnSendEmail());
    ASSERT_NE(ticket->emailInputView(), nullptr);
    seconds(0.35);
    EBProductView* view = shop->productionView();
    EXPECT_TRUE(keys()->dispatchBackKey());
    seconds(1);
    EXPECT_EQ(ticket->emailInputView(), nullptr) << "the e-mail form is still up";
    EXPECT_EQ(view->shownPopup(), ticket) << "the key on the e-mail form closed the ticket";
    keys()->dispatchBackKey();
    seconds(1);
    EXPECT_EQ(view->shownPopup(), nullptr) << "the ticket is still up";
    EXPECT_EQ(rootController->ebProductViewController(), shop) << "the key on the ticket closed the shop";
    keys()->dispatchBackKey();
    seconds(1);
    EXPECT_EQ(rootController->ebProductViewController(), nullptr) << "the shop is still up";

    rootController->showEBViewController();
    shop = rootController->ebProductViewController();
    ASSERT_NE(shop, nullptr);
    shop->retain();
    seconds(0.1);
    ASSERT_TRUE(shop->isAnimating()) << "the shop is in already";
    EXPECT_TRUE(keys()->dispatchBackKey());
    seconds(1);
    EXPECT_EQ(rootController->ebProductViewController(), nullptr);
    EXPECT_EQ(shop->getParent(), nullptr) << "the key during the slide-in was lost";
    EXPECT_TRUE(gameTouchesOn());
    shop->release();
}
