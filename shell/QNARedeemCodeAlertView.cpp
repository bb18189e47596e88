/*
 * Drives the redeem dialog: exchange shows a text alert tagged kCodeTag,
 * alertViewClickedButtonAtIndex reacts to its OK or to Retry on the time-out alert tagged
 * kRetryTag, and the redeem-code manager calls back with success, failure or time-out. Follow-up
 * alerts raised from a button press go through showLater, which stores one pending member pointer
 * and fires it on a scheduler tick. m_redeemCode keeps the last entered code so Retry resends it.
 */
#include "shell/QNARedeemCodeAlertView.h"

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/platform/NetworkStatus.h"
#include "game/player/PlayerActor.h"
#include "online/QNARedeemCodeManager.h"
#include "shell/LocalizedStrings.h"
#include "shell/TextAlertView.h"

#include <cstdio>

using namespace engine2d;

QNARedeemCodeAlertView* QNARedeemCodeAlertView::create()
{
    auto* dialog = new QNARedeemCodeAlertView();
    dialog->autorelease();
    return dialog;
}

QNARedeemCodeAlertView::~QNARedeemCodeAlertView()
{
    // Drops any pending follow-up tick so the scheduler does not call showPendingAlert on a
    // destroyed object.
    CCDirector::sharedDirector()->getScheduler()->unscheduleAllSelectorsForTarget(this);
}

void QNARedeemCodeAlertView::exchange()
{
    TextAlertView* alert = TextAlertView::initWithTitle(getLocalizedString("Please Enter Redeen Code"), "",
        this, getLocalizedString("Cancel"), { getLocalizedString("OK") });
    alert->setTag(kCodeTag);
    alert->show();
}

void QNARedeemCodeAlertView::showAlertView(const std::string& message, const std::string& cancelButton)
{
    wrapper::CCAlertView::create("", message, nullptr, { cancelButton })->show();
}

void QNARedeemCodeAlertView::showNoNetWorkAlert()
{
    showAlertView(getLocalizedString("No Network Tip"), getLocalizedString("cancel"));
}

void QNARedeemCodeAlertView::showRedeemSuccessAlert(int amount)
{
    const std::string format = localizedFormat("Redeem Successful", "%d");
    char message[256];
    // snprintf caps the message at 255 characters plus the terminator.
    std::snprintf(message, sizeof message, format.c_str(), amount);
    showAlertView(message, getLocalizedString("cancel"));
}

void QNARedeemCodeAlertView::showRedeemFailedAlert()
{
    showAlertView(getLocalizedString("Redeem Failed"), getLocalizedString("cancel"));
}

void QNARedeemCodeAlertView::showRedeemCodeUsedAlert()
{
    showAlertView(getLocalizedString("Redeem Code Used"), getLocalizedString("cancel"));
}

void QNARedeemCodeAlertView::showTimeOutAlert()
{
    wrapper::CCAlertView* alert = wrapper::CCAlertView::create("", getLocalizedString("Redeem Time Out"),
        this, { getLocalizedString("Cancel"), getLocalizedString("Redeem Retry") });
    alert->setTag(kRetryTag);
    alert->show();
}

bool QNARedeemCodeAlertView::checkReachability() { return NetworkStatus::isReachable(); }

void QNARedeemCodeAlertView::alertViewClickedButtonAtIndex(int index)
{
    wrapper::CCAlertView* alert = getAlertView();
    // Only button index 1 on one of the dialog's two tagged alerts goes on; every other button and
    // alert is ignored here.
    if (!alert || index != 1 || (alert->getTag() != kCodeTag && alert->getTag() != kRetryTag)) {
        return;
    }
    if (!checkReachability()) {
        showLater(&QNARedeemCodeAlertView::showNoNetWorkAlert);
        return;
    }
    // Only the code alert carries new text; on the retry alert the previous m_redeemCode is sent
    // again.
    if (alert->getTag() == kCodeTag) {
        m_redeemCode = alert->getTextFieldText(0);
    }
    // An empty entry fails locally without any request.
    if (m_redeemCode.empty()) {
        showLater(&QNARedeemCodeAlertView::showRedeemFailedAlert);
        return;
    }
    // The manager gets this object as its delegate, so the fetcheData methods below receive the
    // outcome.
    QNARedeemCodeManager::sharedManagerWithDelegeta(this)->startWithRedeemCode(m_redeemCode);
}

void QNARedeemCodeAlertView::showLater(AlertShower alert)
{
    m_pendingAlert = alert;
    // Fires after kFollowUpDelay so the answered alert can go first; a second showLater before
    // then overwrites the pending alert.
    CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        schedule_selector(QNARedeemCodeAlertView::showPendingAlert), this, 0, false, 0, kFollowUpDelay);
}

void QNARedeemCodeAlertView::showPendingAlert(float)
{
    // Unscheduled first and the member cleared before the call, so the alert being shown can
    // itself call showLater without being cancelled.
    CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        schedule_selector(QNARedeemCodeAlertView::showPendingAlert), this);
    const AlertShower alert = m_pendingAlert;
    m_pendingAlert = nullptr;
    if (alert) {
        (this->*alert)();
    }
}

void QNARedeemCodeAlertView::fetcheDataSuccess(int amount)
{
    showRedeemSuccessAlert(amount);
    // The one road of the coins: it counts them in the total gain and
    // writes the player record.
    PlayerActor::sharedPlayerActor()->changeCoins(PlayerActorBase::CoinSource::Redeem, amount);
}

void QNARedeemCodeAlertView::fetcheDataFailed(const HttpError& error)
{
    if (error.code == QNARedeemCodeManager::kCodeUsedCode) {
        showRedeemCodeUsedAlert();
    } else {
        showRedeemFailedAlert();
    }
}

void QNARedeemCodeAlertView::fetcheDataTimeOut(const HttpError& /*error*/) { showTimeOutAlert(); }
