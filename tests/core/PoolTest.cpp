/*
 * Checks how Root_Object pools hand out, take back and destroy objects. The small classes below
 * report their clears and destructions to one shared log, which the tests compare with the pool
 * counts and with the pointers they get back. PoolTest covers plain objects, and PooledNodeTest
 * adds nodes that hang in a running scene and must be taken out of it first. Pools are kept per
 * class and outlive a single call, so the order of returns decides what the next borrow yields.
 */
#include <vector>

#include "tests/support/CoreTest.h"
#include "core/Root_Node.h"
#include "core/Root_Object.h"
#include "platform/scene/actions/CallFunc.h"
#include "platform/scene/actions/DelayTime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/actions/Sequence.h"

namespace {

// Counts what happens to pooled objects of the test classes.
struct Log {
    int destroyed = 0;
    int reuses = 0;
    // This count and the next are raised by Piece alone. They stay at zero as long as a node is
    // detached and stopped before its destructor runs.
    int destroyedAttached = 0;
    int destroyedRunning = 0;
};
Log g_log;

class Chip : public Root_Object {
public:
    // While a constructor runs, a virtual call reaches the version of the class being built, so
    // this is Chip's own onClear even for a BigChip.
    Chip() { onClear(true); }
    ~Chip() override { ++g_log.destroyed; }
    void onClear(bool construct) override {
        // The flag is true only from the constructor, so the count covers clears made by the pool,
        // on return and on borrow.
        if (!construct) ++g_log.reuses;
        value = 0;
    }
    int value = 0;
};

// Adds nothing but a type of its own, which is enough to show that pools go by exact class and not
// by base class.
class BigChip : public Chip {};

class Token : public Root_Object {
public:
    Token() { onClear(true); }
    ~Token() override { ++g_log.destroyed; }
    void onClear(bool) override {}
};

class Piece : public Root_Node {
public:
    Piece() { onClear(true); }
    // The parent and running state are read here, before the base destructors take the node apart.
    ~Piece() override {
        ++g_log.destroyed;
        if (getParent()) ++g_log.destroyedAttached;
        if (isRunning()) ++g_log.destroyedRunning;
    }
};

class PoolTest : public CoreTest {
protected:
    // The log is global, so counts from an earlier test would otherwise carry over.
    void SetUp() override { g_log = {}; }
};

TEST_F(PoolTest, ReuseIsLastInFirstOutWithTheSameObjectHashAndClearedFields) {
    Chip* a = Root_Object::borrowObject<Chip>();
    Chip* b = Root_Object::borrowObject<Chip>();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->getHashCode(), a->getHashCode() + 1);
    const int hashA = a->getHashCode();
    const int hashB = b->getHashCode();
    a->value = 7;
    b->value = 8;

    a->returnToPool();
    // b goes in last and therefore comes out first. Both keep the hash code they were built with.
    b->returnToPool();
    EXPECT_TRUE(a->isInPool());
    EXPECT_EQ(Root_Object::pooledCount(Root_Object::typeKeyOf<Chip>()), 2u);

    Chip* first = Root_Object::borrowObject<Chip>();
    Chip* second = Root_Object::borrowObject<Chip>();
    EXPECT_EQ(first, b);
    EXPECT_EQ(first->getHashCode(), hashB);
    EXPECT_EQ(second, a);
    EXPECT_EQ(second->getHashCode(), hashA);
    EXPECT_FALSE(first->isInPool());
    EXPECT_EQ(first->value, 0);
    // Returned (one clear each) and borrowed (one more each).
    EXPECT_EQ(g_log.reuses, 4);

    // Both pooled chips are out again, so this borrow has to build a new one, which gets a higher
    // hash code.
    Chip* fresh = Root_Object::borrowObject<Chip>();
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, b);
    EXPECT_GT(fresh->getHashCode(), hashB);
    for (Chip* c : {first, second, fresh}) c->returnToPool();
}

TEST_F(PoolTest, EachClassHasItsOwnPoolSubclassesIncluded) {
    Chip* chip = Root_Object::borrowObject<Chip>();
    BigChip* big = Root_Object::borrowObject<BigChip>();
    Token* token = Root_Object::borrowObject<Token>();
    EXPECT_EQ(big->getClassTypeIndex(), Root_Object::typeKeyOf<BigChip>());
    EXPECT_NE(Root_Object::typeKeyOf<BigChip>(), Root_Object::typeKeyOf<Chip>());
    big->returnToPool();
    token->returnToPool();

    // The only pooled relative is a BigChip. A borrow of Chip must build a new object and leave
    // that one for its own class.
    Chip* other = Root_Object::borrowObject<Chip>();
    EXPECT_NE(other, static_cast<Chip*>(big));
    EXPECT_EQ(Root_Object::borrowObject<BigChip>(), big);
    EXPECT_EQ(Root_Object::borrowObject<Token>(), token);
    for (Root_Object* o : std::vector<Root_Object*>{chip, big, token, other}) o->returnToPool();
}

