// Framework scenes: objects by name and by group, one batch node per image,
// the shared control, the game controller, and pooled actors going in and
// out of a scene.
#include <string>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteBatchNode.h"
#include "framework/QNSceneDef.h"
#include "framework/QNSwipe.h"
#include "framework/pools/QNReusablePool.h"
#include "tests/framework/FrameworkFixture.h"
#include "tests/framework/TestActors.h"

using namespace engine2d;
using velorin_test::boxSprite;
using velorin_test::SpriteActor;

namespace {

// An actor whose node is a plain engine node.
class NodeActor : public QNActor {
public:
    // Retains the node it creates for the actor's life and releases it in the destructor.
    NodeActor()
    {
        m_node = CCNode::create();
        m_node->retain();
    }
    ~NodeActor() override { m_node->release(); }
    CCNode* getNode() override { return m_node; }

private:
    CCNode* m_node;
};

class FrameworkSceneTest : public velorin_test::FrameworkTest {
protected:
    // Installs a controller holding the scene, so the fixture's teardown can clear the scene and
    // the shared game.
    void SetUp() override
    {
        FrameworkTest::SetUp();
        scene = QNSceneWithSessionController::create("stage");
        ASSERT_NE(scene, nullptr);
        installGame(scene);
    }

    NodeActor* nodeActor(const std::string& name, const std::string& group)
    {
        // Autoreleased, so the test never has to release the actor by hand.
        auto* actor = new NodeActor();
        actor->autorelease();
        actor->setName(name);
        actor->setGroup(group);
        return actor;
    }

    // A pooled sprite actor of the class, as the game takes one into play.
    SpriteActor* takeIntoPlay(const char* className, const CCPoint& at)
    {
        auto* actor = static_cast<SpriteActor*>(takeActorFromPool(className));
        // Null when the pool hands out no actor; callers assert on it.
        if (!actor) {
            return nullptr;
        }
        actor->setPosition(at);
        actor->activate();
        scene->addObject(actor);
        return actor;
    }

    void useSpriteActors(const char* className)
    {
        // Writes the class's sprite file (one centred 10 x 10 box), then registers the class
        // factory and creates its pool.
        writeSprite(className, boxSprite({ { -5, -5, 10, 10 } }));
        registerActorClass(className, &SpriteActor::make);
        createActorPool(className);
    }

    QNSceneWithSessionController* scene = nullptr;
};

// A new scene has a main layer tagged on its engine scene. The "stage" definition gives control
// type 1, and an empty group yields an empty array, not null.
TEST_F(FrameworkSceneTest, ANewSceneHasItsMainLayerAndDefinition)
{
    CCNode* layer = scene->getCCScene()->getChildByTag(QNScene::kMainLayerTag);
    EXPECT_EQ(layer, scene->getMainLayer());
    EXPECT_EQ(scene->definitionName(), "stage");
    EXPECT_TRUE(scene->getScale().equals(CCPoint(1, 1)));
    EXPECT_EQ(scene->getDefinition()->getControlType(), 1);
    EXPECT_EQ(scene->getSceneKind(), 0);
    EXPECT_EQ(scene->objectsInGroup("GroupFishActor")->count(), 0u);
}

// With two objects of the same name, the later one added is found. Its group lookup also returns
// only that one object. Group names must match in full: "GroupFish" finds nothing.
TEST_F(FrameworkSceneTest, ObjectsByNameAndByGroup)
{
    NodeActor* earlier = nodeActor("twin", "GroupFishActor");
    NodeActor* later = nodeActor("twin", "GroupFishActor");
    NodeActor* bullet = nodeActor("shot", "GroupHeroBullet");
    scene->addObject(earlier);
    scene->addObject(bullet);
    scene->addObject(later);
    EXPECT_EQ(scene->getObjects()->count(), 3u);
    EXPECT_EQ(scene->objectForName("twin"), later);
    CCArray* fish = scene->objectsInGroup("GroupFishActor");
    ASSERT_EQ(fish->count(), 1u);
    EXPECT_EQ(fish->objectAtIndex(0), later);
    EXPECT_EQ(scene->objectsInGroup("GroupFish")->count(), 0u);
    EXPECT_EQ(later->getScene(), scene);
    EXPECT_EQ(later->getNode()->getParent(), scene->getMainLayer());

    scene->removeObject(bullet);
    // Removal detaches the node that the scene had put under its main layer.
    EXPECT_EQ(bullet->getNode()->getParent(), nullptr);
    EXPECT_EQ(scene->objectForName("shot"), nullptr);
    // Removing what the scene no longer holds changes nothing.
    scene->removeObject(bullet);
    EXPECT_EQ(scene->getObjects()->count(), 2u);
}

// A node that already has a parent is left there both on add and on remove, yet the scene still
// finds the object by name.
TEST_F(FrameworkSceneTest, ANodeWithAParentIsNotMoved)
{
    NodeActor* actor = nodeActor("held", "");
    CCNode* holder = CCNode::create();
    holder->addChild(actor->getNode());
    scene->addObject(actor);
    EXPECT_EQ(actor->getNode()->getParent(), holder);
    EXPECT_EQ(scene->objectForName("held"), actor);
    scene->removeObject(actor);
    EXPECT_EQ(actor->getNode()->getParent(), holder);
}

// The second argument decides whether a missing batch node is made: 0 only looks one up, 1 creates
// it under the main layer at the given z (7). Later calls return that same node whatever z they
// pass, and an image missing from the bundle gives null.
TEST_F(FrameworkSceneTest, OneBatchNodePerImage)
{
    EXPECT_EQ(scene->batchNodeWithFile("sheet.png", 0, 1), nullptr);
    CCSpriteBatchNode* sheet = scene->batchNodeWithFile("sheet.png", 1, 7);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->getParent(), scene->getMainLayer());
    EXPECT_EQ(sheet->getZOrder(), 7);
    EXPECT_EQ(scene->batchNodeWithFile("sheet.png", 1, 1), sheet);
    EXPECT_EQ(scene->batchNodeWithFile("sheet.png", 0, 1), sheet);
    EXPECT_EQ(scene->batchNodeWithFile("absent.png", 1, 1), nullptr);
    EXPECT_EQ(scene->getMainLayer()->getChildren()->count(), 1u);
}

