// The goods shop's pop-ups and cells on the built bundle, scaled from the
// tablet's layout to a phone screen: read from their layouts, their texts,
// their animations on the fixed clock, their buttons pressed by injected
// touches that nothing under them hears, pictures drawn and read back, and
// grabs and draws that go ahead only with the coins and the limit to cover
// them.
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/CCDirector.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/CCImage.h"
#include "engine2d/platform/MainThreadQueue.h"
#include "game/player/PlayerActorBase.h"
#include "services/goodsshop/EBDataRequest.h"
#include "shell/LocalizedStrings.h"
#include "shell/UsageEvents.h"
#include "shell/goodsshop/EBAlertView.h"
#include "shell/goodsshop/EBAlertViewLottery.h"
#include "shell/goodsshop/EBHistoryCell.h"
#include "shell/goodsshop/EBInfoDetailView.h"
#include "shell/goodsshop/EBProductCell.h"
#include "shell/goodsshop/EBRedeemFailView.h"
#include "shell/goodsshop/EBRedeemSuccessView.h"
#include "shell/goodsshop/EBTurnPlateView.h"
#include "shell/goodsshop/EBUserEmailInputView.h"
#include "shell/goodsshop/EBUserInfoView.h"
#include "tests/game/ui/PanelFixture.h"
#include "tests/support/Frames.h"
#include "tests/support/GoodsShopEndpoints.h"
#include "tests/support/ReportLog.h"
#include "tests/support/TestServer.h"
#include "tests/support/TouchCounter.h"

using namespace engine2d;
using velorin_test::GoodsShopEndpoints;
using velorin_test::Rgba;

namespace {

// Keeps only the name of each usage event and drops its parameters, so a test can compare the
// whole sequence of names with one vector.
class RecordedEvents : public UsageEventRecorder {
public:
    void record(const std::string& name, const UsageParameters&) override { names.push_back(name); }
    std::vector<std::string> names;
};

// Stands in for the product view: records what the pop-ups and cells ask.
class ProductViewStandIn : public EBAlertViewDelegate, public EBProductCellDelegate {
public:
    // Records "draw " or "grab " plus the offer's id, depending on the plate flag, and always
    // answers true, so a confirmation that reaches it is taken as accepted.
    bool lotteryWithOnSaleEvent(const std::shared_ptr<EBOnSaleEventDataModel>& offer, bool plate) override
    {
        calls.push_back(std::string(plate ? "draw " : "grab ") + offer->eventID);
        return true;
    }
    void lotteryRun() override { calls.push_back("lotteryRun"); }
    void loadByBuyEvent(const std::shared_ptr<EBOnSaleEventDataModel>&) override { calls.push_back("loadByBuyEvent"); }
    void showUserInfoView() override { calls.push_back("showUserInfoView"); }
    void requestProduct(const std::shared_ptr<EBEventDataModel>&) override { calls.push_back("requestProduct"); }
    // The entry names the kind of pop-up asked for, so the cell tests can tell a grab's
    // confirmation from a draw's.
    void showAlertView(const std::shared_ptr<EBOnSaleEventDataModel>& model, bool plate) override
    {
        calls.push_back(std::string(plate ? "showAlertView draw " : "showAlertView grab ") + model->eventID);
    }
    void showRedeemViewWithModel(const std::shared_ptr<EBEventDataModel>&) override { calls.push_back("redeemView"); }
    void showTurnPlate(const std::shared_ptr<EBEventDataModel>&) override { calls.push_back("turnPlate"); }
    void showDetailView(const std::shared_ptr<EBEventDataModel>& model) override
    {
        calls.push_back("showDetailView " + model->eventID);
    }
    void startActivityView() override { calls.push_back("startActivityView"); }
    // Keeps the model as well as the call, so the history test can read back each field the cell
    // copied into the ticket.
    void setEbLotteryResultDataModel(const std::shared_ptr<EBLotteryResultDataModel>& model) override
    {
        ticket = model;
        calls.push_back("setEbLotteryResultDataModel");
    }

