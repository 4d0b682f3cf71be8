// The core on its own (no service linked): what the world keeps instead of
// searching (the per-hook lists, the hierarchy activity, the tag index, the
// component lookups), each checked against what a plain walk of the tree
// would answer, and the frame, timers and routines of a bare world.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/World.h"

using namespace eng;

namespace {

// ---------------------------------------------------------------- hooks

struct Ticker : Component {
    // Points to a list owned by the test, which must outlive the world that holds this component.
    std::vector<std::string>* journal;
    std::string id;
    std::function<void()> during;  // run in its first update
    Ticker(std::vector<std::string>& j, std::string name) : journal(&j), id(std::move(name)) {}
    void onUpdate() override {
        journal->push_back(id);
        // The action is moved out of the member before it is called. It therefore runs once, and
        // it lives in a temporary while it disables or destroys the very ticker that called it.
        if (during) std::exchange(during, nullptr)();
    }
};
struct Silent : Component {};
struct Late : Component {
    void onLateUpdate() override {}
};
struct LateAndVisible : Late {
    void onBecameInvisible() override {}
};
struct Drawer : Component {
    void onGui(GuiEvent&) override {}
    void onQuit() override {}
};

// The mask is worked out from the type at compile time by looking at which hooks it overrides; a
// component that overrides none gets an empty mask.
static_assert(hooksOf<Silent>() == 0);
static_assert(hooksOf<Ticker>() == HookUpdate);
static_assert(hooksOf<LateAndVisible>() == (HookLateUpdate | HookVisibility), "overrides are inherited");
static_assert(hooksOf<Drawer>() == (HookGui | HookQuit));

TEST(EngineHookLists, ChangesDuringAnUpdateActAsTheOrderOfCreationSays) {
    // a, b, c, d tick in creation order; a acts in its first update.
    struct Case {
        const char* what;
        std::function<void(World&, std::vector<std::string>&, Ticker& a, Ticker& b, Ticker& c, Ticker& d)> act;
        // The first list is the journal of the frame in which a acts, the second that of the frame
        // after it.
        std::vector<std::string> firstFrame, secondFrame;
    };
    const std::vector<Case> cases = {
        {"disable a later one", [](World&, std::vector<std::string>&, Ticker&, Ticker& b, Ticker&, Ticker&) { b.setEnabled(false); },
         {"a", "c"}, {"a", "c"}},
        {"destroy a later one at once",
         [](World& e, std::vector<std::string>&, Ticker&, Ticker&, Ticker& c, Ticker&) { e.destroyImmediate(c); }, {"a", "b"}, {"a", "b"}},
        {"destroy a later object at once",
         [](World& e, std::vector<std::string>&, Ticker&, Ticker& b, Ticker&, Ticker&) { e.destroyImmediate(b.gameObject()); }, {"a", "c"},
         {"a", "c"}},
        {"deactivate a later one's parent",
         [](World&, std::vector<std::string>&, Ticker&, Ticker&, Ticker& c, Ticker&) { c.gameObject().parent()->setActive(false); },
         {"a", "b"}, {"a", "b"}},
        {"enable a later one that was off",
         [](World&, std::vector<std::string>&, Ticker&, Ticker&, Ticker&, Ticker& d) { d.setEnabled(true); }, {"a", "b", "c", "d"},
         {"a", "b", "c", "d"}},
        {"disable itself, then enable again",
         [](World&, std::vector<std::string>&, Ticker& a, Ticker&, Ticker&, Ticker&) {
             // Leaving and rejoining within its own update must not cost a its place or make it
             // tick twice: it still comes first, once, in the next frame.
             a.setEnabled(false);
             a.setEnabled(true);
         },
         {"a", "b", "c"}, {"a", "b", "c"}},
        {"destroy itself", [](World& e, std::vector<std::string>&, Ticker& a, Ticker&, Ticker&, Ticker&) { e.destroyImmediate(a); },
         {"a", "b", "c"}, {"b", "c"}},
        {"create a ticker",
         [](World& e, std::vector<std::string>& j, Ticker&, Ticker&, Ticker&, Ticker&) {
             // The new ticker sits out the frame it was created in and joins at the end of the
             // order in the next.
             e.createObject("n").addComponent<Ticker>(j, "n");
         },
         {"a", "b", "c"}, {"a", "b", "c", "n"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Declared before the world, so it is destroyed after it and the tickers' pointers stay
        // valid throughout.
        std::vector<std::string> j;
        World engine;
        Ticker& a = engine.createObject("a").addComponent<Ticker>(j, "a");
        Ticker& b = engine.createObject("b").addComponent<Ticker>(j, "b");
        // Gives c a parent of its own, so that one case can switch c off through its ancestor
        // without touching the other tickers.
        GameObject& holder = engine.createObject("holder");
        Ticker& c = engine.createObject("c", &holder).addComponent<Ticker>(j, "c");
        Ticker& d = engine.createObject("d").addComponent<Ticker>(j, "d");
        // A component without hooks among the tickers must leave the journal unchanged.
        engine.createObject("quiet").addComponent<Silent>();
        // All four start here while enabled. Only then is d switched off and the journal cleared,
        // so the baseline is a, b, c, and d can tick in the very frame that enables it again.
        engine.frame(1.0 / 60);  // every start
        d.setEnabled(false);
        j.clear();
        a.during = [&] { k.act(engine, j, a, b, c, d); };
        engine.frame(1.0 / 60);
        // A ticker writes its id before it acts, so a appears in this list even in the case where
        // it destroys itself.
        EXPECT_EQ(j, k.firstFrame);
        j.clear();
        engine.frame(1.0 / 60);
        EXPECT_EQ(j, k.secondFrame);
    }
}

TEST(EngineHookLists, StartsRunOnceForWhatBecameStartableInOrder) {
    struct Starter : Component {
        std::vector<std::string>* j;
        std::string id;
        std::function<void()> during;
        Starter(std::vector<std::string>& jj, std::string name) : j(&jj), id(std::move(name)) {}
        void onStart() override {
            j->push_back(id);
            // As in the ticker, the action is taken out before the call, so it can run only once.
            if (during) std::exchange(during, nullptr)();
        }
    };
    std::vector<std::string> j;
    World engine;
    Starter& early = engine.createObject("early").addComponent<Starter>(j, "early");
    GameObject& sleeping = engine.createObject("sleeping");
    // Switched off before its component is added, so the start stays pending until the object is
    // activated. The waking object below is prepared the same way.
    sleeping.setActive(false);
    sleeping.addComponent<Starter>(j, "sleeper");
    Starter& later = engine.createObject("later").addComponent<Starter>(j, "later");
    GameObject& waking = engine.createObject("waking");
    waking.setActive(false);
    waking.addComponent<Starter>(j, "waker");
    // The first start wakes one earlier and one later than itself: the later
    // starts in the same pass, the earlier in the next one.
    later.during = [&] {
        sleeping.setActive(true);
        waking.setActive(true);
    };
    // Enabling it again before its first start must not queue a second one: the list below holds
    // it once.
    early.setEnabled(true);
    engine.frame(1.0 / 60);
    // Creation order is early, sleeper, later, waker. When later wakes the other two, the pass has
    // already gone by sleeper's place but not waker's, so waker runs at once and sleeper in a
    // further pass of the same frame.
    EXPECT_EQ(j, (std::vector<std::string>{"early", "later", "waker", "sleeper"}));
    j.clear();
    // Going inactive and active again must not make the start pending once more.
    sleeping.setActive(false);
    sleeping.setActive(true);
    engine.frame(1.0 / 60);
    EXPECT_TRUE(j.empty()) << "a start runs once";
}

TEST(EngineHookLists, GuiAndQuitReachOnlyActiveEnabledOverriders) {
    struct Quitter : Component {
        int* quits;
        explicit Quitter(int& q) : quits(&q) {}
        void onQuit() override { ++*quits; }
    };
    int quits = 0;
    World engine;
    EXPECT_FALSE(engine.anyWithHook(HookGui));
    engine.createObject("a").addComponent<Quitter>(quits);
    Quitter& off = engine.createObject("b").addComponent<Quitter>(quits);
    GameObject& hidden = engine.createObject("c");
    hidden.addComponent<Quitter>(quits);
    off.setEnabled(false);
    hidden.setActive(false);
    engine.deliverQuit();
    // Three components override the hook, but one is disabled and one sits on an inactive object,
    // which leaves a single call.
    EXPECT_EQ(quits, 1);
    engine.createObject("d").addComponent<Drawer>();
    // No frame has run since the drawer was added, so the answer has to change as soon as the
    // component exists.
    EXPECT_TRUE(engine.anyWithHook(HookGui));
}

// ---------------------------------------------------------------- activity

bool walkedActivity(const GameObject& o) {
    // The plain answer that the stored flag is compared with: the object and each ancestor must be
    // alive and switched on themselves, so one inactive or dead link makes the result false.
    for (const GameObject* p = &o; p; p = p->parent())
        if (!p->alive() || !p->activeSelf()) return false;
    return true;
}

// A handle's target identity holds through the target's death and never
// mistakes a later object at the same address for the one it was made for.
TEST(EngineHandles, SameTargetComparesTheObjectMadeForAliveOrNot) {
    World engine;
    GameObject& a = engine.createObject("a");
    GameObject& b = engine.createObject("b");
    const Ref<GameObject> toA(a), alsoA(a), toB(b), none, alsoNone;
    EXPECT_TRUE(toA.sameTarget(alsoA));
    EXPECT_FALSE(toA.sameTarget(toB));
    // Two empty handles count as having the same target, while an empty one differs from a handle
    // that was given an object.
    EXPECT_TRUE(none.sameTarget(alsoNone));
    EXPECT_FALSE(none.sameTarget(toA));
    // Converting to a handle of the base type must carry the target's identity along, not just its
    // address.
    const Ref<Object> asObject(toA);
    EXPECT_TRUE(asObject.sameTarget(toA));

    Silent& c = a.addComponent<Silent>();
    const std::uint64_t looks = a.looksVersion();
    a.addComponent<Silent>();
    EXPECT_EQ(a.looksVersion(), looks) << "an added component replaces nothing";
    engine.destroyImmediate(c);
    EXPECT_GT(a.looksVersion(), looks) << "a component's death changes what the object shows";

    engine.destroyImmediate(a);
    EXPECT_FALSE(toA);
    EXPECT_TRUE(toA.sameTarget(alsoA)) << "both dead, still the same target";
    // The raw pointer still gives the address after death, and no frame has released the storage
    // yet. A handle made from it now has the same address but must not pass for the ones made
    // while the object lived.
    const Ref<GameObject> sameStorage(toA.rawPointer());  // as a later object there would be
    EXPECT_FALSE(sameStorage.sameTarget(toA));
}

TEST(EngineActivity, FollowsEveryChangeOfAnObjectOrItsAncestors) {
    World engine;
    GameObject& root = engine.createObject("root");
    GameObject& a = engine.createObject("a", &root);
    GameObject& b = engine.createObject("b", &a);
    GameObject& c = engine.createObject("c", &b);
    GameObject& other = engine.createObject("other");
    GameObject& lone = engine.createObject("lone", &other);
    // Two trees: root, a, b and c in one chain, and other with its child lone. Pointers are kept
    // so that all six can be asked after each step, wherever they have moved.
    const std::vector<GameObject*> all = {&root, &a, &b, &c, &other, &lone};
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"root off", [&] { root.setActive(false); }},
        {"b off under an inactive root", [&] { b.setActive(false); }},
        {"root on, b stays off", [&] { root.setActive(true); }},
        {"b moves under other", [&] { b.setParent(&other); }},
        {"b on", [&] { b.setActive(true); }},
        {"other off", [&] { other.setActive(false); }},
        {"c moves to the root of the scene", [&] { c.setParent(nullptr); }},
        {"c moves under inactive other", [&] { c.setParent(&other); }},
        {"other on", [&] { other.setActive(true); }},
        {"b is destroyed", [&] { engine.destroyImmediate(b); }},
    };
    // Steps build on each other: each starts from the state the previous one left, so their order
    // is part of the test.
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        step();
        // In the last step b is dead but still readable, because no frame has run to release it.
        // By then c has moved under other, so it does not die with b.
        for (GameObject* o : all) EXPECT_EQ(o->activeInHierarchy(), walkedActivity(*o)) << o->name();
    }
}

