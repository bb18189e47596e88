// Alerts of one to five buttons answered by injected taps, their number
// fields typed into through the engine's text input, the log-in alert's
// hidden password and placeholders, the touches they keep from the scene,
// and what they look like.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/text_input_node/CCIMEDispatcher.h"
#include "game/ui/AlertViewLayer.h"
#include "game/ui/CCAlertView.h"
#include "game/ports/ShellPort.h"
#include "online/account/LoginAlertView.h"
#include "tests/shell/ShellScreen.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;
using wrapper::CCAlertView;

namespace {

class Answers : public CCObject, public wrapper::CCAlertViewDelegate {
public:
    CCObject* getCCObject() override { return this; }
    void alertViewClickedButtonAtIndex(int index) override
    {
        indexes.push_back(index);
        fieldText = getAlertView() ? getAlertView()->getTextFieldText(0) : "(no alert)";
    }
    std::vector<int> indexes;
    std::string fieldText;
};

// The shell's texts for the log-in alert's placeholders, installed while
// it lives.
class Texts : public ShellPort {
public:
    Texts() { ShellPort::install(this); }
    ~Texts() override { ShellPort::install(nullptr); }
    std::string getLocalizedString(const std::string& key) override
    {
        if (key == LoginAlertView::kLoginPlaceholderKey) {
            return "Your e-mail address";
        }
        return key == LoginAlertView::kPasswordPlaceholderKey ? "Your password" : key;
    }
};

// Every text a label under the node shows.
void collectLabelTexts(CCNode* node, std::vector<std::string>& texts)
{
    if (auto* label = dynamic_cast<CCLabelTTF*>(node)) {
        texts.emplace_back(label->getString());
    }
    CCArray* children = node->getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i) {
        collectLabelTexts(static_cast<CCNode*>(children->objectAtIndex(i)), texts);
    }
}

class AlertViewTest : public velorin_test::ShellScreenTest {
protected:
    void TearDown() override
    {
        delegate.reset();
        ShellScreenTest::TearDown();
    }

    CCAlertView* showAlert(const std::vector<std::string>& titles)
    {
        CCAlertView* alert = CCAlertView::create("Title", "A message for the player.", delegate.get(), titles);
        alert->show();
        return alert;
    }

    std::unique_ptr<Answers> delegate = std::make_unique<Answers>();
};

} // namespace

TEST_F(AlertViewTest, EachButtonAnswersWithItsIndexOnce)
{
    const std::vector<std::vector<std::string>> alerts = {
        { "OK" },
        { "Cancel", "Confirm" },
        { "Cancel", "One", "Two", "Three", "Four" },
    };
    for (const auto& titles : alerts) {
        for (int pressed = 0; pressed < static_cast<int>(titles.size()); ++pressed) {
            SCOPED_TRACE(std::to_string(titles.size()) + " buttons, pressing " + std::to_string(pressed));
            delegate->indexes.clear();
            CCAlertView* alert = showAlert(titles);
            ASSERT_NE(alert->getDialog(), nullptr);
            AlertViewLayer* dialog = alert->getDialog();
            ASSERT_EQ(dialog->buttonCount(), static_cast<int>(titles.size()));
            const CCPoint centre = dialog->buttonCentre(pressed);
            tap(centre);
            EXPECT_EQ(delegate->indexes, std::vector<int> { pressed });
            EXPECT_EQ(alert->getDialog(), nullptr);
            EXPECT_EQ(dialog->getParent(), nullptr);
            // The same spot again reaches the scene, not the gone alert.
            tap(centre);
            EXPECT_EQ(delegate->indexes.size(), 1u);
        }
    }
    EXPECT_EQ(below->touches, 8);
}

