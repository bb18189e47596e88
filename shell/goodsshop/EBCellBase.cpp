/*
 * Drives a goods-shop cell's shared parts once its layout is read: labels at their places, a
 * spinner until a picture is set, and the information line. showPicture shows the record's cached
 * picture or starts a download. The download's success or failure callback sets the picture and
 * stops the spinner, and a successful picture is kept on the record. The information button either
 * hands a page-type record to the delegate or toggles the detail line, which counted timers hide.
 */
#include "shell/goodsshop/EBCellBase.h"

#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/platform/CCImage.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "game/ports/ShellPort.h"
#include "services/goodsshop/EBDataRequest.h"
#include "shell/KDActivityView.h"
#include "shell/LocalizedStrings.h"
#include "shell/ViewWidgets.h"
#include "shell/goodsshop/EBGoodsShopText.h"

#include <algorithm>
#include <utility>

using namespace engine2d;

namespace {

// Tags that find the picture and the spinner among their places' children.
constexpr int kCellPictureTag = 7001;
constexpr int kCellSpinnerTag = 7002;
constexpr float kCellSpinnerTurnSeconds = 1.0f;
constexpr float kCellLabelWidth = 280.0f;
constexpr float kCellTitleFontSize = 28.0f;
constexpr float kCellLineFontSize = 22.0f;
// The period's two dates and times fit one line.
constexpr float kCellTimeFontSize = 17.0f;
// Dark on the cell's light board.
constexpr ccColor3B kCellTextColour = { 70, 45, 20 };
constexpr const char* kCellAlertButton = "确定";

} // namespace

EBCellBase::~EBCellBase() = default;

void EBCellBase::registerMemberSetters() { registerLayoutMembers(kMemberNames); }

void EBCellBase::onNodeLoaded()
{
    EBPopViewBase::onNodeLoaded();
    for (Member which : { kLabelTitle, kLabelCost, kLabelTime, kLabelRemain, kDetailLabel }) {
        const float size = which == kLabelTitle ? kCellTitleFontSize
            : which == kLabelTime               ? kCellTimeFontSize
                                                : kCellLineFontSize;
        m_labels[which] = EBGoodsShopText::labelAt(member(which), kCellLabelWidth, size);
        if (m_labels[which]) {
            m_labels[which]->setColor(kCellTextColour);
        }
    }
    // The detail line starts hidden; clickInfo shows it.
    if (member(kDetailLabel)) {
        member(kDetailLabel)->setVisible(false);
    }
    if (CCNode* place = member(kActivityIndicatorView)) {
        if (CCSprite* spinner = spinnerSprite()) {
            place->addChild(spinner, 0, kCellSpinnerTag);
        }
    }
    // Spinning from creation, until a picture is shown.
    setSpinning(true);
}

CCLabelTTF* EBCellBase::label(Member which) const { return m_labels[which]; }

void EBCellBase::setLabel(Member which, const std::string& text)
{
    if (m_labels[which]) {
        m_labels[which]->setString(text.c_str());
    }
}

bool EBCellBase::isSpinning() const
{
    CCNode* place = member(kActivityIndicatorView);
    CCNode* spinner = place ? place->getChildByTag(kCellSpinnerTag) : nullptr;
    // All three must hold: the spinner is present, shown and still rotating.
    return spinner && spinner->isVisible() && spinner->numberOfRunningActions() > 0;
}

void EBCellBase::setSpinning(bool spinning)
{
    CCNode* place = member(kActivityIndicatorView);
    CCNode* spinner = place ? place->getChildByTag(kCellSpinnerTag) : nullptr;
    if (!spinner) {
        return;
    }
    // Actions are stopped first so that repeated calls never stack rotations on the spinner.
    spinner->stopAllActions();
    spinner->setVisible(spinning);
    if (spinning) {
        spinner->runAction(CCRepeatForever::create(CCRotateBy::create(kCellSpinnerTurnSeconds, 360.0f)));
    }
}