// ---------------------------------------------------------------- tags

void walkTagged(const GameObject& o, const std::string& tag, std::vector<GameObject*>& out) {
    // A dead or inactive object ends the walk for its whole subtree, so tagged children below it
    // are not collected.
    if (!o.alive() || !o.activeSelf()) return;
    // The cast only matches the pointer type that the lookups return; nothing is changed through
    // it. A parent is added before its children.
    if (o.tag() == tag) out.push_back(const_cast<GameObject*>(&o));
    for (const auto& ch : o.children()) walkTagged(*ch, tag, out);
}

std::vector<GameObject*> walkedTagged(World& engine, const std::string& tag) {
    std::vector<GameObject*> out;
    for (GameObject* r : engine.roots()) walkTagged(*r, tag, out);
    return out;
}

TEST(EngineTags, LookupsKeepTheTreeOrderThroughChanges) {
    World engine;
    GameObject& first = engine.createObject("first");
    GameObject& second = engine.createObject("second");
    GameObject& x = engine.createObject("x", &second);
    GameObject& y = engine.createObject("y", &first);
    GameObject& z = engine.createObject("z", &y);
    GameObject& w = engine.createObject("w");
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"tag in creation order", [&] {
             // The tags are given in the order x, y, z, w, but the tree reads y, z, x, w, since
             // first comes before second. An index that merely kept the order of tagging would
             // fail at this first step.
             for (GameObject* o : {&x, &y, &z, &w}) o->setTag("car");
         }},
        {"a parent takes the tag", [&] { second.setTag("car"); }},
        {"one loses it", [&] { y.setTag("Untagged"); }},
        {"a subtree goes inactive", [&] { first.setActive(false); }},
        {"and comes back", [&] { first.setActive(true); }},
        {"reparented ahead", [&] { w.setParent(&first); }},
        {"held over scene loads", [&] { engine.dontDestroyOnLoad(first); }},
        {"a new one at the end", [&] { engine.createObject("v").setTag("car"); }},
        {"destroyed at once", [&] { engine.destroyImmediate(z); }},
        {"destroyed at the end of a frame", [&] {
             // Unlike the step before, this destruction is deferred, so a frame has to run before
             // x is gone from the tree and the index.
             engine.destroy(x);
             engine.frame(1.0 / 60);
         }},
    };
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        step();
        // Walked afresh after each step, so all the lookups below are held to the tree as it is
        // now.
        const std::vector<GameObject*> want = walkedTagged(engine, "car");
        EXPECT_EQ(engine.findGameObjectsWithTag("car"), want);
        std::vector<GameObject*> kept{&w, &w, &w};  // a caller's list is replaced, not appended to
        engine.findGameObjectsWithTag("car", kept);
        EXPECT_EQ(kept, want);
        EXPECT_EQ(engine.countWithTag("car"), static_cast<int>(want.size()));
        EXPECT_EQ(engine.findWithTag("car"), want.empty() ? nullptr : want.front());
    }
    EXPECT_EQ(engine.findWithTag("none"), nullptr);
}