// Binding the default control sets the shared swipe to type 1, enables it, makes the scene its
// delegate and stores type 1 in the option.
TEST_F(FrameworkSceneTest, TheDefaultControlIsTheSwipeCallingThisScene)
{
    scene->bindDefaultControl();
    QNSwipe* swipe = QNSwipe::sharedSwipe();
    EXPECT_EQ(swipe->getType(), 1);
    EXPECT_TRUE(swipe->isEnabled());
    EXPECT_EQ(swipe->getDelegate(), static_cast<QNControlDelegate*>(scene));
    EXPECT_EQ(QNOption::sharedOption()->getControlType(), 1);
}

TEST_F(FrameworkSceneTest, TheGameControllerKeepsOneSceneAndRunsIt)
{
    QNGameController* game = QNGameController::sharedGame();
    scene->bindDefaultControl();
    // The test's own retain keeps the scene alive once the controller lets go of it below.
    scene->retain();
    game->setScene(scene);
    game->run();
    // One pass of the main loop lets the director switch to the scene that run asked for.
    director->mainLoop();
    EXPECT_EQ(director->getRunningScene(), scene->getCCScene());

    game->setScene(nullptr);
    EXPECT_EQ(game->getScene(), nullptr);
    EXPECT_FALSE(QNSwipe::sharedSwipe()->isEnabled());
    // Only the test holds it: neither the controller nor the scheduler does.
    EXPECT_EQ(scene->retainCount(), 1u);
    scene->release();
}

// Asking for the shared game while none is set reports from sharedGame and returns null.
TEST_F(FrameworkSceneTest, NoControllerIsReportedAndNull)
{
    QNGameController::sharedGame()->setScene(nullptr);
    QNGameController::setSharedGame(nullptr);
    EXPECT_EQ(QNGameController::sharedGame(), nullptr);
    EXPECT_TRUE(lastReportIs("sharedGame"));
    // Installs a fresh controller with no scene, so teardown has a shared game to clear.
    installGame(nullptr);
}

