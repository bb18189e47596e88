/*
 * Shows an offer's information page. giveData keeps the record, sets the title on the label that
 * storeTitle built if the layout named one, and hands page addresses to the platform's URL opener.
 * The close button and the back key both fade the view out and remove it.
 */
#include "shell/goodsshop/EBInfoDetailView.h"

#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/platform/Report.h"
#include "engine2d/platform/UrlOpener.h"
#include "engine2d/support/CClassFactory.h"
#include "shell/goodsshop/EBGoodsShopText.h"

#include <string_view>

using namespace engine2d;

namespace {

constexpr float kPageTitleWidth = 640.0f;
constexpr float kPageTitleFontSize = 32.0f;

// Pages from the server open in the browser only over the web's schemes.
bool isWebPage(const std::string& url)
{
    const std::string_view text(url);
    // Both the scheme test and the opener's own allow check must pass before the address is
    // opened.
    return (text.starts_with("http://") || text.starts_with("https://")) && UrlOpener::isAllowed(url.c_str());
}

} // namespace

CCObject* EBInfoDetailView::create() { return make<EBInfoDetailView>(); }

void EBInfoDetailView::registerClasses()
{
    CClassFactory::getInstance()->registerClass("EBInfoDetailView", &EBInfoDetailView::create);
}

EBInfoDetailView* EBInfoDetailView::createFromLayout()
{
    registerClasses();
    return fromLayout<EBInfoDetailView>(kLayoutFile);
}

void EBInfoDetailView::storeTitle(CObject* owner, CCNode* node)
{
    if (auto* view = dynamic_cast<EBInfoDetailView*>(owner)) {
        // The label is created here as a new child of the layout's node, not taken from the layout
        // itself.
        view->m_titleLabel = EBGoodsShopText::labelAt(node, kPageTitleWidth, kPageTitleFontSize);
    }
}

void EBInfoDetailView::registerMemberSetters() { m_memberSetters["settitleLabel"] = &EBInfoDetailView::storeTitle; }

bool EBInfoDetailView::giveData(const std::shared_ptr<EBEventDataModel>& data)
{
    m_data = data;
    if (m_titleLabel) {
        // Any record that is not a page clears the title, so a reused view keeps no title from an
        // earlier offer.
        m_titleLabel->setString(data && data->infoType == EBEventDataModel::kInfoIsPage ? data->title.c_str() : "");
    }
    if (!data || data->infoType != EBEventDataModel::kInfoIsPage) {
        return false;
    }
    if (!isWebPage(data->infoValue)) {
        report("goods shop: the offer's page \"%.80s\" is not a web address; not opened", data->infoValue.c_str());
        return false;
    }
    return UrlOpener::open(data->infoValue.c_str());
}

void EBInfoDetailView::close(CCObject* /*sender*/) { popViewWithAnimation(this); }

void EBInfoDetailView::onMenuItemClicked(CCObject* sender)
{
    auto* item = dynamic_cast<CCNode*>(sender);
    if (item && item->getTag() == kClose) {
        close(sender);
    }
}
