// A framework scene played for 600 fixed-step frames through the director's
// frame loop: fish and bullets taken from pools, a session controller that
// moves them and tests bullets against fish, touches injected through the GL
// view firing the bullets. Every frame the pools must list each actor once
// and the scene must hold only live actors; at the end everything is let go
// of (the leak checker looks when the process ends).
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/platform/linux/FrameDriver.h"
#include "framework/pools/QNReusablePool.h"
#include "tests/framework/FrameworkFixture.h"
#include "tests/framework/TestActors.h"

using namespace engine2d;
using velorin_test::boxSprite;
using velorin_test::SpriteActor;

namespace {

int g_liveActors = 0;

// Moves by a fixed step every frame, then runs the off-screen test.
class MovingActor : public SpriteActor {
public:
    MovingActor(const CCPoint& step, int type)
        : m_step(step)
    {
        setType(type);
        ++g_liveActors;
    }
    ~MovingActor() override { --g_liveActors; }

    void update(float dt) override
    {
        if (!isAlive()) {
            return;
        }
        CCPoint at = syncPosition();
        setPosition(CCPoint(at.x + m_step.x, at.y + m_step.y));
        BaseActorBase::update(dt);
    }

    static QNActor* fish() { return new MovingActor(CCPoint(-3, 0), 1); }
    static QNActor* bullet() { return new MovingActor(CCPoint(0, 8), 2); }

private:
    CCPoint m_step;
};

class PlaySession : public CCSessionController {
public:
    void update(float dt) override
    {
        ++frames;
        if (frames % 20 == 1) {
            spawn("SharkActor", "GroupFishActor",
                CCPoint(480, 40.0f + static_cast<float>((frames * 37) % 240)));
        }
        tickGroup("GroupFishActor", dt);
        tickGroup("GroupHeroBullet", dt);
        CCArray* bullets = getOwner()->objectsInGroup("GroupHeroBullet");
        CCArray* fish = getOwner()->objectsInGroup("GroupFishActor");
        for (unsigned i = 0; i < bullets->count(); ++i) {
            auto* bullet = static_cast<BaseActorBase*>(bullets->objectAtIndex(i));
            for (unsigned j = 0; j < fish->count(); ++j) {
                auto* target = static_cast<BaseActorBase*>(fish->objectAtIndex(j));
                if (bullet->isCollidingWith(target) && bullet->hitTest(target) == 0) {
                    ++hits;
                    target->deactivate();
                    bullet->deactivate();
                    // A second deactivation must not list it twice in its pool.
                    bullet->deactivate();
                    break;
                }
            }
        }
    }

    void onTouchEvent(QNControl*, CCPoint point) override
    {
        spawn("BulletActor", "GroupHeroBullet", CCPoint(point.x, 0));
        ++shots;
    }

    void spawn(const char* className, const char* group, const CCPoint& at)
    {
        auto* actor = static_cast<BaseActorBase*>(takeActorFromPool(className));
        if (!actor) {
            return;
        }
        actor->setGroup(group);
        actor->setPosition(at);
        actor->activate();
        getOwner()->addObject(actor);
    }

    void tickGroup(const char* group, float dt)
    {
        CCArray* actors = getOwner()->objectsInGroup(group);
        for (unsigned i = 0; i < actors->count(); ++i) {
            actors->objectAtIndex(i)->update(dt);
        }
    }

    int frames = 0;
    int hits = 0;
    int shots = 0;
};

class PlayScene : public QNSceneWithSessionController {
public:
    void controlBegan(QNControl* control, const CCPoint& point) override
    {
        dispatchTouchEvent(control, point);
    }
};

class ActorSoakTest : public velorin_test::FrameworkTest {
protected:
    void checkPools()
    {
        std::set<CCObject*> seen;
        for (const char* className : { "SharkActor", "BulletActor" }) {
            QNReusablePool* pool = actorPool(className);
            for (CCArray* list : { pool->getFreeObjects(), pool->getUsedObjects() }) {
                for (unsigned i = 0; i < list->count(); ++i) {
                    ASSERT_TRUE(seen.insert(list->objectAtIndex(i)).second)
                        << className << " lists an actor twice";
                }
            }
        }
        CCArray* objects = scene->getObjects();
        for (unsigned i = 0; i < objects->count(); ++i) {
            ASSERT_TRUE(static_cast<BaseActorBase*>(objects->objectAtIndex(i))->isAlive());
        }
    }

    PlayScene* scene = nullptr;
};

TEST_F(ActorSoakTest, SixHundredFramesOfPooledActorsTouchesAndCollisions)
{
    writeSprite("SharkActor", boxSprite({ { -10, -10, 20, 20 } }));
    writeSprite("BulletActor", boxSprite({ { -3, -3, 6, 6 } }));
    registerActorClass("SharkActor", &MovingActor::fish);
    registerActorClass("BulletActor", &MovingActor::bullet);

    scene = new PlayScene();
    ASSERT_TRUE(scene->init("soak"));
    installGame(scene);
    scene->release();
    createActorPool("SharkActor");
    createActorPool("BulletActor");
    ASSERT_NE(scene->batchNodeWithFile("sheet.png", 1, 1), nullptr);
    scene->bindDefaultControl();

    auto* session = new PlaySession();
    session->initWithDelegate(scene, scene);
    scene->runSessionController(session);
    session->release();

    director->setAnimationInterval(1.0 / 60);
    QNGameController::sharedGame()->run();
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    for (int frame = 0; frame < 600; ++frame) {
        if (frame % 12 == 5) {
            // A tap under the path of the fish, moving along the bottom.
            int id = 0;
            float x = 20.0f + static_cast<float>((frame * 53) % 440);
            float y = 300;
            view->handleTouchesBegin(1, &id, &x, &y);
            view->handleTouchesEnd(1, &id, &x, &y);
        }
        ASSERT_GE(engine2d::FrameDriver::refresh(), 1) << "frame " << frame;
        checkPools();
    }

    EXPECT_GT(session->frames, 590);
    EXPECT_EQ(session->shots, 50);
    EXPECT_GT(session->hits, 0);
    QNReusablePool* sharks = actorPool("SharkActor");
    // Sharks left the screen or were hit, and went back for reuse.
    EXPECT_GT(sharks->getFreeObjects()->count(), 0u);
    EXPECT_LT(sharks->getFreeObjects()->count() + sharks->getUsedObjects()->count(), 30u);
    EXPECT_TRUE(asserts.empty()) << asserts.lastMessage();

    QNGameController::sharedGame()->setScene(nullptr);
    clearActorPools();
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(g_liveActors, 0);
}

} // namespace