    std::vector<std::string> calls;
    std::shared_ptr<EBLotteryResultDataModel> ticket;
};

// Each test starts with a phone-sized scene, the local test server as game server, a fixed clock,
// a touch counter under every pop-up and a player with 1000 coins.
class GoodsShopViewsTest : public velorin_test::PanelTest {
protected:
    // The base fixture must be set up first, since the director and the root used below come from
    // it.
    void SetUp() override
    {
        PanelTest::SetUp();
        // The phone's high-density art at its size in points.
        director->setContentScaleFactor(2.0f);
        // The overwrite flag 1 replaces any server setting left in the environment, so requests go
        // to this fixture's server.
        setenv("VELORIN_SETTING_GameServer", server.url().c_str(), 1);
        // The texts of the built bundle, not those an earlier test read.
        purgeLocalizedStrings();
        UsageEvents::installRecorder(&events);
        // The lambda reads the member each time it is called, so a test that changes `clock` moves
        // the time that EBDataRequest sees without installing a new clock.
        EBDataRequest::setClock([this] { return clock; });
        // The counter sits at z 0 under the views, which `show` adds at z 10; a tap that no pop-up
        // or cell takes reaches it and raises `touches`.
        below = new velorin_test::TouchCounter(-128);
        root()->addChild(below, 0);
        // The root's hold keeps the counter alive after the creation's reference is given up;
        // `below` stays usable for as long as the root holds it.
        below->release();
        player()->money() = 1000;
    }

    // Undoes SetUp roughly in reverse: the clock and recorder are removed before queued
    // main-thread work is drained, so work still queued runs without reaching this test's recorder
    // or clock.
    void TearDown() override
    {
        EBDataRequest::setClock(nullptr);
        UsageEvents::installRecorder(nullptr);
        MainThreadQueue::drain();
        unsetenv("VELORIN_SETTING_GameServer");
        director->setContentScaleFactor(1.0f);
        purgeLocalizedStrings();
        PanelTest::TearDown();
    }

    static PlayerActorBase* player() { return PlayerActorBase::sharedPlayerActor(); }

    // The view on the scene at the window's scale, placed at the point.
    template <class View> View* show(View* view, const CCPoint& at = CCPoint(40, 40))
    {
        // A null view is recorded as a failure but is still returned, so the caller's ASSERT_NE
        // stops the test instead of the view being used.
        EXPECT_NE(view, nullptr);
        if (view) {
            // `interfaceScale` is the tablet-to-phone factor (320/768, as a later test checks), so
            // layout coordinates become point sizes on the phone.
            view->setScale(EBPopViewBase::interfaceScale());
            view->setPosition(at);
            root()->addChild(view, 10);
        }
        return view;
    }

    // The defaults are the numbers the tests read back: cost 500, 3 left, a limit of 2, and a
    // period that begins at the fixture's clock and ends 86400 s later.
    static std::shared_ptr<EBOnSaleEventDataModel> offer(int cost = 500, const char* type = "0")
    {
        auto model = std::make_shared<EBOnSaleEventDataModel>();
        model->eventID = "1002";
        model->title = "Pearl necklace";
        model->goodsName = "Pearl necklace";
        model->cost = cost;
        model->remainNumber = 3;
        model->eventType = type;
        model->infoType = "1";
        model->infoValue = "Ships within a week";
        model->active = true;
        model->actionLimit = 2;
        model->beginTime = 1700000000;
        model->endTime = 1700086400;
        return model;
    }

    // A picture of one colour, as a download would leave it.
    static EBPicture solid(const Rgba& colour)
    {
        // 16 × 16 pixels at 4 bytes each (RGBA, alpha always 255) gives a 1024-byte buffer of one
        // colour.
        std::vector<unsigned char> pixels;
        for (int i = 0; i < 16 * 16; ++i) {
            pixels.insert(pixels.end(), { colour.r, colour.g, colour.b, 255 });
        }
        auto picture = std::make_shared<CCImage>();
        picture->initWithRawData(pixels.data(), 16, 16, 8);
        return picture;
    }

    // The middle of the node's content box in world coordinates, so a read-back pixel falls on the
    // node whatever its scale and position.
    static CCPoint centreOf(CCNode* node)
    {
        const CCSize size = node->getContentSize();
        return node->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
    }

    // A missing label yields "(no label)", so a comparison fails with a readable value instead of
    // dereferencing null.
    static std::string text(CCLabelTTF* label) { return label ? label->getString() : "(no label)"; }

