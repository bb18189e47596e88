// Slides the ad library's views in from the nearer edge of the screen and
// back out to it: a view in the lower half comes from below, one in the
// upper half from above. One shared instance, made on first use.
#pragma once

namespace engine2d {
class CCNode;
}

class AdItem {
public:
    static AdItem& shared();

    // Moves the view by its own height past the nearer edge (downward from
    // the lower half, upward otherwise); x stays.
    void HideOutsideOfTheScreen(engine2d::CCNode* view);
    // From outside back to where the view stands now, over 1 s.
    void AdViewStartAnimation(engine2d::CCNode* view);
    // From where it stands to outside, over 1 s; the view stays in its parent.
    void AdViewEndAnimation(engine2d::CCNode* view);

    // Seconds of either slide.
    static constexpr float kSlideSeconds = 1.0f;

private:
    AdItem() = default;
};