TEST_F(PoolTest, ASecondReturnChangesNothing) {
    Chip* a = Root_Object::borrowObject<Chip>();
    a->returnToPool();
    // If this were accepted, the pointer would sit on the stack twice and two later borrowers
    // would share one object. The single clear shows that the second call stops early.
    a->returnToPool();
    EXPECT_EQ(Root_Object::pooledCount(Root_Object::typeKeyOf<Chip>()), 1u);
    EXPECT_EQ(g_log.reuses, 1);
    EXPECT_EQ(Root_Object::borrowObject<Chip>(), a);
    Chip* b = Root_Object::borrowObject<Chip>();
    EXPECT_NE(b, a);
    a->returnToPool();
    b->returnToPool();
}

TEST_F(PoolTest, AFullPoolDestroysTheReturnedObject) {
    std::vector<Chip*> chips;
    // The <= borrows one chip more than the pool can hold, so exactly one return finds it full.
    for (unsigned i = 0; i <= Root_Object::kDefaultMaxCount; ++i) chips.push_back(Root_Object::borrowObject<Chip>());
    for (Chip* c : chips) c->returnToPool();
    EXPECT_EQ(Root_Object::pooledCount(Root_Object::typeKeyOf<Chip>()), Root_Object::kDefaultMaxCount);
    EXPECT_EQ(g_log.destroyed, 1);
    // The last one returned was the one destroyed; the stack top is the one before.
    EXPECT_EQ(Root_Object::borrowObject<Chip>(), chips[chips.size() - 2]);
    chips[chips.size() - 2]->returnToPool();
}

TEST_F(PoolTest, ALowerMaximumCutsThePoolAndLaterReturnsDestroy) {
    std::vector<Chip*> chips;
    for (int i = 0; i < 5; ++i) chips.push_back(Root_Object::borrowObject<Chip>());
    for (Chip* c : chips) c->returnToPool();
    // The cut takes effect at once: of five pooled chips the upper three are destroyed and the two
    // returned first remain.
    Root_Object::setMaxCount(Root_Object::typeKeyOf<Chip>(), 2);
    EXPECT_EQ(Root_Object::pooledCount(Root_Object::typeKeyOf<Chip>()), 2u);
    EXPECT_EQ(g_log.destroyed, 3);
    // The bottom of the stack stays.
    EXPECT_EQ(Root_Object::borrowObject<Chip>(), chips[1]);
    EXPECT_EQ(Root_Object::borrowObject<Chip>(), chips[0]);
    chips[0]->returnToPool();
    chips[1]->returnToPool();
    Chip* extra = Root_Object::borrowObject<Chip>();
    Chip* extra2 = Root_Object::borrowObject<Chip>();
    // Two of these come from the pool and the third is new. When all three go back, the last finds
    // the pool full at 2, which brings the destroyed count from 3 to 4.
    Chip* extra3 = Root_Object::borrowObject<Chip>();
    for (Chip* c : {extra, extra2, extra3}) c->returnToPool();
    EXPECT_EQ(Root_Object::pooledCount(Root_Object::typeKeyOf<Chip>()), 2u);
    EXPECT_EQ(g_log.destroyed, 4);
}

TEST_F(PoolTest, ClearPoolOfOneClassOrOfAllDestroysOnlyWhatIsPooled) {
    Root_Object::clearPool(0);  // no pools, or empty ones: nothing happens
    EXPECT_EQ(g_log.destroyed, 0);

    Chip* chip = Root_Object::borrowObject<Chip>();
    Chip* held = Root_Object::borrowObject<Chip>();
    Token* token = Root_Object::borrowObject<Token>();
    chip->returnToPool();
    token->returnToPool();

    Root_Object::clearPool(Root_Object::typeKeyOf<Token>());
    EXPECT_EQ(g_log.destroyed, 1);
    EXPECT_EQ(Root_Object::pooledCount(Root_Object::typeKeyOf<Chip>()), 1u);

    // Key 0 stands for all classes, both here and in pooledCount. The chip still held is in no
    // pool, so it survives.
    Root_Object::clearPool(0);
    EXPECT_EQ(g_log.destroyed, 2);
    EXPECT_EQ(Root_Object::pooledCount(0), 0u);
    Chip* next = Root_Object::borrowObject<Chip>();
    // Clearing does not restart the hash codes, so a new object cannot share one with an object
    // that is still in use.
    EXPECT_GT(next->getHashCode(), held->getHashCode());
    held->returnToPool();
    next->returnToPool();
}