// The back key answers as the cancel button, or as the button the alert
// names for it; a name without a button leaves it to the cancel button.
TEST_F(AlertViewTest, TheBackKeyAnswersAsTheCancelButtonUnlessTheAlertNamesAnother)
{
    struct Case {
        int named; // -1: none named
        int answered;
    };
    const Case cases[] = { { -1, 0 }, { 2, 2 }, { 5, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        delegate->indexes.clear();
        CCAlertView* alert = CCAlertView::create("Title", "", delegate.get(), { "Cancel", "One", "Two" });
        if (c.named >= 0) {
            alert->setBackKeyButtonIndex(c.named);
        }
        alert->show();
        ASSERT_NE(alert->getDialog(), nullptr);
        EXPECT_TRUE(director->getKeypadDispatcher()->dispatchBackKey());
        EXPECT_EQ(delegate->indexes, std::vector<int> { c.answered });
        EXPECT_EQ(alert->getDialog(), nullptr);
    }
}

TEST_F(AlertViewTest, ADelegateKeepsOnlyItsLatestAlert)
{
    CCAlertView* first = CCAlertView::create("First", "", delegate.get(), { "OK" });
    first->retain();
    EXPECT_EQ(first->retainCount(), 3u); // the pool, the delegate, the test
    CCAlertView* second = CCAlertView::create("Second", "", delegate.get(), { "OK" });
    EXPECT_EQ(delegate->getAlertView(), second);
    EXPECT_EQ(first->retainCount(), 2u);
    // The first no longer answers to the delegate.
    first->clickButton(0);
    EXPECT_TRUE(delegate->indexes.empty());
    second->clickButton(0);
    EXPECT_EQ(delegate->indexes, std::vector<int> { 0 });
    first->release();
}

TEST_F(AlertViewTest, TheAlertKeepsEveryTouchFromTheScene)
{
    CCAlertView* alert = showAlert({ "Cancel", "Confirm" });
    AlertViewLayer* dialog = alert->getDialog();
    ASSERT_NE(dialog, nullptr);
    // The dimmed corner, the panel between the buttons' rows, a press that
    // slides off its button before lifting.
    tap(CCPoint(5, 5));
    tap(CCPoint(kWidth / 2.0f, kHeight / 2.0f + 60));
    int id = 0;
    CCPoint from = dialog->buttonCentre(1);
    float x = from.x, y = kHeight - from.y;
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    view->handleTouchesBegin(1, &id, &x, &y);
    x = 5;
    y = 5;
    view->handleTouchesMove(1, &id, &x, &y);
    view->handleTouchesEnd(1, &id, &x, &y);
    EXPECT_TRUE(delegate->indexes.empty());
    EXPECT_EQ(below->touches, 0);
    EXPECT_EQ(alert->getDialog(), dialog);
}

TEST_F(AlertViewTest, ANumberFieldTakesDigitsAndDeletions)
{
    CCAlertView* alert = CCAlertView::create("Redeem", "Enter the code", delegate.get(), { "Cancel", "OK" });
    alert->addTextField(CCRect(0, 0, 160, 28));
    alert->show();
    AlertViewLayer* dialog = alert->getDialog();
    ASSERT_NE(dialog, nullptr);
    CCIMEDispatcher* ime = CCIMEDispatcher::sharedDispatcher();
    // Typing before the field has the keyboard goes nowhere.
    ime->dispatchInsertText("9", 1);
    EXPECT_EQ(dialog->fieldText(0), "");
    tap(dialog->fieldCentre(0));
    EXPECT_EQ(dialog->focusedField(), 0);
    const struct {
        const char* typed; // null: a deletion
        const char* text;
    } steps[] = {
        { "12", "12" }, { "a", "12" }, { "3", "123" }, { nullptr, "12" }, { "4x", "12" }, { "56", "1256" },
        { nullptr, "125" }, { nullptr, "12" }, { nullptr, "1" }, { nullptr, "" }, { nullptr, "" }, { "7", "7" },
    };
    for (const auto& step : steps) {
        if (step.typed) {
            ime->dispatchInsertText(step.typed, std::strlen(step.typed));
        } else {
            ime->dispatchDeleteBackward();
        }
        EXPECT_EQ(dialog->fieldText(0), step.text) << (step.typed ? step.typed : "(delete)");
    }
    tap(dialog->buttonCentre(1));
    EXPECT_EQ(delegate->indexes, std::vector<int> { 1 });
    EXPECT_EQ(delegate->fieldText, "7");
    EXPECT_EQ(alert->getTextFieldText(0), "7");
    // The gone alert has given the keyboard back.
    EXPECT_EQ(ime->getKeyboardOwner(), nullptr);
    ime->dispatchInsertText("8", 1);
    EXPECT_EQ(alert->getTextFieldText(0), "7");
}

TEST_F(AlertViewTest, ButtonsBeyondFiveAreLeftOutAndNoButtonsGetAnOK)
{
    {
        velorin_test::ReportLog log;
        CCAlertView* alert = showAlert({ "0", "1", "2", "3", "4", "5" });
        ASSERT_NE(alert->getDialog(), nullptr);
        EXPECT_EQ(alert->getDialog()->buttonCount(), 5);
        EXPECT_EQ(log.lines().size(), 1u) << log.text();
        tap(alert->getDialog()->buttonCentre(4));
    }
    CCAlertView* bare = showAlert({});
    EXPECT_EQ(bare->getCancelButtonIndex(), -1);
    ASSERT_NE(bare->getDialog(), nullptr);
    EXPECT_EQ(bare->getDialog()->buttonCount(), 1);
    tap(bare->getDialog()->buttonCentre(0));
    EXPECT_EQ(delegate->indexes, (std::vector<int> { 4, 0 }));
}

TEST_F(AlertViewTest, TheDialogIsAPanelOverTheDimmedScene)
{
    // A white scene, to see the dimming.
    CCLayerColor* white = CCLayerColor::create({ 255, 255, 255, 255 });
    root()->addChild(white, -1);
    CCAlertView* alert = CCAlertView::create("Five ways", "Pick one of them.", delegate.get(),
        { "Cancel", "First", "Second", "Third", "Fourth" });
    alert->addTextField(CCRect(0, 0, 120, 26));
    alert->show();
    AlertViewLayer* dialog = alert->getDialog();
    ASSERT_NE(dialog, nullptr);
    drawScene("alert-five-buttons");
    // Dimmed white in a corner; the cream panel beside the title; the blue
    // face of an ordinary button and the grey face of the cancel button;
    // the buttons stack, the cancel button lowest.
    const velorin_test::Rgba corner = gl.pixel(3, 3);
    EXPECT_LT(corner.r, 200);
    EXPECT_GT(corner.r, 100);
    const CCSize panel = dialog->getPanel()->getContentSize();
    const CCPoint middle = dialog->getPanel()->getPosition();
    EXPECT_TRUE(velorin_test::near(gl.pixel(static_cast<int>(middle.x - panel.width / 2 + 8), static_cast<int>(middle.y)),
        velorin_test::Rgba(250, 246, 235, 255), 12));
    const CCPoint first = dialog->buttonCentre(1);
    const velorin_test::Rgba face = gl.pixel(static_cast<int>(first.x - 60), static_cast<int>(first.y));
    EXPECT_GT(face.b, face.r + 80) << face;
    const CCPoint cancel = dialog->buttonCentre(0);
    const velorin_test::Rgba grey = gl.pixel(static_cast<int>(cancel.x - 60), static_cast<int>(cancel.y));
    EXPECT_LT(std::abs(grey.b - grey.r), 50) << grey;
    for (int i = 2; i < 5; ++i) {
        EXPECT_LT(dialog->buttonCentre(i).y, dialog->buttonCentre(i - 1).y) << i;
    }
    EXPECT_GT(dialog->buttonCentre(4).y, cancel.y);
    // All of it on the screen.
    EXPECT_LE(panel.height, static_cast<float>(kHeight));
}

TEST_F(AlertViewTest, AnAlertNobodyKeepsOutlivesItsFrame)
{
    auto dialogsShown = [this] {
        int count = 0;
        CCArray* children = root()->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            count += dynamic_cast<AlertViewLayer*>(children->objectAtIndex(i)) ? 1 : 0;
        }
        return count;
    };
    CCAlertView* alert = CCAlertView::create("", "Nobody listens.", nullptr, { "OK" });
    alert->show();
    const CCPoint button = alert->getDialog()->buttonCentre(0);
    // The frame ends and its autoreleased objects go; the alert stays up.
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(dialogsShown(), 1);
    tap(button);
    EXPECT_EQ(dialogsShown(), 0);

    // One that leaves with its scene unanswered goes with it.
    CCAlertView::create("", "Left behind.", nullptr, { "OK" })->show();
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(dialogsShown(), 1);
}