// ---------------------------------------------------------------- components

struct Base : Component {};
// Siblings under a common base, so a lookup by that base can match either of them and has to pick
// the first one still alive.
struct Left : Base {};
struct Right : Base {};
struct Marker {
    virtual ~Marker() = default;
};
// Found through a second base that is unrelated to Component. It does not derive from Base, so
// lookups by that type must pass over it.
struct Marked : Component, Marker {};

TEST(EngineLookups, FirstLiveOfABaseTypeThroughAddsAndDestroys) {
    World engine;
    GameObject& o = engine.createObject("o");
    EXPECT_EQ(o.getComponent<Base>(), nullptr);
    Left& left = o.addComponent<Left>();
    EXPECT_EQ(o.getComponent<Base>(), &left) << "a remembered miss is forgotten when one is added";
    Right& right = o.addComponent<Right>();
    Marked& marked = o.addComponent<Marked>();
    EXPECT_EQ(o.getComponent<Base>(), &left);
    EXPECT_EQ(o.getComponent<Right>(), &right);
    // The cast adjusts the address to the second base inside the object, so the lookup has to
    // return a properly converted pointer and not the component's own address.
    EXPECT_EQ(o.getComponent<Marker>(), static_cast<Marker*>(&marked)) << "a base that is no component";
    EXPECT_EQ(o.getComponents<Base>(), (std::vector<Base*>{&left, &right}));
    EXPECT_EQ(engine.findObjectsOfType<Base>(), (std::vector<Base*>{&left, &right}));

    engine.destroyImmediate(left);
    // No frame has run yet, so the dead component may still be held by the object; lookups have to
    // skip it already.
    EXPECT_EQ(o.getComponent<Base>(), &right);
    EXPECT_EQ(o.getComponent<Left>(), nullptr);
    EXPECT_EQ(engine.findObjectsOfType<Base>(), (std::vector<Base*>{&right}));
    engine.frame(1.0 / 60);  // the dead are released
    Left& again = engine.createObject("p").addComponent<Left>();
    // After the release, a component on another object is listed behind the survivor, so the
    // type's order still follows creation.
    EXPECT_EQ(engine.findObjectsOfType<Base>(), (std::vector<Base*>{&right, &again}));
    o.setActive(false);
    // The first component in the list now sits on an inactive object, so the search moves on to
    // the next one.
    EXPECT_EQ(engine.findObjectOfType<Base>(), &again);
    EXPECT_EQ(engine.componentsOfType<Base>().size(), 2u) << "the type list holds inactive ones too";
}