// The picture fills the frame's box, its proportions kept.
void EBCellBase::setPicture(CCSprite* picture, const std::string& name)
{
    CCNode* frame = member(kImageViewProduct);
    if (!frame) {
        return;
    }
    // The old picture goes even when the new one is null, and the name is recorded either way.
    frame->removeChildByTag(kCellPictureTag, true);
    m_shownPicture = name;
    if (!picture) {
        return;
    }
    const CCSize box = frame->getContentSize();
    const CCSize size = picture->getContentSize();
    // A zero size is left unscaled rather than divided by. For example, a 200 by 100 box and a 400
    // by 400 picture give min(0.5, 0.25) = 0.25, a 100 by 100 picture centred at (100, 50).
    if (size.width > 0 && size.height > 0) {
        picture->setScale(std::min(box.width / size.width, box.height / size.height));
    }
    picture->setPosition(CCPoint(box.width / 2, box.height / 2));
    frame->addChild(picture, 1, kCellPictureTag);
}

void EBCellBase::showPicture(const std::shared_ptr<EBEventDataModel>& model)
{
    // The previous downloader is destroyed before either path is taken, so at most one is held.
    m_downLoadImage.reset();
    if (model && model->image) {
        imageDownloadSuceess(model, model->image);
        return;
    }
    setSpinning(true);
    m_downLoadImage = std::make_unique<EBImageDownloader>(model, this);
    m_downLoadImage->startDownload();
}

void EBCellBase::imageDownloadSuceess(const std::shared_ptr<EBEventDataModel>& model, const EBPicture& picture)
{
    if (model) {
        // The picture is cached on the record so the next showPicture of it skips the download.
        model->image = picture;
    }
    CCSprite* sprite = ViewWidgets::spriteOfImage(picture.get());
    if (!sprite) {
        // Data that makes no sprite takes the failure path and shows the failure picture.
        imageDownloadFailed(model, EBDataRequest::makeError(EBImageDownloader::kNotPictureDomain, EBImageDownloader::kNotPictureCode));
        return;
    }
    setPicture(sprite, model ? model->imageURL : "");
    setSpinning(false);
}

void EBCellBase::imageDownloadFailed(const std::shared_ptr<EBEventDataModel>& /*model*/, const HttpError& /*error*/)
{
    // The record keeps no image, so showing it again starts a new download.
    setPicture(CCSprite::spriteWithFile(kFailedPicture), kFailedPicture);
    setSpinning(false);
}

void EBCellBase::clickInfo(CCObject* /*sender*/)
{
    const std::shared_ptr<EBEventDataModel> model = record();
    CCNode* detail = member(kDetailLabel);
    if (!model || !detail) {
        return;
    }
    // A page-type record hides any shown line and opens the page instead.
    if (model->infoType == EBEventDataModel::kInfoIsPage) {
        detail->setVisible(false);
        m_labelVisible = false;
        if (m_delegate) {
            m_delegate->showDetailView(model);
        }
        return;
    }
    setLabel(kDetailLabel, model->infoValue);
    // Each tap flips the line; a tap that hides it leaves the pending timers running.
    m_labelVisible = !m_labelVisible;
    detail->setVisible(m_labelVisible);
    if (m_labelVisible) {
        // Each showing has its own timer; the last one to fire hides it.
        ++m_timerCount;
        runAction(CCSequence::createWithTwoActions(
            CCDelayTime::create(kDetailSeconds), CCCallFunc::create(this, callfunc_selector(EBCellBase::detailTimerFired))));
    }
}

void EBCellBase::detailTimerFired()
{
    // For example, show (count 1), hide, show (count 2): the first timer brings the count to 1 and
    // leaves the line up, and the second brings it to 0 and hides it. The clamp keeps the count
    // from going negative.
    m_timerCount = std::max(0, m_timerCount - 1);
    if (m_timerCount == 0 && member(kDetailLabel)) {
        member(kDetailLabel)->setVisible(false);
        m_labelVisible = false;
    }
}

void EBCellBase::alert(const char* key)
{
    // The title is empty, so only the localized message and the button show.
    ShellPort::shared().showAlert("", getLocalizedString(key), kCellAlertButton);
}

void EBCellBase::onMenuItemClicked(CCObject* sender)
{
    auto* item = dynamic_cast<CCNode*>(sender);
    if (item && item->getTag() == kInfo) {
        clickInfo(sender);
    }
}