// The password is never on the screen as typed: its field shows one mark
// per character, whatever is typed or deleted, while the log-in shows its
// text. Each empty field shows its placeholder, greyed, which goes with the
// first character and comes back when the field is emptied.
TEST_F(AlertViewTest, TheLoginAlertHidesThePasswordAndShowsPlaceholdersWhileEmpty)
{
    Texts texts;
    LoginAlertView* alert = LoginAlertView::initWithTitle("Restore", "", delegate.get(), "Cancel", { "OK" });
    alert->show();
    AlertViewLayer* dialog = alert->getDialog();
    ASSERT_NE(dialog, nullptr);
    CCLabelTTF* login = dialog->fieldLabel(LoginAlertView::kLoginField);
    CCLabelTTF* password = dialog->fieldLabel(LoginAlertView::kPasswordField);
    ASSERT_NE(login, nullptr);
    ASSERT_NE(password, nullptr);
    EXPECT_STREQ(login->getString(), "Your e-mail address");
    EXPECT_STREQ(password->getString(), "Your password");
    const ccColor3B grey = password->getColor();
    drawScene("login-alert");

    CCIMEDispatcher* ime = CCIMEDispatcher::sharedDispatcher();
    tap(dialog->fieldCentre(LoginAlertView::kLoginField));
    ime->dispatchInsertText("diver@reef.example", 18);
    EXPECT_STREQ(login->getString(), "diver@reef.example|");
    tap(dialog->fieldCentre(LoginAlertView::kPasswordField));
    EXPECT_STREQ(login->getString(), "diver@reef.example");
    EXPECT_STREQ(password->getString(), "|Your password") << "the placeholder stays until typing";

    const struct {
        const char* typed; // null: a deletion
        const char* text;
        const char* shown;
    } steps[] = {
        { "pearls", "pearls", "******|" },
        { "42", "pearls42", "********|" },
        { "\xC3\xA9", "pearls42\xC3\xA9", "*********|" }, // one mark for a two-byte character
        { nullptr, "pearls42", "********|" },
        { nullptr, "pearls4", "*******|" },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.typed ? step.typed : "(delete)");
        if (step.typed) {
            ime->dispatchInsertText(step.typed, std::strlen(step.typed));
        } else {
            ime->dispatchDeleteBackward();
        }
        EXPECT_EQ(dialog->fieldText(LoginAlertView::kPasswordField), step.text);
        EXPECT_STREQ(password->getString(), step.shown);
        EXPECT_FALSE(password->getColor().r == grey.r && password->getColor().g == grey.g)
            << "typed text is not greyed";
        std::vector<std::string> shown;
        collectLabelTexts(root(), shown);
        for (const std::string& text : shown) {
            EXPECT_EQ(text.find("pearl"), std::string::npos) << text;
        }
    }
    for (int i = 0; i < 7; ++i) {
        ime->dispatchDeleteBackward();
    }
    EXPECT_STREQ(password->getString(), "|Your password") << "emptied, the placeholder is back";
    EXPECT_EQ(password->getColor().r, grey.r);

    ime->dispatchInsertText("pearls42", 8);
    drawScene("login-alert-typed");
    tap(dialog->buttonCentre(1));
    EXPECT_EQ(delegate->indexes, std::vector<int> { 1 });
    EXPECT_EQ(alert->loginTextField(), "diver@reef.example");
    EXPECT_EQ(alert->passwordTextField(), "pearls42");
}
