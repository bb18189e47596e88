/*
 * Fills and drives the ticket pop-up. giveData puts a ticket's description, code and picture into
 * the layout's parts. It shows the three delivery buttons only for a ticket whose result is set,
 * and starts fetching the larger picture when the ticket lacks it. The buttons reach sendEmail,
 * copyToPasteboard and openOnSafari through the tag switch, and each does nothing without a
 * ticket. sendEmail opens a child e-mail pop-up when the platform bridge returns no result. The
 * one pending download sits in m_request and is cancelled when a new ticket arrives or the view is
 * destroyed, because its callback refers to this view.
 */
#include "shell/goodsshop/EBUserInfoViewBase.h"

#include "engine2d/base_nodes/NodeChildren.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/platform/Clipboard.h"
#include "engine2d/platform/Report.h"
#include "engine2d/platform/UrlOpener.h"
#include "game/ports/ShellPort.h"
#include "services/goodsshop/EBImageDownloader.h"
#include "game/ui/ShellBridges.h"
#include "shell/UsageEvents.h"
#include "shell/goodsshop/EBGoodsShopText.h"
#include "shell/goodsshop/EBUserEmailInputView.h"
#include "shell/ViewWidgets.h"

#include <algorithm>
#include <strings.h>

using namespace engine2d;

namespace {

constexpr float kTicketInfoFontSize = 24.0f;
constexpr float kCodeFontSize = 30.0f;
constexpr ccColor3B kTextColour = { 40, 40, 40 };

// A page the browser may open: http or https, not too long, no blanks.
bool isPageAddress(const std::string& url)
{
    const bool web = strncasecmp(url.c_str(), "http:", 5) == 0 || strncasecmp(url.c_str(), "https:", 6) == 0;
    return web && url.size() <= EBUserInfoViewBase::kMaxUrlLength && UrlOpener::isAllowed(url.c_str());
}

} // namespace

void EBUserInfoViewBase::registerMemberSetters() { registerLayoutMembers(kMemberNames); }

void EBUserInfoViewBase::onNodeLoaded()
{
    EBPopViewBase::onNodeLoaded();
    m_ticketInfo = EBGoodsShopText::labelAt(layoutMember(kTicketInfo), kTicketInfoWidth, kTicketInfoFontSize);
    m_imageView = layoutMember(kImageView);
    m_verificationCodeField = EBGoodsShopText::labelAt(layoutMember(kVerificationCodeField), kCodeWidth, kCodeFontSize);
    m_btnSendEmail = dynamic_cast<CCMenuItemSprite*>(layoutMember(kBtnSendEmail));
    m_btnCopy = dynamic_cast<CCMenuItemSprite*>(layoutMember(kBtnCopy));
    m_btnOpenOnSafari = dynamic_cast<CCMenuItemSprite*>(layoutMember(kBtnOpenOnSafari));
    for (CCLabelTTF* label : { m_ticketInfo, m_verificationCodeField }) {
        if (label) {
            label->setColor(kTextColour);
        }
    }
}

// The delivery methods and giveData use these pointers without checking them, so a view must pass
// this check before use.
bool EBUserInfoViewBase::hasParts() const
{
    return m_ticketInfo && m_imageView && m_verificationCodeField && m_btnSendEmail && m_btnCopy && m_btnOpenOnSafari;
}

// The download's callback captures this, so the transfer is cancelled before the view goes.
EBUserInfoViewBase::~EBUserInfoViewBase() { cancelDetailImage(); }

void EBUserInfoViewBase::onMenuItemClicked(CCObject* sender)
{
    auto* item = dynamic_cast<CCNode*>(sender);
    switch (item ? item->getTag() : 0) {
    case kClose:
        closeWithAnimation(sender);
        break;
    case kSendEmail:
        sendEmail(sender);
        break;
    case kCopy:
        copyToPasteboard(sender);
        break;
    case kOpenOnSafari:
        openOnSafari(sender);
        break;
    default:
        break;
    }
}

// The previous ticket's fetch is cancelled first so its result cannot arrive for the wrong ticket.
// A null ticket gives an empty description, a code line with nothing after the prefix, and no
// picture.
void EBUserInfoViewBase::giveData(const std::shared_ptr<EBLotteryResultDataModel>& ticket)
{
    cancelDetailImage();
    m_ticket = ticket;
    const std::string description = ticket ? ticket->goodDescription : "";
    std::string code = kCodeText;
    // The "%@" placeholder in kCodeText is replaced by the ticket's id.
    code.replace(code.find("%@"), 2, ticket ? ticket->ticketid : "");
    m_ticketInfo->setString(description.c_str());
    m_verificationCodeField->setString(code.c_str());
    showPicture(ticket ? ticket->image : nullptr);
    // Without a ticket (a lost grab) there is nothing to take out.
    for (CCMenuItemSprite* item : { m_btnSendEmail, m_btnCopy, m_btnOpenOnSafari }) {
        item->setVisible(ticket && ticket->result);
    }
    // A fetch starts only when the ticket has no larger picture yet; fetchDetailImage also skips
    // an empty URL.
    if (ticket && !ticket->detailImage) {
        fetchDetailImage();
    }
}

