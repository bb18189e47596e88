#include "shell/goodsshop/EBUserInfoViewBase.h"

#include "engine2d/base_nodes/NodeChildren.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/Clipboard.h"
#include "engine2d/platform/Report.h"
#include "engine2d/platform/UrlOpener.h"
#include "game/ports/ShellPort.h"
#include "game/ui/ShellBridges.h"
#include "shell/UsageEvents.h"
#include "shell/goodsshop/EBUserEmailInputView.h"
#include "shell/ViewWidgets.h"

#include <strings.h>

using namespace engine2d;

namespace {

constexpr int kTitleTag = 4401;

// A page the browser may open: http or https, not too long, no blanks.
bool isPageAddress(const std::string& url)
{
    const bool web = strncasecmp(url.c_str(), "http:", 5) == 0 || strncasecmp(url.c_str(), "https:", 6) == 0;
    return web && url.size() <= EBUserInfoViewBase::kMaxUrlLength && UrlOpener::isAllowed(url.c_str());
}

} // namespace

bool EBUserInfoViewBase::init()
{
    if (!EBPopViewBase::init()) {
        return false;
    }
    setContentSize(CCSize(kWidth, kHeight));
    if (CCLayerColor* back = ViewWidgets::panel({ 245, 240, 225, 255 }, kWidth, kHeight)) {
        back->setPosition(CCPoint(kWidth / 2, kHeight / 2));
        addChild(back, -1);
    }
    if (CCLabelTTF* heading = ViewWidgets::label(title(), 32, { 200, 60, 30 })) {
        heading->setPosition(CCPoint(kWidth / 2, kHeight - 40));
        addChild(heading, 1, kTitleTag);
    }
    m_ticketInfo = CCLabelTTF::labelWithString("", CCSize(kWidth - 60, 110), kCCTextAlignmentCenter, ViewWidgets::kFont, 24);
    m_verificationCodeField = ViewWidgets::label("", 30, { 20, 20, 20 });
    CCMenu* buttons = ViewWidgets::menu();
    m_btnSendEmail = ViewWidgets::button("发送邮件", 170, 56, { 40, 140, 200 }, this,
        menu_selector(EBUserInfoViewBase::sendEmail));
    m_btnCopy = ViewWidgets::button("复制兑换码", 170, 56, { 60, 160, 90 }, this,
        menu_selector(EBUserInfoViewBase::copyToPasteboard));
    m_btnOpenOnSafari = ViewWidgets::button("打开网页", 170, 56, { 230, 140, 30 }, this,
        menu_selector(EBUserInfoViewBase::openOnSafari));
    CCMenuItemSprite* close = ViewWidgets::button("X", 50, 50, { 200, 50, 50 }, this,
        menu_selector(EBUserInfoViewBase::closeWithAnimation));
    if (!m_ticketInfo || !m_verificationCodeField || !buttons || !m_btnSendEmail || !m_btnCopy
        || !m_btnOpenOnSafari || !close) {
        return false;
    }
    m_ticketInfo->setColor({ 40, 40, 40 });
    m_ticketInfo->setPosition(CCPoint(kWidth / 2, 260));
    addChild(m_ticketInfo);
    m_verificationCodeField->setPosition(CCPoint(kWidth / 2, 170));
    addChild(m_verificationCodeField);
    m_btnSendEmail->setPosition(CCPoint(115, 70));
    m_btnCopy->setPosition(CCPoint(kWidth / 2, 70));
    m_btnOpenOnSafari->setPosition(CCPoint(kWidth - 115, 70));
    close->setPosition(CCPoint(kWidth - 30, kHeight - 30));
    for (CCMenuItemSprite* item : { m_btnSendEmail, m_btnCopy, m_btnOpenOnSafari, close }) {
        buttons->addChild(item);
    }
    addChild(buttons, 2);
    return true;
}

void EBUserInfoViewBase::giveData(const std::shared_ptr<EBLotteryResultDataModel>& ticket)
{
    m_ticket = ticket;
    const std::string description = ticket ? ticket->goodDescription : "";
    std::string code = kCodeText;
    code.replace(code.find("%@"), 2, ticket ? ticket->ticketid : "");
    m_ticketInfo->setString(description.c_str());
    m_verificationCodeField->setString(code.c_str());
    // Without a ticket (a lost grab) there is nothing to take out.
    for (CCMenuItemSprite* item : { m_btnSendEmail, m_btnCopy, m_btnOpenOnSafari }) {
        item->setVisible(ticket && ticket->result);
    }
}

void EBUserInfoViewBase::sendEmail(CCObject* /*sender*/)
{
    if (!m_ticket) {
        return;
    }
    const std::string subject = ShellPort::shared().getLocalizedString("EB Email Subject");
    const std::string& body = m_ticket->goodDescription;
    m_lastOutboxMail.clear();
    if (std::optional<std::string> sent = ShellBridges::sendMail("", subject, body)) {
        m_lastOutboxMail = *sent;
        flurryLogEvent("click_sendtickettoemail");
        return;
    }
    // Nothing here can send mail: the game server's mail service takes it.
    EBUserEmailInputView* input = EBUserEmailInputView::create();
    if (!input) {
        return;
    }
    input->setMail(subject, body, m_ticketInfo->getString());
    input->setIsRelativeAnchorPoint(true);
    input->setAnchorPoint(CCPoint(0.5f, 0.5f));
    input->setPosition(CCPoint(kWidth / 2, kHeight / 2));
    addChild(input, 10);
    input->actionSheetDashInAnimationWithUIView(input);
}

void EBUserInfoViewBase::openOnSafari(CCObject* /*sender*/)
{
    if (!m_ticket) {
        return;
    }
    if (!isPageAddress(m_ticket->ticketUrl)) {
        report("goods shop: the ticket's page address is refused");
        ViewWidgets::toast(kBadAddressText);
        return;
    }
    UrlOpener::open(m_ticket->ticketUrl.c_str());
    flurryLogEvent("click_openonsafari");
}

void EBUserInfoViewBase::copyToPasteboard(CCObject* /*sender*/)
{
    if (!m_ticket) {
        return;
    }
    Clipboard::setText(m_ticket->ticketid);
    ViewWidgets::toast(kCopiedText);
    flurryLogEvent("click_copyticket");
}

void EBUserInfoViewBase::closeWithAnimation(CCObject* /*sender*/)
{
    actionSheetDashOutAnimationWithUIView(this);
    flurryLogEvent("click_closeuserinfoview");
}

void EBUserInfoViewBase::cancel(CCObject* /*sender*/) { actionSheetDashOutAnimationWithUIView(this); }

void EBUserInfoViewBase::confirm(CCObject* /*sender*/) { removeFromParentAndCleanup(true); }

EBUserEmailInputView* EBUserInfoViewBase::emailInputView() const
{
    EBUserEmailInputView* shown = nullptr;
    forEachChild(getChildren(), [&](CCNode* child) {
        if (auto* input = dynamic_cast<EBUserEmailInputView*>(child)) {
            shown = input;
        }
    });
    return shown;
}
