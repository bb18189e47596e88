/*
 * Shows a non-negative integer as a row of digit labels and rolls it toward a new target one step
 * per frame. setNumber fixes the target, and computeScrollStep derives the step size and the slide
 * time from the distance. update advances the shown value only once the ones label has come to
 * rest. slideDigit then swaps each changed place's label for a new one that moves into the middle
 * while the old one moves out and removes itself. rebuildDigits recreates the row from the shown
 * value whenever the place count or digit size changes, and visit clips drawing to m_clipRect.
 */
#include "game/ui/NumberScrollLabelBase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/platform/Report.h"
#include "game/player/PlayerActorBase.h"
#include "engine2d/misc_nodes/ClippedVisit.h"
#include "game/ui/DigitCellSizes.h"

using namespace engine2d;

namespace {

// A stored image name is cut to this many characters.
constexpr size_t kMaxImageName = 127;

// The digit of a place; a negative number shows as 0.
int digitOf(int number, int place)
{
    long long value = std::max(number, 0);
    // Divides by ten once per place, so digitOf(4071, 2) gives 4071 / 100 = 40 and 40 % 10 = 0; a
    // place past the number's length also gives 0, which supplies the leading zeros.
    for (int i = 0; i < place; ++i) {
        value /= 10;
    }
    return static_cast<int>(value % 10);
}

} // namespace

NumberScrollLabelBase::~NumberScrollLabelBase()
{
    // Each label in m_digits was retained on top of being a child, so the destructor drops that
    // extra reference.
    for (CCLabelAtlas* label : m_digits) {
        label->release();
    }
}

int NumberScrollLabelBase::startingNumber()
{
    // Subclasses that start elsewhere overwrite target and shown value after init, as the fight
    // counter does.
    return PlayerActorBase::sharedPlayerActor()->money().intValue();
}

bool NumberScrollLabelBase::init()
{
    return initWithImage("ui_text_01.png", CCSize(6, 20), static_cast<float>(counterCellWidth()),
        static_cast<float>(counterCellHeight()));
}

bool NumberScrollLabelBase::initWithImage(
    const char* image, const CCSize& digitSize, float cellWidth, float cellHeight)
{
    if (!CCLayer::init()) {
        return false;
    }
    // A negative balance starts the counter at 0, in line with digitOf.
    const int start = std::max(startingNumber(), 0);
    m_target = start;
    m_current = start;
    m_digitCount = 1;
    m_step = 0;
    m_digitSize = digitSize;
    // A null image is taken as an empty name rather than dereferenced.
    m_image = std::string(image ? image : "").substr(0, kMaxImageName);
    m_cellWidth = cellWidth;
    m_cellHeight = cellHeight;
    m_clipRect = CCRectZero;
    rebuildDigits();
    // From here update runs every frame; it returns at once while the shown value equals the
    // target.
    scheduleUpdateWithPriority(0);
    return true;
}

void NumberScrollLabelBase::setDigitCount(int count)
{
    // An out-of-range count is only reported; the old count and row stay.
    if (count < 1 || count > kMaxDigitCount) {
        report("a rolling counter cannot show %d places; it keeps %d", count, m_digitCount);
        return;
    }
    m_digitCount = count;
    rebuildDigits();
}

void NumberScrollLabelBase::setDigitSize(const CCSize& size)
{
    m_digitSize = size;
    rebuildDigits();
}

void NumberScrollLabelBase::setNumber(int number)
{
    // Negative targets clamp to 0, so update never steps below what digitOf can show.
    number = std::max(number, 0);
    if (number == m_target.intValue()) {
        return;
    }
    m_target = number;
    computeScrollStep();
}

void NumberScrollLabelBase::resetNumber()
{
    // With target equal to shown value update stops stepping, but the labels keep the old digits
    // until rebuildDigits runs.
    m_target = 0;
    m_current = 0;
}

void NumberScrollLabelBase::computeScrollStep()
{
    const int d = m_target.intValue() - m_current.intValue();
    if (d == 0) {
        return;
    }
    // For d = 250 the step is 250 / 60 = 4 and the step time 1/250 s; d = -130 gives step -2. For
    // d = -7 the step is -1 and each of the seven steps takes 1/7 s.
    if (std::abs(d) >= 60) {
        m_step = d / 60;
    } else {
        m_step = d > 0 ? 1 : -1;
    }
    m_stepTime = 1.0f / static_cast<float>(std::abs(d));
}

CCLabelAtlas* NumberScrollLabelBase::makeDigit(int digit)
{
    // The atlas's first character is '0', so this one-character string picks cell digit of the
    // image; digit must be 0 to 9.
    const char text[2] = { static_cast<char>('0' + digit), '\0' };
    CCLabelAtlas* label = CCLabelAtlas::labelWithString(text, m_image.c_str(),
        static_cast<unsigned int>(m_cellWidth), static_cast<unsigned int>(m_cellHeight), '0');
    if (label) {
        label->setAnchorPoint(CCPoint(0.5f, 0.5f));
    }
    return label;
}

