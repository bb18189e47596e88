// The ticket's ways out of the game: the mail (a mailto: URL for the
// desktop, headless the outbox, and only when neither can take it the
// e-mail pop-up and the game server's mail service), the ticket's page
// through the URL opener's allow-list, and the code on the clipboard.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/CCImage.h"
#include "engine2d/platform/Clipboard.h"
#include "shell/goodsshop/EBUserEmailInputView.h"
#include "shell/goodsshop/EBUserInfoView.h"
#include "tests/shell/GoodsShopScreen.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;

namespace {

// The fixture builds on the goods-shop screen fixture. It fills a ticket model, creates the info
// pop-up, scales and centres it as the shop does, adds it to the root and hands it the ticket.
// Each test then presses the pop-up's buttons and checks the clipboard, the toast, the outbox
// file, the log, the e-mail input pop-up or the requests recorded by the fake business server. The
// ticket is shared with the pop-up through the shared_ptr, so a field changed after giveData, such
// as ticketUrl, is seen by the next button press. Between toasts the tests advance time with
// seconds() so each toast leaves before the next check.
class TicketDeliveriesTest : public velorin_test::GoodsShopScreenTest {
protected:
    void SetUp() override
    {
        // The base SetUp comes first so that root() and the screen exist before the pop-up is
        // added.
        GoodsShopScreenTest::SetUp();
        ticket = std::make_shared<EBLotteryResultDataModel>();
        ticket->result = true;
        ticket->ticketid = "TK-1002";
        ticket->ticketUrl = "https://tickets.example/use?id=TK-1002";
        ticket->goodsName = "Pearl necklace";
        // The non-ASCII text lets the mail and the server request be checked for UTF-8 carried
        // unchanged.
        ticket->goodDescription = "Show the ticket at the counter: 珍珠项链";
        popup = EBUserInfoView::create();
        // A fatal failure in SetUp keeps gtest from running the test body with a null pop-up.
        ASSERT_NE(popup, nullptr);
        // As the shop shows it: the tablet's layout scaled to the window, centred.
        popup->setScale(EBPopViewBase::interfaceScale());
        popup->setIsRelativeAnchorPoint(true);
        popup->setAnchorPoint(engine2d::CCPoint(0.5f, 0.5f));
        popup->setPosition(engine2d::CCPoint(kWidth / 2, kHeight / 2));
        root()->addChild(popup);
        popup->giveData(ticket);
    }

