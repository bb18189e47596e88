// The page about an offer. A record whose infoType is "0" names a web page:
// it goes to the desktop's URL opener (http and https only; anything else is
// refused with one line), and the pane shows the offer's title with a close
// button. Any other type leaves the pane empty.
#pragma once

#include "services/goodsshop/EBEventDataModel.h"
#include "shell/goodsshop/EBShownViewBase.h"

#include <memory>

namespace engine2d {
class CCLabelTTF;
}

class EBInfoDetailView : public EBShownViewBase {
public:
    static constexpr const char* kLayoutFile = "EBInfoDetailView.ccb";
    enum Button { kClose = 1 };

    static engine2d::CCObject* create();
    static void registerClasses();
    static EBInfoDetailView* createFromLayout();

    // Keeps the record and opens its page when it names one; true when the
    // page was handed to the opener.
    bool giveData(const std::shared_ptr<EBEventDataModel>& data);
    // Fades out and leaves.
    void close(engine2d::CCObject* sender);
    void keyBackClicked() override { close(nullptr); }
    void popViewWithAnimation(engine2d::CCNode* view) { fadeOutAndRemove(view); }

    void registerMemberSetters() override;
    void onMenuItemClicked(engine2d::CCObject* sender) override;

    const std::shared_ptr<EBEventDataModel>& data() const { return m_data; }
    engine2d::CCLabelTTF* titleLabel() const { return m_titleLabel; }

private:
    static void storeTitle(engine2d::CObject* owner, engine2d::CCNode* node);

    std::shared_ptr<EBEventDataModel> m_data;
    engine2d::CCLabelTTF* m_titleLabel = nullptr; // a child of the layout
};