// ---------------------------------------------------------------- releasing the dead

// Whether anything dead is still held in the tree below these objects.
bool anyDeadIn(const std::vector<std::unique_ptr<GameObject>>& objects) {
    for (const auto& o : objects) {
        // A dead object settles the answer without a look inside it. For a living one, its
        // children are searched before its own components.
        if (!o->alive() || anyDeadIn(o->children())) return true;
        for (const auto& c : o->components())
            if (!c->alive()) return true;
    }
    return false;
}

TEST(WorldSweep, AFrameReleasesTheDeadWhereverTheyWere) {
    World engine;
    GameObject& a = engine.createObject("a");
    GameObject& b = engine.createObject("b", &a);
    GameObject& c = engine.createObject("c", &b);
    GameObject& d = engine.createObject("d", &a);
    GameObject& e = engine.createObject("e");
    GameObject& held = engine.createObject("held");
    // Moves this object out of the active scene, so the sweep has to cover the kept objects as
    // well.
    engine.dontDestroyOnLoad(held);
    for (GameObject* o : {&a, &b, &c, &d, &e, &held}) o->addComponent<Silent>();
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"a component", [&] { engine.destroyImmediate(*c.getComponent<Silent>()); }},
        {"a component, then its object", [&] {
             // Component and object both die before the same frame, so the sweep meets a dead
             // component inside a dead object.
             engine.destroyImmediate(*d.getComponent<Silent>());
             engine.destroyImmediate(d);
         }},
        {"a dead child moved before the sweep", [&] {
             GameObject& moved = engine.createObject("moved", &b);
             engine.destroyImmediate(moved);
             // The object dies under b but lies under e when the frame runs, so it must be found
             // where it is now, not where it died.
             moved.setParent(&e);
         }},
        {"an object inside a dead one", [&] {
             // The inner object dies first and is still held by b when b dies, so releasing b has
             // to take it along.
             engine.destroyImmediate(c);
             engine.destroyImmediate(b);
         }},
        {"roots of both scenes", [&] {
             engine.destroy(e);
             engine.destroyImmediate(held);
         }},
    };
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        step();
        engine.frame(1.0 / 60);
        // This looks at the active scene's own list of roots, so a dead root still held there is
        // caught too; the next line covers the trees below the kept roots.
        EXPECT_FALSE(anyDeadIn(engine.activeScene().roots()));
        for (GameObject* r : engine.roots()) EXPECT_FALSE(anyDeadIn(r->children()));
    }
    // Of the six objects only a is left: b, c and d died below it, and the other two were roots.
    // Its own component was not touched, so exactly one remains.
    EXPECT_EQ(engine.roots(), (std::vector<GameObject*>{&a}));
    EXPECT_TRUE(a.children().empty());
    EXPECT_EQ(a.components().size(), 1u);
}

