// Opens one view of the catalogue once its place is up: on every frame it
// waits for the place (pressing the main menu's two-player button for the
// two-player round), gives the place a moment to settle as a player would,
// opens the view, and waits until the view stands on top, or came up and
// was closed again. One line on the log tells of the view up, with the
// frame, or that it did not come up.
#pragma once

#include "engine2d/cocoa/CCObject.h"
#include "shell/ViewCatalogue.h"

class ViewOpener : public engine2d::CCObject {
public:
    enum State { kWaiting, kOpened, kFailed };
    // A place settles this long before the view opens (a menu's launch
    // image fading, a stage's buttons coming in).
    static constexpr float kSettleSeconds = 0.5f;
    // A view not up this long after its opening is reported as such.
    static constexpr float kOpenSeconds = 15.0f;

    // Starts on the director's scheduler.
    explicit ViewOpener(const CatalogueView& view);
    ~ViewOpener() override;

    void update(float dt) override;
    // Leaves the scheduler: no more steps.
    void stop();

    State state() const { return m_state; }
    const CatalogueView& view() const { return m_view; }

private:
    void finish(State state);

    const CatalogueView& m_view;
    State m_state = kWaiting;
    bool m_scheduled = false;
    bool m_opened = false;
    bool m_roundAsked = false;
    float m_settled = 0.0f;
    float m_waited = 0.0f;
};