// The picture fits the square, its proportions kept.
void EBUserInfoViewBase::showPicture(const EBPicture& picture)
{
    // The previous picture is removed first, so the image view holds at most the one sprite that
    // shownPicture reads.
    m_imageView->removeAllChildrenWithCleanup(true);
    CCSprite* sprite = ViewWidgets::spriteOfImage(picture.get());
    if (!sprite) {
        return;
    }
    const CCSize size = sprite->getContentSize();
    if (size.width > 0 && size.height > 0) {
        // The smaller ratio keeps the whole picture inside the square. A 220×110 picture gets
        // min(0.5, 1.0) = 0.5 and shows at 110×55. A zero-sized one keeps scale 1.
        sprite->setScale(std::min(kPictureSide / size.width, kPictureSide / size.height));
    }
    m_imageView->addChild(sprite);
}

CCSprite* EBUserInfoViewBase::shownPicture() const
{
    CCArray* children = m_imageView ? m_imageView->getChildren() : nullptr;
    return children && children->count() > 0 ? dynamic_cast<CCSprite*>(children->objectAtIndex(0)) : nullptr;
}

// The caller must have set m_ticket.
void EBUserInfoViewBase::fetchDetailImage()
{
    if (m_ticket->detailImageURL.empty()) {
        return;
    }
    HttpRequest request;
    request.url = m_ticket->detailImageURL;
    // The size cap and the permanent cache are the same ones the shop's image downloader uses.
    request.maxBytes = EBImageDownloader::kMaxBytes;
    request.cache = HttpCacheStorage::Permanent;
    // A weak reference lets the ticket be released while the download runs; a picture that arrives
    // for a released ticket is dropped.
    std::weak_ptr<EBLotteryResultDataModel> wanted = m_ticket;
    m_request = HttpClient::start(std::move(request), [this, wanted](const HttpResponse& response) {
        // Cleared first, so isFetchingDetailImage is false on every outcome.
        m_request.reset();
        const std::shared_ptr<EBLotteryResultDataModel> ticket = wanted.lock();
        // An incomplete transfer, a status other than 200, or bytes that do not decode all count
        // as failure and are only reported.
        EBPicture picture = response.completed && response.status == 200
            ? EBImageDownloader::decodePicture(response.body)
            : nullptr;
        if (!picture) {
            report("%s", kDetailImageFailedText);
            return;
        }
        if (ticket) {
            ticket->detailImage = picture;
        }
    });
}

void EBUserInfoViewBase::cancelDetailImage()
{
    if (m_request) {
        m_request->cancel();
        m_request.reset();
    }
}

void EBUserInfoViewBase::sendEmail(CCObject* /*sender*/)
{
    if (!m_ticket) {
        return;
    }
    const std::string subject = ShellPort::shared().getLocalizedString("EB Email Subject");
    const std::string& body = m_ticket->goodDescription;
    // Cleared before each attempt, so it stays empty unless this send returned a result.
    m_lastOutboxMail.clear();
    // An empty recipient is passed, leaving the address to the mail program.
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
    // The pop-up receives the description label's text as the ticket text that is sent to the
    // server.
    input->setMail(subject, body, m_ticketInfo->getString());
    input->setIsRelativeAnchorPoint(true);
    input->setAnchorPoint(CCPoint(0.5f, 0.5f));
    input->setPosition(CCPoint(m_interfaceSize.width / 2, m_interfaceSize.height / 2));
    // The pop-up is added as a child at z-order 10 and centred on the interface, which is how
    // emailInputView later finds it.
    addChild(input, 10);
    input->actionSheetDashInAnimationWithUIView(input);
}

void EBUserInfoViewBase::openOnSafari(CCObject* /*sender*/)
{
    if (!m_ticket) {
        return;
    }
    // An address that is refused is logged and the user gets a toast; nothing is opened.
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

// Same animation as closeWithAnimation, but without the usage event.
void EBUserInfoViewBase::cancel(CCObject* /*sender*/) { actionSheetDashOutAnimationWithUIView(this); }

// This removes the view at once, with no animation.
void EBUserInfoViewBase::confirm(CCObject* /*sender*/) { removeFromParentAndCleanup(true); }

EBUserEmailInputView* EBUserInfoViewBase::emailInputView() const
{
    EBUserEmailInputView* shown = nullptr;
    // Every child is scanned, so if several e-mail pop-ups are shown the last one found is
    // returned.
    forEachChild(getChildren(), [&](CCNode* child) {
        if (auto* input = dynamic_cast<EBUserEmailInputView*>(child)) {
            shown = input;
        }
    });
    return shown;
}
