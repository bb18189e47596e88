/*
 * Turns a tap on a shop cell into a store purchase, a gem payment or a dialog. onItemTapped
 * filters the tap and routes it: items of kind "Bullet" go to onWeaponItem, and all others go to
 * buy() or buyAgain(). onWeaponItem pays in gems, says that gems are short, or asks through a
 * confirm dialog whose yes calls buyWithGems and whose no calls dismissPrompt on this cell. A cell
 * holds at most one dialog, tracked by m_pendingPrompt and m_pendingDialog. Because the dialog
 * keeps the cell as its target, the destructor and detachFromList close it first.
 */
#include "game/ui/ItemForSaleBase.h"

#include "engine2d/platform/Report.h"
#include "framework/PlaySessionServices.h"
#include "framework/QNScene.h"
#include "game/PlaySession.h"
#include "game/player/MoneyBands.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/AnalyticsPort.h"
#include "game/ports/ShellPort.h"
#include "game/settings/GameSetting.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/TutorialConfirmLayer.h"

using namespace engine2d;

namespace {

// The translated format with its "%s" places filled in order; nothing else
// in it is read as a conversion, so a translation cannot ask for more.
std::string fillTexts(const std::string& format, std::initializer_list<std::string> texts)
{
    // Example: the format "Got %s, %s" with {"Sword", "now equipped"} gives "Got Sword, now
    // equipped". Any "%s" left after the texts run out is copied as it stands. Surplus texts are
    // dropped.
    std::string out;
    auto next = texts.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format.compare(i, 2, "%s") == 0 && next != texts.end()) {
            out += *next++;
            // Skips the 's' of the "%s" just filled. A '%' in the last place compares fewer than
            // two characters, so it never matches.
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

} // namespace

ItemForSaleBase::ItemForSaleBase(const ShopItem& item, ShopUserInterface* list)
    : m_item(item)
    , m_list(list)
{
}

ItemForSaleBase::~ItemForSaleBase() { dismissPrompt(); }

void ItemForSaleBase::detachFromList()
{
    dismissPrompt();
    m_list = nullptr;
}

void ItemForSaleBase::onItemTapped(CCObject* sender)
{
    if (!m_list) {
        return;
    }
    if (auto* node = dynamic_cast<CCNode*>(sender); node && node->getParent()) {
        // The cell's parent x plus the list's x is where the cell stands, so taps on cells
        // scrolled outside the window are dropped.
        if (!ShopUserInterface::isInWindow(node->getParent()->getPositionX() + m_list->getPositionX())) {
            return;
        }
    }
    if (!m_list->getTouchSeen() || m_list->isBusy()) {
        return;
    }
    // The kind decides before the buy-again mark, so a "Bullet" item marked again still takes the
    // weapon path.
    if (m_item.kind == "Bullet") {
        onWeaponItem();
    } else if (m_item.again) {
        buyAgain();
    } else {
        buy();
    }
}

void ItemForSaleBase::buyAgain() { buy(); }

void ItemForSaleBase::onWeaponItem()
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    ShellPort& shell = ShellPort::shared();
    // A nonzero index means shells bought with gems. Index 0 is the save. It gets only an
    // information prompt once the saved setting says it was bought, and a confirm dialog
    // otherwise.
    if (m_item.index != 0) {
        if (player && player->gems().intValue() >= m_item.cny) {
            buyWithGems();
        } else {
            showPrompt("EnterShop1", shell.getLocalizedString("EnterShop1"), false);
        }
    } else if (getBoolSetting("k_isBuyedSupperWeaponSave", false)) {
        showPrompt("SuperBullet", shell.getLocalizedString("SuperBullet"), false);
    } else {
        showPrompt("BuySuperBulletPrompt", shell.getLocalizedString("BuySuperBulletPrompt"), true);
    }
}

void ItemForSaleBase::buyWithGems()
{
    // Closes the confirm dialog that called this before a purchase or another prompt starts.
    dismissPrompt();
    // Index 0 reaches here from the confirm dialog's yes, and goes to the store rather than to
    // gems.
    if (m_item.index == 0) {
        buy();
        return;
    }
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    ShellPort& shell = ShellPort::shared();
    // Only a result of exactly 1 from useGems counts as paid. Any other result, or no player,
    // shows the shortage prompt and changes nothing.
    if (!player || player->useGems(m_item.cny) != 1) {
        showPrompt("EnterShop1", shell.getLocalizedString("EnterShop1"), false);
        return;
    }
    setIntegerSetting("bulletItem0", 1);
    player->addStrengthen(m_item.amount);
    showPrompt("BUY_SUCCESS",
        fillTexts(shell.getLocalizedString("BUY_SUCCESS"),
            { shell.getLocalizedString(m_item.nameKey), shell.getLocalizedString("Equipment_prompt") }),
        false);
}