// Activation puts the sprite node into the sheet's batch node. Deactivation parks the actor at
// (-100, -100), stops its animation, detaches its node and removes it from the scene. A second
// deactivate must not return it to the pool twice: the free count stays 1.
TEST_F(FrameworkSceneTest, PooledActorsGoIntoTheSceneAndBackToTheirPool)
{
    useSpriteActors("SharkActor");
    SpriteActor* shark = takeIntoPlay("SharkActor", CCPoint(100, 100));
    ASSERT_NE(shark, nullptr);
    CCSpriteBatchNode* sheet = scene->batchNodeWithFile("sheet.png", 0, 1);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(shark->getSpriteNode()->getParent(), sheet);
    EXPECT_TRUE(shark->isAlive());
    EXPECT_TRUE(shark->isHittable());
    EXPECT_TRUE(shark->getSprite()->isPlaying());

    shark->deactivate();
    EXPECT_FALSE(shark->isAlive());
    EXPECT_TRUE(shark->getPosition().equals(CCPoint(-100, -100)));
    EXPECT_EQ(shark->getSpriteNode()->getParent(), nullptr);
    EXPECT_EQ(scene->getObjects()->count(), 0u);
    EXPECT_FALSE(shark->getSprite()->isPlaying());
    shark->deactivate();
    EXPECT_EQ(actorPool("SharkActor")->getFreeObjects()->count(), 1u);
    EXPECT_EQ(actorPool("SharkActor")->getUsedObjects()->count(), 0u);

    SpriteActor* again = takeIntoPlay("SharkActor", CCPoint(50, 50));
    EXPECT_EQ(again, shark);
    EXPECT_EQ(shark->getSpriteNode()->getParent(), sheet);
    // The one pooled shark is in play again, so a further take must give another actor.
    EXPECT_EQ(takeIntoPlay("SharkActor", CCPoint(60, 60)) == shark, false);
}

TEST_F(FrameworkSceneTest, TheOffScreenTestKeepsTheEdgeAndDropsOneStepBeyond)
{
    useSpriteActors("SharkActor");
    // Bounds 15 x 15: the rectangle grows by 7.5 on each side.
    SpriteActor* onEdge = takeIntoPlay("SharkActor", CCPoint(480 + 7.5f, 160));
    SpriteActor* beyond = takeIntoPlay("SharkActor", CCPoint(480 + 8.5f, 160));
    ASSERT_TRUE(onEdge && beyond);
    onEdge->update(1.0f / 60);
    beyond->update(1.0f / 60);
    EXPECT_TRUE(onEdge->isAlive());
    EXPECT_FALSE(beyond->isAlive());
    EXPECT_EQ(scene->getObjects()->count(), 1u);
}

TEST_F(FrameworkSceneTest, CollisionsNeedBothActorsAlive)
{
    useSpriteActors("SharkActor");
    // Centres 5 apart with 10 x 10 boxes overlap. hitTest gives the touched box index 0, and -1 as
    // soon as either actor is not alive.
    SpriteActor* a = takeIntoPlay("SharkActor", CCPoint(100, 100));
    SpriteActor* b = takeIntoPlay("SharkActor", CCPoint(105, 100));
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->isCollidingWith(b));
    EXPECT_EQ(a->hitTest(b), 0);
    b->setAlive(false);
    EXPECT_FALSE(a->isCollidingWith(b));
    EXPECT_EQ(a->hitTest(b), -1);
}

TEST_F(FrameworkSceneTest, AnotherAnimationIndexShowsItsFirstEntryAtOnce)
{
    // Frames 0 and 1 are the timed frames. Frame 2 has two parts of the 4 x 4 image, and animation
    // 1 shows only that frame.
    assets::SpriteFile file = velorin_test::timedSprite({ 100, 100 }, true);
    file.images.push_back({ 8, 0, 4, 4 });
    assets::SpriteFrame small;
    assets::SpritePart part;
    part.image = 1;
    small.parts = { part, part };
    file.frames.push_back(small);
    file.animations.push_back({ true, { { 2, 100 } } });
    writeSprite("ChestActor", file);
    registerActorClass("ChestActor", &SpriteActor::make);
    createActorPool("ChestActor");
    SpriteActor* chest = takeIntoPlay("ChestActor", CCPoint(100, 100));
    ASSERT_NE(chest, nullptr);
    CCNode* shown = static_cast<CCNode*>(chest->getSpriteNode()->getChildren()->objectAtIndex(0));
    // Setting the current index keeps the shown part. Switching to animation 1 shows frame 2's two
    // parts at once, without waiting for a tick.
    chest->setAnimationIndex(0);
    EXPECT_EQ(chest->getSpriteNode()->getChildren()->objectAtIndex(0), shown);
    chest->setAnimationIndex(1);
    EXPECT_EQ(chest->getSprite()->getAnimation(), 1);
    EXPECT_EQ(chest->getSpriteNode()->getChildren()->count(), 2u);
}

} // namespace