TEST_F(PoolTest, AnObjectDestroyedWhilePooledIsNeverHandedOut) {
    Chip* a = Root_Object::borrowObject<Chip>();
    a->returnToPool();
    // The destructor has to take the object off its pool. Otherwise the next borrow would hand out
    // freed memory.
    delete a;
    EXPECT_EQ(Root_Object::pooledCount(Root_Object::typeKeyOf<Chip>()), 0u);
    Chip* b = Root_Object::borrowObject<Chip>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->value, 0);
    b->returnToPool();
}

// ------------------------------------------------------------ pooled nodes

class PooledNodeTest : public PoolTest {
protected:
    // A node counts as running only under a scene the director runs, so the board is attached to
    // such a scene. Without it the isRunning checks would prove nothing and actions would not
    // advance.
    void SetUp() override {
        PoolTest::SetUp();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        board = engine::Node::create();
        scene->addChild(board);
    }
    engine::Scene* scene = nullptr;
    engine::Node* board = nullptr;
};

TEST_F(PooledNodeTest, AReturnedNodeIsDetachedAndComesBackIdle) {
    Piece* p = Root_Object::borrowObject<Piece>();
    board->addChild(p);
    p->setState(Root_Node::Fly);
    p->returnToPool();
    EXPECT_EQ(p->getParent(), nullptr);
    EXPECT_EQ(board->getChildrenCount(), 0u);
    EXPECT_FALSE(p->isRunning());
    // The board has let go of its reference on detaching, so one is left, and that one keeps the
    // pooled node alive.
    EXPECT_EQ(p->getReferenceCount(), 1);

    EXPECT_EQ(Root_Object::borrowObject<Piece>(), p);
    EXPECT_EQ(p->getState(), Root_Node::Idle);
    p->returnToPool();
}

TEST_F(PooledNodeTest, AFullPoolDetachesTheNodeBeforeDestroyingIt) {
    // With a maximum of zero every return finds the pool full, so the destroying path is reached
    // with a single node.
    Root_Object::setMaxCount(Root_Object::typeKeyOf<Piece>(), 0);
    Piece* p = Root_Object::borrowObject<Piece>();
    board->addChild(p);
    p->returnToPool();
    EXPECT_EQ(g_log.destroyed, 1);
    EXPECT_EQ(g_log.destroyedAttached, 0);
    EXPECT_EQ(g_log.destroyedRunning, 0);
    EXPECT_EQ(board->getChildrenCount(), 0u);
    // Two more frames give anything that still points at the destroyed node the chance to show
    // itself.
    engine::Director::getInstance()->stepFrames(2);
}

TEST_F(PooledNodeTest, ANodeReturnedFromItsOwnActionLivesUntilTheCallbackEnds) {
    Root_Object::setMaxCount(Root_Object::typeKeyOf<Piece>(), 0);
    Piece* p = Root_Object::borrowObject<Piece>();
    board->addChild(p);
    bool after = false;
    p->runAction(engine::Sequence::create(engine::DelayTime::create(0.05f), engine::CallFunc::create([p, &after] {
        // This runs inside an action owned by p, and with no room in the pool the return destroys
        // p. The destruction must wait until the callback is over, or the next line would read
        // freed memory.
        p->returnToPool();
        after = p->getParent() == nullptr;  // still alive here
    })));
    // Ten frames are meant to outlast the 0.05 second delay and the end of the action, after which
    // the node must be gone, and only once.
    engine::Director::getInstance()->stepFrames(10);
    EXPECT_TRUE(after);
    EXPECT_EQ(g_log.destroyed, 1);
}

TEST_F(PooledNodeTest, ClearPoolDestroysPooledNodes) {
    Piece* a = Root_Object::borrowObject<Piece>();
    Piece* b = Root_Object::borrowObject<Piece>();
    board->addChild(a);
    board->addChild(b);
    a->returnToPool();
    Root_Object::clearPool(0);
    EXPECT_EQ(g_log.destroyed, 1);
    // The borrowed node is in no pool, so clearing leaves it on the board.
    EXPECT_EQ(b->getParent(), board);
    b->returnToPool();
}

} // namespace