    velorin_test::TestServer server;
    GoodsShopEndpoints shop { server };
    RecordedEvents events;
    ProductViewStandIn productView;
    velorin_test::TouchCounter* below = nullptr;
    std::time_t clock = 1700000000;
};

// loadByBuyEvent sets up a grab and loadByOnSaleEvent sets up a draw. The question, the plate flag
// and the delegate call all follow from which loader ran.
TEST_F(GoodsShopViewsTest, TheConfirmationAsksTheCostAndHandsTheOfferOn)
{
    struct Case {
        bool draw;
        const char* question;
        const char* call;
    };
    const Case cases[] = {
        { false, "此次抢购需要花费500枚Zelt金币，你确定要抢购吗？", "grab 1002" },
        { true, "此次抽奖需要花费500枚Zelt金币，你确定要抽奖吗？", "draw 1002" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        productView.calls.clear();
        events.names.clear();
        EBAlertView* confirm = show(EBAlertView::createFromLayout());
        ASSERT_NE(confirm, nullptr);
        confirm->setDelegate(&productView);
        if (c.draw) {
            confirm->loadByOnSaleEvent(offer());
        } else {
            confirm->loadByBuyEvent(offer());
        }
        EXPECT_EQ(text(confirm->resultMessage()), c.question);
        EXPECT_EQ(confirm->bPlateAction(), c.draw);
        // The slide-out removes the pop-up from its parent; the extra reference keeps `confirm`
        // valid for the getParent check after 0.3 s and is dropped at the end of each loop.
        confirm->retain();
        tap(confirm->button(EBAlertViewBase::kConfirmButton));
        EXPECT_EQ(productView.calls, std::vector<std::string> { c.call });
        EXPECT_EQ(events.names, std::vector<std::string> { "click_continuepay" });
        // 0.3 s is past the quarter-second slide, so the removal at its end has happened.
        seconds(0.3);
        EXPECT_EQ(confirm->getParent(), nullptr) << "slid out and gone";
        confirm->release();
    }
    // Both confirm taps were taken by the pop-up, so none reached the counter beneath.
    EXPECT_EQ(below->touches, 0) << "the taps were the pop-up's";

    EBAlertView* closing = show(EBAlertView::createFromLayout());
    ASSERT_NE(closing, nullptr);
    closing->setDelegate(&productView);
    closing->loadByBuyEvent(offer());
    productView.calls.clear();
    events.names.clear();
    // Checks that both dismiss buttons exist. Only cancel is tapped; it logs click_cancelpay and
    // passes nothing to the product view.
    for (EBAlertViewBase::Member which : { EBAlertViewBase::kCancelButton, EBAlertViewBase::kCloseButton }) {
        ASSERT_NE(closing->button(which), nullptr);
    }
    tap(closing->button(EBAlertViewBase::kCancelButton));
    EXPECT_TRUE(productView.calls.empty());
    EXPECT_EQ(events.names, std::vector<std::string> { "click_cancelpay" });
}

TEST_F(GoodsShopViewsTest, PopUpsTakeTheirSizeAndPartsFromTheirLayouts)
{
    struct Case {
        const char* name;
        std::function<EBPopViewBase*()> make;
        CCSize size;
        // The colour of the title's band at the board's top left, if it has one.
        std::optional<Rgba> band;
    };
    const Rgba sea(41, 140, 217, 255);
    const Case cases[] = {
        { "ticket", [] { return EBUserInfoView::create(); }, CCSize(620, 420), sea },
        { "won grab", [] { return EBRedeemSuccessView::create(); }, CCSize(620, 420), Rgba(89, 191, 77, 255) },
        { "lost grab", [] { return EBRedeemFailView::create(); }, CCSize(620, 420), Rgba(255, 115, 102, 255) },
        { "e-mail", [] { return EBUserEmailInputView::create(); }, CCSize(560, 360), sea },
        { "wheel", [] { return EBTurnPlateView::create(); }, CCSize(700, 480), std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EBPopViewBase* view = c.make();
        ASSERT_NE(view, nullptr);
        // With a centred anchor, the position 240,160 places the view's middle there, keeping the
        // largest layout (700 × 480 scaled) on screen.
        view->setIsRelativeAnchorPoint(true);
        view->setAnchorPoint(CCPoint(0.5f, 0.5f));
        show(view, CCPoint(240, 160));
        EXPECT_TRUE(view->hasParts());
        EXPECT_EQ(view->interfaceSize().width, c.size.width);
        EXPECT_EQ(view->interfaceSize().height, c.size.height);
        if (c.band) {
            draw(root());
            // (40, height − 42) in layout units is a point near the top left, inside the title's
            // band. It goes through the view's transform to the drawn pixel, which may differ from
            // the band colour by up to 12.
            const CCPoint at = view->convertToWorldSpace(CCPoint(40, c.size.height - 42));
            EXPECT_TRUE(velorin_test::near(gl.pixel(static_cast<int>(at.x), static_cast<int>(at.y)), *c.band, 12))
                << gl.pixel(static_cast<int>(at.x), static_cast<int>(at.y));
        }
        view->removeFromParentAndCleanup(true);
    }
}

TEST_F(GoodsShopViewsTest, APopUpTakesTheTouchesOnItsFrameOnly)
{
    EBAlertView* confirm = show(EBAlertView::createFromLayout(), CCPoint(100, 100));
    ASSERT_NE(confirm, nullptr);
    const float scale = EBPopViewBase::interfaceScale();
    // 320 / 768 ≈ 0.4167: the tablet's 768-unit height is fitted to the phone's 320-point height.
    EXPECT_FLOAT_EQ(scale, 320.0f / 768.0f) << "the tablet's layout fits the phone's height";
    const CCPoint board = confirm->convertToWorldSpace(CCPoint(20, 20)); // on no button
    // x = 640 in layout units is 40 past a 600-wide board, so the tap at that point falls beside
    // the pop-up and reaches the counter.
    const CCPoint beside = confirm->convertToWorldSpace(CCPoint(600 + 40, 20));
    tapAt(board);
    EXPECT_EQ(below->touches, 0);
    tapAt(beside);
    EXPECT_EQ(below->touches, 1);
    // Once hidden, the same point on the board no longer stops the tap, and the counter reaches 2.
    confirm->setVisible(false);
    tapAt(board);
    EXPECT_EQ(below->touches, 2) << "a hidden pop-up takes nothing";
}

TEST_F(GoodsShopViewsTest, SlidesAndZoomsTakeAQuarterSecond)
{
    EBAlertView* sheet = show(EBAlertView::createFromLayout(), CCPoint(60, 30));
    ASSERT_NE(sheet, nullptr);
    sheet->retain();
    // The sheet starts one layout height above its place: 320 × 0.4167 ≈ 133.3 points, so y begins
    // at 30 + 133.3 = 163.3.
    const float height = 320 * EBPopViewBase::interfaceScale();
    // The sheet is retained first because the dash-out at the end removes it, and its parent is
    // checked afterwards.
    sheet->actionSheetDashInAnimationWithUIView(sheet);
    EXPECT_FLOAT_EQ(sheet->getPosition().y, 30 + height) << "starts one height above its place";
    // At 0.1 s the slide is part way. The remaining 0.2 s brings the total to 0.3 s, past the
    // quarter second, and y lands exactly on 30.
    seconds(0.1);
    EXPECT_GT(sheet->getPosition().y, 30);
    EXPECT_LT(sheet->getPosition().y, 30 + height);
    seconds(0.2);
    EXPECT_FLOAT_EQ(sheet->getPosition().y, 30) << "ends exactly at its place";
    EXPECT_FLOAT_EQ(sheet->getPosition().x, 60);

    sheet->actionSheetDashOutAnimationWithUIView(sheet);
    // At 0.2 s the dash-out is still running, so the sheet is still on the root. It is gone once
    // 0.3 s have passed.
    seconds(0.2);
    EXPECT_EQ(sheet->getParent(), root()) << "still there before the end";
    EXPECT_GT(sheet->getPosition().y, 30);
    seconds(0.1);
    EXPECT_EQ(sheet->getParent(), nullptr);
    sheet->release();

    EBAlertViewLottery* notice = show(EBAlertViewLottery::createFromLayout());
    ASSERT_NE(notice, nullptr);
    notice->retain();
    const float scale = notice->getScaleX();
    notice->popViewWithAnimationIn(notice);
    // The zoom-in starts at a tenth of the shown scale and returns to it within 0.3 s; the
    // zoom-out removes the notice in the same time.
    EXPECT_FLOAT_EQ(notice->getScaleX(), scale * 0.1f);
    EXPECT_EQ(text(notice->resultMessage()).empty(), true);
    seconds(0.3);
    EXPECT_FLOAT_EQ(notice->getScaleX(), scale);
    notice->popViewWithAnimationOut(notice);
    seconds(0.2);
    EXPECT_EQ(notice->getParent(), root());
    seconds(0.1);
    EXPECT_EQ(notice->getParent(), nullptr);
    notice->release();
}

TEST_F(GoodsShopViewsTest, TheWonNoticeNamesTheGoodsAndOpensTheTicket)
{
    EBAlertViewLottery* notice = show(EBAlertViewLottery::createFromLayout());
    ASSERT_NE(notice, nullptr);
    notice->setDelegate(&productView);
    notice->loadByOnSaleEvent(offer());
    EXPECT_EQ(text(notice->resultMessage()), "恭喜您获得了Pearl necklace!");
    auto won = std::make_shared<EBLotteryResultDataModel>();
    won->result = true;
    won->goodsName = "Silver ring";
    auto lost = std::make_shared<EBLotteryResultDataModel>();
    lost->goodsName = "Gold coin";
    // A result whose `result` was never set counts as a loss and leaves the message unchanged.
    // When a second model is passed with a win, its goods name is the one shown: "Gold coin", not
    // "Silver ring".
    notice->loadByLotteryResult(lost, nullptr);
    EXPECT_EQ(text(notice->resultMessage()), "恭喜您获得了Pearl necklace!") << "a loss names nothing";
    notice->loadByLotteryResult(won, nullptr);
    EXPECT_EQ(text(notice->resultMessage()), "恭喜您获得了Silver ring!");
    notice->loadByLotteryResult(won, lost);
    EXPECT_EQ(text(notice->resultMessage()), "恭喜您获得了Gold coin!");

    notice->retain();
    // The confirm button asks the delegate for the ticket view and logs two usage events in this
    // order before the pop-up zooms away.
    tap(notice->button(EBAlertViewBase::kConfirmButton));
    EXPECT_EQ(productView.calls, std::vector<std::string> { "showUserInfoView" });
    EXPECT_EQ(events.names, (std::vector<std::string> { "click_useticket_latter", "click_useticket" }));
    seconds(0.3);
    EXPECT_EQ(notice->getParent(), nullptr);
    notice->release();
}

TEST_F(GoodsShopViewsTest, TheOfferPageOpensOnlyWebAddresses)
{
    struct Case {
        const char* infoType;
        const char* infoValue;
        bool opened;
    };
    // Only infoType "0" with an http or https address and no space opens. Other schemes or a space
    // are refused with a log line, and infoType "1" is neither opened nor titled.
    const Case cases[] = {
        { "0", "http://example.test/pearls", true },
        { "0", "https://example.test/pearls?a=1", true },
        { "0", "javascript:alert(1)", false },
        { "0", "file:///etc/passwd", false },
        { "0", "mailto:someone@example.test", false },
        { "0", "http://example.test/a b", false },
        { "1", "http://example.test/pearls", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.infoValue);
        EBInfoDetailView* page = show(EBInfoDetailView::createFromLayout());
        ASSERT_NE(page, nullptr);
        auto model = offer();
        model->infoType = c.infoType;
        model->infoValue = c.infoValue;
        velorin_test::ReportLog log;
        EXPECT_EQ(page->giveData(model), c.opened);
        // The model is kept even when the address is refused.
        EXPECT_EQ(page->data(), model);
        EXPECT_EQ(text(page->titleLabel()), std::string(c.infoType) == "0" ? "Pearl necklace" : "");
        if (!c.opened && std::string(c.infoType) == "0") {
            EXPECT_NE(log.text().find("not a web address"), std::string::npos) << log.text();
        }
        page->removeFromParentAndCleanup(true);
    }
}

TEST_F(GoodsShopViewsTest, AnOfferCellShowsItsRecord)
{
    EBProductCell* cell = show(EBProductCell::createFromLayout());
    ASSERT_NE(cell, nullptr);
    // The spinner runs from creation until a picture is in hand; a model that already carries one
    // stops it at once without a download.
    EXPECT_TRUE(cell->isSpinning()) << "spinning from creation";
    auto model = offer();
    model->image = solid(Rgba(200, 40, 60, 255));
    cell->loadWithModel(model);
    EXPECT_FALSE(cell->isSpinning());
    EXPECT_EQ(cell->downLoadImage(), nullptr) << "a picture at hand is not fetched";
    EXPECT_EQ(cell->productID(), "1002");
    EXPECT_EQ(text(cell->label(EBCellBase::kLabelTitle)), "Pearl necklace");
    EXPECT_EQ(text(cell->label(EBCellBase::kLabelCost)), "花费:500");
    EXPECT_EQ(text(cell->label(EBCellBase::kLabelRemain)), "剩余:3张");
    // The time label is whatever periodText makes of the offer's begin and end times; the "月"
    // check only confirms that the text contains a month.
    EXPECT_EQ(text(cell->label(EBCellBase::kLabelTime)),
        EBProductCellBase::periodText(1700000000, 1700086400));
    EXPECT_NE(text(cell->label(EBCellBase::kLabelTime)).find("月"), std::string::npos);

    draw(root());
    const CCPoint picture = centreOf(cell->member(EBCellBase::kImageViewProduct));
    // The product image is drawn from the solid picture, so the pixel at its centre must match
    // that colour within 6.
    EXPECT_TRUE(velorin_test::near(gl.pixel(static_cast<int>(picture.x), static_cast<int>(picture.y)),
        Rgba(200, 40, 60, 255), 6))
        << gl.pixel(static_cast<int>(picture.x), static_cast<int>(picture.y));
}

TEST_F(GoodsShopViewsTest, CellPicturesComeFromTheServerOrTheSoldOutPicture)
{
    struct Case {
        const char* path;
        bool shown;
    };
    // A PNG and a JPEG are shown; an HTML page and a path the server lacks leave the model without
    // an image and the cell on the sold-out picture.
    for (const Case& c : { Case { GoodsShopEndpoints::kPngPath, true }, Case { GoodsShopEndpoints::kJpegPath, true },
             Case { GoodsShopEndpoints::kHtmlPath, false }, Case { "/goods/gone.png", false } }) {
        SCOPED_TRACE(c.path);
        EBProductCell* cell = show(EBProductCell::createFromLayout());
        ASSERT_NE(cell, nullptr);
        auto model = offer();
        model->imageURL = shop.pictureUrl(c.path);
        cell->loadWithModel(model);
        EXPECT_TRUE(cell->isSpinning());
        // The download finishes over frames; the assertion stops the case if the spinner never
        // stops.
        ASSERT_TRUE(velorin_test::runFramesUntil([&] { return !cell->isSpinning(); }));
        EXPECT_EQ(model->image != nullptr, c.shown);
        EXPECT_EQ(cell->shownPicture(), c.shown ? model->imageURL : EBCellBase::kFailedPicture);
        cell->removeFromParentAndCleanup(true);
    }
}

TEST_F(GoodsShopViewsTest, TheEventTypeChoosesTheButtonAndInactiveOffersTakeNoTaps)
{
    struct Case {
        const char* type;
        bool redeemShown, lotteryShown;
    };
    // Type "0" shows only the redeem button, "1" only the lottery button, and "7" shows both.
    for (const Case& c : { Case { "0", true, false }, Case { "1", false, true }, Case { "7", true, true } }) {
        SCOPED_TRACE(c.type);
        EBProductCell* cell = show(EBProductCell::createFromLayout());
        ASSERT_NE(cell, nullptr);
        cell->loadWithModel(offer(500, c.type));
        EXPECT_EQ(cell->member(EBCellBase::kButtonRedeem)->isVisible(), c.redeemShown);
        EXPECT_EQ(cell->member(EBCellBase::kButtonLottery)->isVisible(), c.lotteryShown);
        cell->removeFromParentAndCleanup(true);
    }

    EBProductCell* cell = show(EBProductCell::createFromLayout());
    ASSERT_NE(cell, nullptr);
    cell->setDelegate(&productView);
    auto closed = offer();
    // With `active` false both buttons are disabled. A tap on one reaches neither the delegate nor
    // an alert, and it still does not fall through to the counter.
    closed->active = false;
    cell->loadWithModel(closed);
    for (EBCellBase::Member which : { EBCellBase::kButtonRedeem, EBCellBase::kButtonLottery }) {
        auto* button = dynamic_cast<CCMenuItem*>(cell->member(which));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isEnabled());
    }
    tap(cell->member(EBCellBase::kButtonRedeem));
    EXPECT_TRUE(productView.calls.empty());
    EXPECT_TRUE(shell.alerts.empty());
    EXPECT_EQ(below->touches, 0);
}

// A grab goes ahead only with a grab left and the coins to pay for it; the
// coins are taken once, when the answer comes (as the product view does).
TEST_F(GoodsShopViewsTest, AGrabNeedsALimitLeftAndTheCoinsAndIsPaidOnce)
{
    struct Case {
        const char* what;
        int coins;
        int actionLimit;
        const char* type;
        const char* call; // null: refused with the alert
        const char* alert;
    };
    // The coins must cover the cost (500 of 500 passes, 499 fails), and a limit of 0 for a grab or
    // −1 for a draw is refused with the e-mail prompt instead of the coin alert.
    const Case cases[] = {
        { "enough coins", 600, 2, "0", "showAlertView grab 1002", nullptr },
        { "exactly the cost", 500, 1, "0", "showAlertView grab 1002", nullptr },
        { "one coin short", 499, 2, "0", nullptr, "Not enough coins." },
        { "no grab left", 600, 0, "0", nullptr, "Please enter your e-mail address to redeem." },
        { "a draw with coins", 600, 1, "1", "showAlertView draw 1002", nullptr },
        { "a draw without", 10, 1, "1", nullptr, "Not enough coins." },
        { "no draw left", 600, -1, "1", nullptr, "Please enter your e-mail address to claim the prize." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        productView.calls.clear();
        shell.alerts.clear();
        events.names.clear();
        player()->money() = c.coins;
        EBProductCell* cell = show(EBProductCell::createFromLayout());
        ASSERT_NE(cell, nullptr);
        cell->setDelegate(&productView);
        auto model = offer(500, c.type);
        model->actionLimit = c.actionLimit;
        model->image = solid(Rgba(0, 0, 255, 255));
        cell->loadWithModel(model);
        // Type "0" is tapped through the redeem button, and any other type through the lottery
        // button.
        tap(cell->member(std::string(c.type) == "0" ? EBCellBase::kButtonRedeem : EBCellBase::kButtonLottery));
        if (c.call) {
            EXPECT_EQ(productView.calls, std::vector<std::string> { c.call });
            EXPECT_TRUE(shell.alerts.empty());
        } else {
            EXPECT_TRUE(productView.calls.empty());
            ASSERT_EQ(shell.alerts.size(), 1u);
            EXPECT_NE(shell.alerts[0].find(c.alert), std::string::npos) << shell.alerts[0];
        }
        // A tap only asks for the confirmation; whether it goes ahead or is refused, the coins
        // stay at the case's amount.
        EXPECT_EQ(player()->money().intValue(), c.coins) << "nothing is taken before the answer";
        cell->removeFromParentAndCleanup(true);
    }
    EXPECT_EQ(below->touches, 0);

    // The answer pays once; a second grab the coins no longer cover is
    // neither sent nor paid.
    player()->money() = 700;
    EBProductCell* cell = show(EBProductCell::createFromLayout());
    ASSERT_NE(cell, nullptr);
    cell->setDelegate(&productView);
    auto model = offer(500, "0");
    cell->loadWithModel(model);
    productView.calls.clear();
    shell.alerts.clear();
    tap(cell->member(EBCellBase::kButtonRedeem));
    ASSERT_EQ(productView.calls.size(), 1u);
    // payFor takes the cost once, when called: 700 − 500 = 200.
    EXPECT_TRUE(EBProductCellBase::payFor(*model));
    EXPECT_EQ(player()->money().intValue(), 200);
    // With 200 coins the second tap is refused with one alert. payFor fails as well, so the shop's
    // total of moved coins stays at the single 500.
    tap(cell->member(EBCellBase::kButtonRedeem));
    EXPECT_EQ(productView.calls.size(), 1u);
    EXPECT_EQ(shell.alerts.size(), 1u);
    EXPECT_FALSE(EBProductCellBase::payFor(*model)) << "200 coins do not cover 500";
    EXPECT_EQ(player()->money().intValue(), 200);
    EXPECT_EQ(player()->coinsMovedBy(PlayerActorBase::CoinSource::GoodsShop), 500);
}

TEST_F(GoodsShopViewsTest, TheInformationLineStaysFiveSecondsAfterItsLastShowing)
{
    EBProductCell* cell = show(EBProductCell::createFromLayout());
    ASSERT_NE(cell, nullptr);
    cell->setDelegate(&productView);
    cell->loadWithModel(offer());
    CCNode* info = cell->member(EBCellBase::kInfoButton);
    ASSERT_NE(info, nullptr);
    CCNode* detail = cell->member(EBCellBase::kDetailLabel);
    ASSERT_NE(detail, nullptr);
    EXPECT_FALSE(detail->isVisible());

    // Each showing starts its own 5 s timer. Hiding by a tap stops none of them, and a timer that
    // fires hides the line only when no later showing is still running.
    tap(info); // shown, 5 s
    EXPECT_TRUE(detail->isVisible());
    EXPECT_EQ(text(cell->label(EBCellBase::kDetailLabel)), "Ships within a week");
    seconds(1);
    tap(info); // hidden
    EXPECT_FALSE(detail->isVisible());
    seconds(1);
    tap(info); // shown again at 2 s
    EXPECT_TRUE(detail->isVisible());
    EXPECT_EQ(cell->timerCount(), 2);
    // The first timer, from 0 s, fires at 5 s but the line stays, since the showing at 2 s still
    // has a timer running.
    seconds(3.5); // 5.5 s: the first timer has fired
    EXPECT_TRUE(detail->isVisible());
    EXPECT_EQ(cell->timerCount(), 1);
    // 7.1 s is past the second timer's 7 s end, so the line is hidden and no timer is left.
    seconds(1.6); // 7.1 s
    EXPECT_FALSE(detail->isVisible());
    EXPECT_EQ(cell->timerCount(), 0);
    EXPECT_TRUE(productView.calls.empty());

    auto page = offer();
    page->infoType = "0";
    page->infoValue = "http://example.test/pearls";
    // With a web address of infoType "0", the info button opens the detail view through the
    // delegate instead of showing the line.
    cell->loadWithModel(page);
    tap(info);
    EXPECT_EQ(productView.calls, std::vector<std::string> { "showDetailView 1002" });
    EXPECT_FALSE(detail->isVisible());
}

TEST_F(GoodsShopViewsTest, AnItemCellShowsMinutesAndOpensItsTicketAgain)
{
    struct Case {
        std::time_t got;
        const char* shown;
    };
    // The shown minutes are whole minutes before the clock: 150 s → 2, 59 s → 0. A time 600 s
    // after the clock also shows 0.
    for (const Case& c : { Case { 1700000000 - 150, "2分钟之前" }, Case { 1700000000 - 59, "0分钟之前" },
             Case { 1700000000 + 600, "0分钟之前" } }) {
        SCOPED_TRACE(c.shown);
        EBHistoryCell* cell = show(EBHistoryCell::createFromLayout());
        ASSERT_NE(cell, nullptr);
        auto item = std::make_shared<EBHistoryEventDataModel>();
        item->eventID = "2001";
        item->gotTime = c.got;
        item->image = solid(Rgba(10, 200, 10, 255));
        cell->loadWithModel(item);
        EXPECT_EQ(text(cell->label(EBCellBase::kLabelTime)), c.shown);
        cell->removeFromParentAndCleanup(true);
    }

    EBHistoryCell* cell = show(EBHistoryCell::createFromLayout());
    ASSERT_NE(cell, nullptr);
    cell->setDelegate(&productView);
    auto item = std::make_shared<EBHistoryEventDataModel>();
    item->eventID = "2001";
    item->title = "Silver ring";
    item->cost = 300;
    item->ticketid = "TK-0042";
    item->infourl = "http://example.test/info";
    item->ticketUrl = "http://example.test/ticket";
    item->goodDescription = "Show the ticket";
    item->image = solid(Rgba(10, 200, 10, 255));
    cell->loadWithModel(item);
    EXPECT_EQ(text(cell->label(EBCellBase::kLabelCost)), "花费:300");
    // Using the ticket builds a won lottery result from the history item, hands it to the
    // delegate, and then asks for the activity view and the ticket view, in that order.
    tap(cell->member(EBCellBase::kButtonUseTicket));
    EXPECT_EQ(productView.calls,
        (std::vector<std::string> { "setEbLotteryResultDataModel", "startActivityView", "showUserInfoView" }));
    ASSERT_NE(productView.ticket, nullptr);
    EXPECT_EQ(productView.ticket->ticketid, "TK-0042");
    EXPECT_TRUE(productView.ticket->result) << "an item of the history was won";
    // The result's field is spelled `enventID`, and the item's eventID is copied into it.
    EXPECT_EQ(productView.ticket->enventID, "2001");
    EXPECT_EQ(productView.ticket->ticketUrl, "http://example.test/ticket");
    EXPECT_EQ(productView.ticket->infourl, "http://example.test/info");
    EXPECT_EQ(productView.ticket->goodDescription, "Show the ticket");
    EXPECT_EQ(productView.ticket->image, item->image);
    EXPECT_EQ(events.names, std::vector<std::string> { "click_checkhistory" });
}

} // namespace