void ItemForSaleBase::showPrompt(const std::string& key, const std::string& text, bool confirms)
{
    // Replaces any earlier dialog of this cell, so two prompts never stack.
    dismissPrompt();
    m_pendingPrompt = key;
    PlaySession* play = ShellPort::shared().shownPlaySession();
    QNScene* scene = play ? play->sessionScene() : nullptr;
    CCLayer* mainLayer = scene ? scene->getMainLayer() : nullptr;
    // The resolved caption is used only by the one-button dialog. The choice dialog takes the
    // caption constants unresolved.
    const std::string ok = PlaySessionServices::shared().resolveResourceName(TutorialConfirmLayer::kOkCaption);
    auto* dialog = new TutorialConfirmLayer();
    dialog->autorelease();
    // Without a main layer neither init runs, because of the short-circuit. The unretained dialog
    // is then left to the autorelease pool.
    const bool built = mainLayer
        && (confirms ? dialog->initChoice(text.c_str(), TutorialConfirmLayer::kOkCaption,
                           callfunc_selector(ItemForSaleBase::buyWithGems), TutorialConfirmLayer::kCancelCaption,
                           callfunc_selector(ItemForSaleBase::dismissPrompt), this)
                     : dialog->initDialog(0, text.c_str(), TutorialConfirmLayer::kPicture,
                           TutorialConfirmLayer::kButton, TutorialConfirmLayer::kPressedButton, ok.c_str(), nullptr,
                           this, callfunc_selector(ItemForSaleBase::dismissPrompt), nullptr, nullptr));
    if (!built) {
        report("shop: the dialog \"%s\" cannot be shown outside play", key.c_str());
        return;
    }
    mainLayer->addChild(dialog, kDialogZ);
    dialog->show();
    // The retain keeps m_pendingDialog valid until dismissPrompt releases it, whatever happens to
    // the main layer.
    dialog->retain();
    m_pendingDialog = dialog;
}

void ItemForSaleBase::dismissPrompt()
{
    m_pendingPrompt.clear();
    // The member is cleared before dismiss, so a call back into dismissPrompt during dismiss finds
    // no dialog and cannot release it twice.
    if (TutorialConfirmLayer* dialog = m_pendingDialog) {
        m_pendingDialog = nullptr;
        // A dialog whose scene has gone has nothing left to slide out of.
        if (dialog->isRunning()) {
            dialog->dismiss();
        }
        dialog->release();
    }
}

void ItemForSaleBase::buy()
{
    // An item with no product id starts nothing: no busy flags, no indicator, no events.
    if (m_item.productId.empty()) {
        return;
    }
    if (PlayerActorBase* player = PlayerActorBase::sharedPlayerActor()) {
        const std::map<std::string, std::string> parameters = playerBandParameters(*player);
        AnalyticsPort::shared().logEvent("Purchase State", parameters);
        AnalyticsPort::shared().logEvent("Tap Get" + std::to_string(m_item.amount) + " button", parameters);
    }
    // The list and the shop stay as they are until the store reports.
    if (m_list) {
        m_list->setBusy(true);
    }
    // The busy flags and the price setting are set before the request, so they are in place
    // whenever the store answers.
    GameSetting::sharedGameSetting()->setShopBusy(true);
    setIntegerSetting("GoodPriceUSA", m_item.usdCents);
    ShellPort& shell = ShellPort::shared();
    shell.addProgressIndicator(shell.getLocalizedString("Loading"));
    // A request the shell refuses undoes the indicator and both busy flags here. The button sound
    // plays only for a request that went out.
    if (!shell.requestPurchase(m_item.productId)) {
        shell.removeProgressIndicator();
        if (m_list) {
            m_list->setBusy(false);
        }
        GameSetting::sharedGameSetting()->setShopBusy(false);
        return;
    }
    PlaySessionServices::shared().playSoundEffect("bgm_button.aif");
}