    static std::string readFile(const std::string& path)
    {
        // Read in binary so the mail's line endings stay as written. A missing file gives an empty
        // string.
        std::ifstream in(path, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

    std::shared_ptr<EBLotteryResultDataModel> ticket;
    EBUserInfoView* popup = nullptr;
};

} // namespace

TEST_F(TicketDeliveriesTest, TheCodeTheTextAndTheMailWithoutADesktop)
{
    // The field shows a label before the ticket id.
    EXPECT_EQ(std::string(popup->verificationCodeField()->getString()), "兑换码: TK-1002");
    EXPECT_EQ(std::string(popup->ticketInfo()->getString()), ticket->goodDescription);
    // 620 by 420 is the layout's own size, not the size after the scale set in SetUp.
    EXPECT_EQ(popup->interfaceSize().width, 620.0f) << "the layout's board gives the size";
    EXPECT_EQ(popup->interfaceSize().height, 420.0f);
    drawWithSubviews("goods-shop-ticket");

    popup->copyToPasteboard();
    // The clipboard gets the bare id without the label.
    EXPECT_EQ(Clipboard::text(), "TK-1002");
    EXPECT_EQ(toastText(), std::optional<std::string>("复制到粘贴板"));

    velorin_test::ReportLog log;
    // With no desktop to take a mailto: URL, the mail is written to the outbox under the documents
    // folder.
    popup->sendEmail();
    const std::string path = popup->lastOutboxMail();
    ASSERT_FALSE(path.empty()) << log.text();
    EXPECT_EQ(path.rfind(AppFolders::documents() + "/Outbox/", 0), 0u) << path;
    const std::string mail = readFile(path);
    EXPECT_NE(mail.find("Subject: «EB Email Subject»"), std::string::npos) << mail;
    EXPECT_NE(mail.find(ticket->goodDescription), std::string::npos) << mail;
    // When the outbox takes the mail, no e-mail input pop-up is opened.
    EXPECT_EQ(popup->emailInputView(), nullptr);
    // The log names the written file.
    EXPECT_NE(log.text().find(path), std::string::npos) << log.text();
}

TEST_F(TicketDeliveriesTest, OnlyAWebPageOfReasonableLengthIsOpened)
{
    struct Case {
        std::string url;
        bool opened;
    };
    const std::vector<Case> cases = {
        { "https://tickets.example/use?id=TK-1002", true },
        { "http://tickets.example/use", true },
        { "javascript:alert(1)", false },
        { "file:///etc/passwd", false },
        { "mailto:someone@example.com", false },
        { "https://tickets.example/a b", false },
        { "https://tickets.example/" + std::string(3000, 'a'), false },
    };
    for (const Case& c : cases) {
        ticket->ticketUrl = c.url;
        velorin_test::ReportLog log;
        popup->openOnSafari();
        // A URL that passes the checks appears with its full text in the log line. A refused one
        // gets the toast instead.
        const bool logged = log.text().find("not opening URL " + c.url) != std::string::npos;
        EXPECT_EQ(logged, c.opened) << c.url << ": " << log.text();
        EXPECT_EQ(toastText() == std::optional<std::string>("无法打开此链接"), !c.opened) << c.url;
        // The toast must be gone before the next case reads toastText().
        seconds(1.5); // the toast leaves
    }
}

TEST_F(TicketDeliveriesTest, WithNoWayToSendMailTheServersMailServiceTakesTheTypedAddress)
{
    // With the outbox blocked and no desktop, the pop-up falls back to the e-mail input view.
    blockOutbox();
    popup->sendEmail();
    EBUserEmailInputView* input = popup->emailInputView();
    ASSERT_NE(input, nullptr);
    // The input view needs a moment to open before its size and fields are used.
    seconds(0.3);
    EXPECT_EQ(input->interfaceSize().width, 560.0f);
    EXPECT_EQ(input->interfaceSize().height, 360.0f);
    input->setFieldText(0, "player@example.com");
    input->showMarks(0, true);
    drawWithSubviews("goods-shop-email");

    // The checks, each with its toast and nothing sent.
    struct Check {
        std::string first;
        std::string second;
        std::string toast;
    };
    const std::vector<Check> checks = {
        { "", "", "请填写邮箱" },
        { "not an address", "not an address", "不合法的邮箱格式" },
        { "player@example.com", "player@example.com ", "确认邮箱不一致" },
    };
    for (const Check& c : checks) {
        input->setFieldText(0, c.first);
        input->setFieldText(1, c.second);
        input->sendEmail();
        EXPECT_EQ(toastText(), std::optional<std::string>(c.toast)) << c.first;
        seconds(1.5);
    }
    // None of the refused checks reached the server.
    EXPECT_TRUE(business.requests("send_mail").empty());

    input->setFieldText(0, "player@example.com");
    input->setFieldText(1, "player@example.com");
    // The input view is removed from its parent once the reply comes. Retaining it keeps
    // getParent() readable below, and the release at the end balances this.
    input->retain();
    velorin_test::ReportLog log;
    input->sendEmail();
    ASSERT_TRUE(answeredUntil([&] { return !business.requests("send_mail").empty(); }));
    const auto sent = business.requests("send_mail")[0];
    EXPECT_EQ(sent.queryValue("mail_to"), std::optional<std::string>("player@example.com"));
    EXPECT_EQ(sent.queryValue("message_body"), std::optional<std::string>(ticket->goodDescription));
    // Only the address and the ticket's text: no sender nor subject of ours.
    EXPECT_EQ(sent.queryValue("subject"), std::nullopt);
    EXPECT_EQ(sent.queryValue("mail_from"), std::nullopt);
    // The fake server counts requests whose signature it rejects, and there must be none.
    EXPECT_EQ(business.badlySigned(), 0);
    // Answered: the pop-up closes, and a mail sent is no problem to report.
    ASSERT_TRUE(answeredUntil([&] { return input->getParent() == nullptr; }));
    // A successful send adds no "email send" line to the log.
    EXPECT_EQ(log.text().find("email send"), std::string::npos) << log.text();
    input->release();
}

TEST_F(TicketDeliveriesTest, TheFieldsTurnGreenOrRedWhenTheirEditingEnds)
{
    blockOutbox();
    popup->sendEmail();
    EBUserEmailInputView* input = popup->emailInputView();
    ASSERT_NE(input, nullptr);
    struct Case {
        std::string first;
        std::string second;
        bool firstValid;
        bool secondValid;
    };
    const std::vector<Case> cases = {
        { "player@example.com", "player@example.com", true, true },
        { "player@example.com", "other@example.com", true, false },
        { "player@", "player@", false, false },
    };
    for (const Case& c : cases) {
        input->focus(0);
        input->setFieldText(0, "");
        // While typing, the field stays black. It turns green or red only when its editing ends.
        input->insertText(c.first.data(), c.first.size());
        EXPECT_EQ(input->fieldColour(0), (ccColor3B { 0, 0, 0 }));
        input->insertText("\n", 1); // on to the second field
        EXPECT_EQ(input->focusedField(), 1);
        // The first field is valid when it holds a well-formed address.
        EXPECT_EQ(input->fieldColour(0), c.firstValid ? (ccColor3B { 0, 255, 0 }) : (ccColor3B { 255, 0, 0 }));
        EXPECT_EQ(input->lightMarkShown(0), c.firstValid);
        EXPECT_EQ(input->darkMarkShown(0), !c.firstValid);
        input->setFieldText(1, "");
        input->insertText(c.second.data(), c.second.size());
        input->insertText("\n", 1); // the typing ends
        EXPECT_EQ(input->focusedField(), -1);
        // The second field is valid only when it is well formed and equal to the first. "player@"
        // fails on both counts.
        EXPECT_EQ(input->lightMarkShown(1), c.secondValid) << c.first << " " << c.second;
        EXPECT_EQ(input->darkMarkShown(1), !c.secondValid);
    }
}

// The larger picture: fetched into the ticket when it lacks it, only logged
// when what comes is no picture, and not asked for again once it is there.
TEST_F(TicketDeliveriesTest, TheLargerPictureIsFetchedIntoTheTicketAndABadOneIsOnlyLogged)
{
    struct Case {
        const char* name;
        const char* path;
        bool alreadyThere;
        std::size_t requests;
        bool stored;
        bool logged;
    };
    const Case cases[] = {
        { "a picture", velorin_test::GoodsShopEndpoints::kJpegPath, false, 1, true, false },
        { "a page in its place", velorin_test::GoodsShopEndpoints::kHtmlPath, false, 1, false, true },
        { "already fetched", velorin_test::GoodsShopEndpoints::kPngPath, true, 0, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy of the ticket, so each case starts without the previous case's picture.
        auto shown = std::make_shared<EBLotteryResultDataModel>(*ticket);
        shown->detailImageURL = business.pictureUrl(c.path);
        if (c.alreadyThere) {
            // Even an empty CCImage counts as a picture already there, so no request is made.
            shown->detailImage = std::make_shared<CCImage>();
        }
        // EBPicture is compared by identity, so "already fetched" must keep the very same picture
        // object.
        const EBPicture before = shown->detailImage;
        velorin_test::ReportLog log;
        popup->giveData(shown);
        // giveData starts the fetch at once when the picture is missing.
        EXPECT_EQ(popup->isFetchingDetailImage(), !c.alreadyThere);
        ASSERT_TRUE(answeredUntil([&] { return !popup->isFetchingDetailImage(); }));
        EXPECT_EQ(server.requestsTo(c.path).size(), c.requests);
        EXPECT_EQ(shown->detailImage != nullptr, c.stored);
        if (c.alreadyThere) {
            EXPECT_EQ(shown->detailImage, before);
        }
        EXPECT_EQ(log.text().find("download detail image failed") != std::string::npos, c.logged) << log.text();
        EXPECT_EQ(std::string(popup->ticketInfo()->getString()), ticket->goodDescription) << "the pop-up stays as it was";
    }
}