void NumberScrollLabelBase::rebuildDigits()
{
    // One digit width per place: 4 places of 6 x 20 give a 24 x 20 row.
    setContentSize(CCSize(m_digitSize.width * static_cast<float>(m_digitCount), m_digitSize.height));
    // Also removes outgoing labels still sliding out, before the row's own references are dropped.
    removeAllChildrenWithCleanup(true);
    for (CCLabelAtlas* label : m_digits) {
        label->release();
    }
    m_digits.clear();
    for (int place = 0; place < m_digitCount; ++place) {
        // Built from the shown value, not the target, so a rebuild mid-roll shows where the roll
        // stands.
        CCLabelAtlas* label = makeDigit(digitOf(m_current.intValue(), place));
        if (!label) {
            report("the digit image '%s' cannot be loaded; the counter shows no digits", m_image.c_str());
            // The labels already made are detached and released, leaving an empty row, which
            // isAtRest treats as resting.
            for (CCLabelAtlas* made : m_digits) {
                made->removeFromParentAndCleanup(true);
                made->release();
            }
            m_digits.clear();
            return;
        }
        // Place 0, the ones, goes in the rightmost cell: with 3 places of width 6, place 0 centres
        // at 6 * (2 + 0.5) = 15 and place 2 at 3.
        label->setPosition(CCPoint(m_digitSize.width * (static_cast<float>(m_digitCount - 1 - place) + 0.5f),
            m_digitSize.height * 0.5f));
        // m_digits holds its own reference, which slideDigit and the destructor release.
        label->retain();
        m_digits.push_back(label);
        addChild(label);
    }
}

bool NumberScrollLabelBase::isAtRest() const
{
    // Only the first label, the ones, is checked against the centre line, with a small tolerance
    // for float positions.
    return m_digits.empty()
        || std::fabs(m_digits.front()->getPosition().y - m_digitSize.height * 0.5f) < 0.001f;
}

void NumberScrollLabelBase::update(float /*dt*/)
{
    const int target = m_target.intValue();
    const int old = m_current.intValue();
    if (old == target || !isAtRest()) {
        return;
    }
    // Summed in long long so old plus step cannot overflow int, then clamped so the value never
    // passes the target: old 248, step 4, target 250 gives 250, not 252.
    const long long stepped = static_cast<long long>(old) + m_step;
    const int next = static_cast<int>(
        m_step > 0 ? std::min<long long>(stepped, target) : std::max<long long>(stepped, target));
    m_current = next;
    for (size_t place = 0; place < m_digits.size(); ++place) {
        const int digit = digitOf(next, static_cast<int>(place));
        // Only changed places slide: 249 to 250 moves the ones and tens while the hundreds stay.
        if (digit != digitOf(old, static_cast<int>(place))) {
            // A positive step brings the new digit in from above and sends the old one out below.
            slideDigit(static_cast<int>(place), digit, m_step >= 1);
        }
    }
}

void NumberScrollLabelBase::slideDigit(int place, int digit, bool up)
{
    CCLabelAtlas* incoming = makeDigit(digit);
    // If the new label cannot be made, the old label stays in its place.
    if (!incoming) {
        return;
    }
    // A reference into the vector, so the place gets the new label directly.
    CCLabelAtlas*& slot = m_digits[static_cast<size_t>(place)];
    CCLabelAtlas* outgoing = slot;
    const float x = outgoing->getPosition().x;
    const float above = m_digitSize.height * 1.5f;
    const float below = m_digitSize.height * -0.5f;
    incoming->setPosition(CCPoint(x, up ? above : below));
    incoming->setScale(1);
    addChild(incoming);
    // The incoming label takes the place's reference; the outgoing one stays alive as a child
    // until removeDigit detaches it at the end of its move.
    incoming->retain();
    slot = incoming;
    outgoing->runAction(
        CCSequence::createWithTwoActions(CCMoveTo::create(m_stepTime, CCPoint(x, up ? below : above)),
            CCCallFuncN::create(this, callfuncN_selector(NumberScrollLabelBase::removeDigit))));
    outgoing->release();
    // Moves to the centre line in the same time; when the ones label arrives, isAtRest lets the
    // next step through.
    incoming->runAction(CCMoveTo::create(m_stepTime, CCPoint(x, m_digitSize.height * 0.5f)));
}

void NumberScrollLabelBase::removeDigit(CCNode* label)
{
    // Called by the outgoing label's sequence once its move ends.
    if (label) {
        label->removeFromParentAndCleanup(true);
    }
}

void NumberScrollLabelBase::visit()
{
    // The children are drawn through visitClipped within m_clipRect.
    visitClipped(*this, m_clipRect, [this] { CCLayer::visit(); });
}