// ---------------------------------------------------------------- the frame alone

TEST(WorldFrame, RunsHooksTimersAndRoutinesWithoutServices) {
    struct Worker : Component {
        std::vector<std::string>* j;
        explicit Worker(std::vector<std::string>& jj) : j(&jj) {
            // Registers the action under a name, which is how the delayed call in onStart finds
            // it.
            expose("Ping", [this] { j->push_back("ping"); });
        }
        void onStart() override {
            // Both delays count from the start, and the longer one is requested first. The
            // expected journal therefore shows the order of the due times, not the order of the
            // requests.
            invoke("Ping", 0.05f);
            startRoutine(later());
        }
        void onFixedUpdate() override { j->push_back("fixed"); }
        Routine later() {
            // Suspends the routine here; the line below runs in the first frame whose time has
            // reached the due moment.
            co_await wait(0.03);
            j->push_back("routine");
        }
    };
    std::vector<std::string> j;
    World world;
    world.createObject("w").addComponent<Worker>(j);
    // Started at 0.02 s: the routine is due at 0.05, the call at 0.07.
    for (int i = 0; i < 4; ++i) world.frame(0.02);
    // Frames end at 0.02, 0.04, 0.06 and 0.08 s, each with one fixed step ahead of the timed work.
    // The routine due at 0.05 runs in the third, and the call due at 0.07 in the fourth.
    EXPECT_EQ(j, (std::vector<std::string>{"fixed", "fixed", "fixed", "routine", "fixed", "ping"}));
    EXPECT_DOUBLE_EQ(world.time().time(), 0.08);
}

}  // namespace
