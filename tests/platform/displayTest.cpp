// The display list: transforms, groups, removal, text boxes and sprite animation timing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace {

using pf::HeadlessBackend;
using pf::SpritePhase;

// A sheet of n frames whose boxes are 10 + i wide and 20 + i high.
std::shared_ptr<pf::ImageSheet> sheetOf(int n) {
    auto sheet = std::make_shared<pf::ImageSheet>();
    sheet->file = "sheet.png";
    for (int i = 0; i < n; ++i) sheet->frames.push_back(pf::Frame{.spriteSourceSize = {10 + i, 20 + i}});
    return sheet;
}

// One sprite event as a test sees it: in which frame, what, and the frame shown.
struct Seen {
    int frame;
    SpritePhase phase;
    int shown;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "{frame " << s.frame << ", " << pf::phaseName(s.phase) << ", shows " << s.shown << "}";
}

// Records every sprite event with the index of the frame that delivered it.
void record(HeadlessBackend& b, const pf::SpritePtr& sprite, std::vector<Seen>& out) {
    sprite->addSpriteListener([&b, &out](const pf::SpriteEvent& e) {
        out.push_back(Seen{b.nextFrame() - 1, e.phase, e.frame});
    });
}

// Composing a transform with its inverse gives the identity.
TEST(Affine, InverseUndoes) {
    pf::Affine m{0.5, 1.2, -0.7, 2.0, 13, -4};
    const pf::Affine id = m * m.inverse();
    EXPECT_NEAR(id.a, 1, 1e-12);
    EXPECT_NEAR(id.b, 0, 1e-12);
    EXPECT_NEAR(id.c, 0, 1e-12);
    EXPECT_NEAR(id.d, 1, 1e-12);
    EXPECT_NEAR(id.tx, 0, 1e-12);
    EXPECT_NEAR(id.ty, 0, 1e-12);
}

// The content transform is parent * translate * rotate * scale * translate(-reference).
TEST(Affine, ContentTransformComposes) {
    auto group = pf::Group::create();
    group->x = 100;
    group->rotation = 90;
    auto r = pf::Rect::create(20, 10);
    r->x = 10;
    r->xScale = 2;
    r->xReference = 5;
    group->insert(r);
    double cx = 0, cy = 0;
    r->contentTransform().apply(5, 0, cx, cy);  // the reference point sits at (10, 0) in the group
    EXPECT_NEAR(cx, 100, 1e-9);
    EXPECT_NEAR(cy, 10, 1e-9);
    r->contentTransform().apply(6, 0, cx, cy);  // one unit right, scaled twice, turned down
    EXPECT_NEAR(cx, 100, 1e-9);
    EXPECT_NEAR(cy, 12, 1e-9);
}

// Inserting: on top, at an index (clamped), moving from another group; removed objects and loops refused.
TEST(Group, InsertOrderAndRefusals) {
    auto g = pf::Group::create();
    auto a = pf::Rect::create(1, 1);
    auto b = pf::Rect::create(1, 1);
    auto c = pf::Rect::create(1, 1);
    g->insert(a);
    g->insert(b);
    g->insert(0, c);
    ASSERT_EQ(g->numChildren(), 3);
    EXPECT_EQ(g->child(0), c);
    EXPECT_EQ(g->child(1), a);
    EXPECT_EQ(g->child(2), b);
    EXPECT_EQ(g->child(3), nullptr);
    EXPECT_EQ(g->child(-1), nullptr);
    g->insert(99, c);
    EXPECT_EQ(g->child(2), c);
    EXPECT_EQ(g->numChildren(), 3);

    auto other = pf::Group::create();
    other->insert(a);
    EXPECT_EQ(a->parent(), other.get());
    EXPECT_EQ(g->numChildren(), 2);

    auto inner = pf::Group::create();
    g->insert(inner);
    inner->insert(g);  // g holds inner: a loop
    EXPECT_EQ(g->parent(), nullptr);
    inner->insert(inner);
    EXPECT_EQ(inner->numChildren(), 0);

    b->removeSelf();
    other->insert(b);
    EXPECT_EQ(other->numChildren(), 1);
    EXPECT_EQ(b->parent(), nullptr);
}

// A detached child is not removed and can go elsewhere.
TEST(Group, DetachKeepsChildUsable) {
    auto g = pf::Group::create();
    auto a = pf::Rect::create(1, 1);
    g->insert(a);
    g->detach(a.get());
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_FALSE(a->isRemoved());
    auto h = pf::Group::create();
    h->insert(a);
    EXPECT_EQ(a->parent(), h.get());
}

// Children keep their drawing order through every mix of inserts at an index, moves, detaches and removals.
TEST(Group, ChildrenKeepTheirOrderThroughEveryChange) {
    auto g = pf::Group::create();
    auto other = pf::Group::create();
    std::vector<pf::DisplayPtr> pool;
    for (int i = 0; i < 12; ++i) pool.push_back(pf::Rect::create(1, 1));
    std::vector<pf::DisplayPtr> expected;
    std::mt19937 random(5);
    for (int step = 0; step < 400; ++step) {
        const pf::DisplayPtr& object = pool[random() % pool.size()];
        const auto at = std::find(expected.begin(), expected.end(), object);
        switch (random() % 4) {
            case 0: {  // insert at an index (moving it when it is already a child)
                if (object->isRemoved()) break;
                if (at != expected.end()) expected.erase(at);
                const int index = static_cast<int>(random() % (expected.size() + 2));
                g->insert(index, object);
                expected.insert(expected.begin() + std::min<std::size_t>(index, expected.size()), object);
                break;
            }
            case 1:  // move to another group
                other->insert(object);
                if (at != expected.end()) expected.erase(at);
                break;
            case 2:  // detach, or detach what is not a child
                g->detach(object.get());
                if (at != expected.end()) expected.erase(at);
                break;
            default:  // removed for good, now and then
                if (random() % 8 != 0) break;
                object->removeSelf();
                if (at != expected.end()) expected.erase(at);
                break;
        }
        // Reading the children closes the holes that detaching leaves; most steps read only the count, so
        // that holes pile up between full reads.
        ASSERT_EQ(g->numChildren(), static_cast<int>(expected.size())) << "step " << step;
        if (step % 9 == 8) {
            ASSERT_EQ(g->children(), expected) << "step " << step;
        } else if (step % 9 == 4 && !expected.empty()) {
            ASSERT_EQ(g->child(0), expected.front()) << "step " << step;
            ASSERT_EQ(g->child(static_cast<int>(expected.size()) - 1), expected.back()) << "step " << step;
        }
        for (const auto& child : expected) ASSERT_EQ(child->parent(), g.get());
    }
    // Taken out from the bottom up, by position.
    while (g->numChildren() > 0) {
        ASSERT_EQ(g->child(0), expected.front());
        g->child(0)->removeSelf();
        expected.erase(expected.begin());
        ASSERT_EQ(g->numChildren(), static_cast<int>(expected.size()));
    }
    EXPECT_TRUE(g->children().empty());
}

// A group's size is the extent of its children; the top-left reference lands on the box corner.
TEST(Group, ExtentAndTopLeftReference) {
    auto g = pf::Group::create();
    EXPECT_EQ(g->width(), 0);
    auto a = pf::Rect::create(20, 10);
    a->x = 10;
    a->y = 5;
    auto b = pf::Rect::create(10, 10);
    b->x = 50;
    b->y = 50;
    b->xScale = 2;
    g->insert(a);
    g->insert(b);
    EXPECT_DOUBLE_EQ(g->width(), 60);   // 0 .. 60
    EXPECT_DOUBLE_EQ(g->height(), 55);  // 0 .. 55
    g->setReferenceTopLeft();
    EXPECT_DOUBLE_EQ(g->xReference, 0);
    EXPECT_DOUBLE_EQ(g->yReference, 0);
    a->setReferenceTopLeft();
    EXPECT_DOUBLE_EQ(a->xReference, -10);
    EXPECT_DOUBLE_EQ(a->yReference, -5);
}

// Removing a group removes everything inside it, drops listeners and leaves valid handles.
TEST(Group, RemoveSelfMakesSubtreeInert) {
    auto stage = pf::Group::create();
    auto g = pf::Group::create();
    auto a = pf::Rect::create(1, 1);
    auto sprite = pf::Sprite::create(sheetOf(2), pf::Sequence{.count = 2});
    stage->insert(g);
    g->insert(a);
    g->insert(sprite);
    a->addTouchListener([](pf::TouchEvent&) { return true; });
    g->addTouchListener([](pf::TouchEvent&) { return true; });
    sprite->addSpriteListener([](const pf::SpriteEvent&) {});

    g->removeSelf();
    EXPECT_EQ(stage->numChildren(), 0);
    EXPECT_EQ(g->parent(), nullptr);
    for (const pf::DisplayObject* o : {static_cast<pf::DisplayObject*>(g.get()), static_cast<pf::DisplayObject*>(a.get()),
                                       static_cast<pf::DisplayObject*>(sprite.get())}) {
        EXPECT_TRUE(o->isRemoved());
        EXPECT_FALSE(o->hasTouchListener());
        EXPECT_FALSE(o->isShown());
    }
    EXPECT_EQ(sprite->addSpriteListener([](const pf::SpriteEvent&) {}), 0u);
    auto again = pf::Group::create();
    again->insert(a);
    EXPECT_EQ(again->numChildren(), 0);
    g->removeSelf();  // twice is harmless

    std::weak_ptr<pf::Group> weakGroup = g;
    g.reset();
    EXPECT_TRUE(weakGroup.expired());
    EXPECT_EQ(a->parent(), nullptr);  // the child outlived its group
    a->x = 3;
}

// An object removing itself from inside its own listener stays alive until the listener returns.
TEST(Group, RemoveSelfWithoutOtherHandles) {
    auto stage = pf::Group::create();
    stage->insert(pf::Rect::create(1, 1));
    stage->child(0)->removeSelf();
    EXPECT_EQ(stage->numChildren(), 0);
}

// The tree walk visits parents before children, bottom to top.
TEST(Group, ForEachInTreeOrder) {
    auto root = pf::Group::create();
    auto g = pf::Group::create();
    auto a = pf::Rect::create(1, 1);
    auto b = pf::Rect::create(1, 1);
    auto c = pf::Rect::create(1, 1);
    root->insert(g);
    g->insert(a);
    g->insert(b);
    root->insert(c);
    std::vector<pf::DisplayObject*> seen;
    pf::forEachInTree(root, [&](const pf::DisplayPtr& o) { seen.push_back(o.get()); });
    EXPECT_EQ(seen, (std::vector<pf::DisplayObject*>{root.get(), g.get(), a.get(), b.get(), c.get()}));
}

// Visible on screen means not removed, and visible with alpha above 0 all the way up.
TEST(Group, IsShownAlongParents) {
    auto g = pf::Group::create();
    auto a = pf::Rect::create(1, 1);
    g->insert(a);
    EXPECT_TRUE(a->isShown());
    g->alpha = 0;
    EXPECT_FALSE(a->isShown());
    g->alpha = 1;
    g->isVisible = false;
    EXPECT_FALSE(a->isShown());
}

// The estimated text box.
TEST(Text, EstimatedBox) {
    struct Case {
        const char* text;
        double size;
        double wrap;
        double width;
        double height;
    };
    const Case cases[] = {
        {"Hello", 20, 0, 60, 24},
        {"Hello world", 10, 0, 66, 12},
        {"aaa bbb ccc", 10, 45, 45, 24},       // 7.5 characters a line: "aaa bbb" / "ccc"
        {"aaa bbb ccc", 10, 100, 100, 12},
        {"two\nlines", 10, 0, 30, 24},
        {"\xC3\x9C" "ber", 10, 0, 24, 12},     // four characters, five bytes
        {"", 10, 0, 0, 12},
        {"unbreakableword", 10, 30, 30, 12},   // a long word keeps its own line
    };
    for (const Case& c : cases) {
        auto t = pf::Text::create(c.text, "visitor1", c.size, c.wrap, pf::estimatingTextMeasure());
        EXPECT_NEAR(t->width(), c.width, 1e-9) << c.text;
        EXPECT_NEAR(t->height(), c.height, 1e-9) << c.text;
    }
}

// Changing a text measures it again.
TEST(Text, SetTextRemeasures) {
    auto t = pf::Text::create("09.87", "visitor1", 10, 0, pf::estimatingTextMeasure());
    EXPECT_NEAR(t->width(), 30, 1e-9);
    t->setText("123.456");
    EXPECT_NEAR(t->width(), 42, 1e-9);
    EXPECT_EQ(t->text(), "123.456");
}

// A sprite's box is its current frame's source size; its sequence stays within the sheet.
TEST(Sprite, BoxFollowsFrameAndSequenceIsClamped) {
    auto sprite = pf::Sprite::create(sheetOf(5), pf::Sequence{.start = 2, .count = 3});
    EXPECT_EQ(sprite->frame(), 1);
    EXPECT_EQ(sprite->width(), 11);
    EXPECT_EQ(sprite->height(), 21);
    sprite->setFrame(3);
    EXPECT_EQ(sprite->width(), 13);
    sprite->setFrame(9);
    EXPECT_EQ(sprite->frame(), 3);

    auto clamped = pf::Sprite::create(sheetOf(4), pf::Sequence{.start = 3, .count = 10});
    EXPECT_EQ(clamped->sequence().count, 2);
    auto empty = pf::Sprite::create(sheetOf(0), pf::Sequence{});
    EXPECT_EQ(empty->currentFrame(), nullptr);
    EXPECT_EQ(empty->width(), 0);
}

// Groups made again and again in recycled memory are each new and empty, and a removed one takes its
// children with it, whatever memory it stood in.
TEST(Group, GroupsInRecycledMemoryAreEachNewAndRemoveTheirChildren) {
    auto memory = std::make_shared<pf::BlockRecycler>();
    std::vector<pf::DisplayPtr> children;
    for (int round = 0; round < 3; ++round) {
        pf::GroupPtr group = pf::Group::create(memory);
        EXPECT_EQ(group->numChildren(), 0);
        EXPECT_FALSE(group->isRemoved());
        for (int i = 0; i < 3; ++i) {
            auto child = pf::Rect::create(4, 4);
            group->insert(child);
            children.push_back(child);
        }
        group->detach(children[children.size() - 2].get());
        group->removeSelf();
        EXPECT_TRUE(group->isRemoved());
        EXPECT_TRUE(children.back()->isRemoved());
        EXPECT_TRUE(children[children.size() - 3]->isRemoved());
        EXPECT_FALSE(children[children.size() - 2]->isRemoved()) << "a detached child is no longer the group's";
    }
}

// Groups made over group memory take the room for children that groups gone before left there, and leave
// their own there when they go, as long as room was kept for it.
TEST(Group, GroupsOverGroupMemoryPassTheirRoomForChildrenOn) {
    auto memory = std::make_shared<pf::GroupMemory>();
    pf::Group::warmUp(memory, 2, 5);
    ASSERT_EQ(memory->spareChildren.size(), 2u);
    for (const auto& room : memory->spareChildren) {
        EXPECT_TRUE(room.empty());
        EXPECT_GE(room.capacity(), 5u);
    }
    auto child = pf::Rect::create(4, 4);
    {
        pf::GroupPtr first = pf::Group::create(memory);
        pf::GroupPtr second = pf::Group::create(memory);
        pf::GroupPtr third = pf::Group::create(memory);  // no room left: its own
        EXPECT_TRUE(memory->spareChildren.empty());
        for (const auto& group : {first, second, third}) EXPECT_EQ(group->numChildren(), 0);
        EXPECT_GE(first->children().capacity(), 5u);
        first->insert(child);
        first->removeSelf();
        EXPECT_TRUE(child->isRemoved());
        third->insert(pf::Rect::create(4, 4));
    }
    EXPECT_EQ(memory->spareChildren.size(), 2u) << "only as much room goes back as was kept";
    for (const auto& room : memory->spareChildren) EXPECT_TRUE(room.empty()) << "no child stays in kept room";
    EXPECT_EQ(child->parent(), nullptr);
}

// A sequence shared by many sprites is used as it is when it keeps within the sheet; one that does not is
// kept within it as an own sequence would be, without changing the shared one.
TEST(Sprite, ASharedSequenceIsKeptWithinTheSheetLikeAnOwnOne) {
    const pf::Sequence cases[] = {
        {.start = 2, .count = 3}, {.start = 3, .count = 10}, {.start = 0, .count = 0}, {.start = 9, .count = 2},
        {.count = 4, .loopCount = -2},
    };
    auto memory = std::make_shared<pf::BlockRecycler>();
    for (const pf::Sequence& c : cases) {
        auto sheet = sheetOf(4);
        auto shared = std::make_shared<const pf::Sequence>(c);
        auto own = pf::Sprite::create(sheet, c);
        auto sprite = pf::Sprite::create(sheet, shared, memory);
        EXPECT_EQ(sprite->sequence().start, own->sequence().start) << c.start << " " << c.count;
        EXPECT_EQ(sprite->sequence().count, own->sequence().count) << c.start << " " << c.count;
        EXPECT_EQ(sprite->sequence().loopCount, own->sequence().loopCount) << c.loopCount;
        const bool within = own->sequence().start == c.start && own->sequence().count == c.count &&
                            own->sequence().loopCount == c.loopCount;
        EXPECT_EQ(&sprite->sequence() == shared.get(), within) << c.start << " " << c.count;
        EXPECT_EQ(shared->start, c.start);
        EXPECT_EQ(shared->count, c.count);
    }
    EXPECT_EQ(pf::Sprite::create(sheetOf(2), nullptr, memory)->sequence().count, 1);
}

// Event timing of sequences played between frames 4 and 5.
TEST(Sprite, EventTiming) {
    struct Case {
        const char* name;
        int count;
        std::optional<double> time;
        int loopCount;
        std::vector<Seen> expected;
    };
    const Case cases[] = {
        {"4 frames in 132 ms", 4, 132.0, 1,
         {{5, SpritePhase::Began, 1}, {6, SpritePhase::Next, 2}, {7, SpritePhase::Next, 3}, {8, SpritePhase::Next, 4},
          {9, SpritePhase::Ended, 4}}},
        {"5 frames in 330 ms", 5, 330.0, 1,
         {{5, SpritePhase::Began, 1}, {7, SpritePhase::Next, 2}, {9, SpritePhase::Next, 3}, {11, SpritePhase::Next, 4},
          {13, SpritePhase::Next, 5}, {15, SpritePhase::Ended, 5}}},
        {"3 frames without a time", 3, std::nullopt, 1,
         {{5, SpritePhase::Began, 1}, {6, SpritePhase::Next, 2}, {7, SpritePhase::Next, 3}, {8, SpritePhase::Ended, 3}}},
        {"two frames in one step", 4, 50.0, 1,
         {{5, SpritePhase::Began, 1}, {6, SpritePhase::Next, 2}, {6, SpritePhase::Next, 3}, {7, SpritePhase::Next, 4},
          {7, SpritePhase::Ended, 4}}},
        {"two passes", 2, 40.0, 2,
         {{5, SpritePhase::Began, 1}, {6, SpritePhase::Next, 2}, {7, SpritePhase::Next, 1}, {7, SpritePhase::Next, 2},
          {8, SpritePhase::Ended, 2}}},
        {"one still frame", 1, std::nullopt, 1, {{5, SpritePhase::Began, 1}, {6, SpritePhase::Ended, 1}}},
    };
    for (const Case& c : cases) {
        HeadlessBackend b;
        auto sprite = b.platform().newSprite(sheetOf(6), pf::Sequence{.count = c.count, .time = c.time, .loopCount = c.loopCount});
        b.platform().stage().insert(sprite);
        std::vector<Seen> seen;
        record(b, sprite, seen);
        b.frames(5);
        sprite->play();
        b.frames(30);
        EXPECT_EQ(seen, c.expected) << c.name;
        EXPECT_FALSE(sprite->isPlaying()) << c.name;
        EXPECT_EQ(sprite->frame(), c.count) << c.name;
    }
}

// An endless sequence never ends and reports every frame, in cycle order.
TEST(Sprite, EndlessLoopReportsEveryFrame) {
    HeadlessBackend b;
    auto sprite = b.platform().newSprite(sheetOf(3), pf::Sequence{.count = 3, .time = 60.0, .loopCount = 0});
    b.platform().stage().insert(sprite);
    std::vector<Seen> seen;
    record(b, sprite, seen);
    sprite->play();
    b.advance(6000);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().phase, SpritePhase::Began);
    int expectedFrame = 1;
    for (std::size_t i = 1; i < seen.size(); ++i) {
        expectedFrame = expectedFrame % 3 + 1;
        ASSERT_EQ(seen[i].phase, SpritePhase::Next) << i;
        ASSERT_EQ(seen[i].shown, expectedFrame) << i;
    }
    EXPECT_EQ(seen.size(), 1u + 300u);  // one "next" per 20 ms over 6000 ms
    EXPECT_TRUE(sprite->isPlaying());
}

// play() before the sprite phase begins in that frame; from a frame listener, in the next one.
TEST(Sprite, BeganFrameDependsOnWhenPlayIsCalled) {
    HeadlessBackend b;
    auto fromTimer = b.platform().newSprite(sheetOf(2), pf::Sequence{.count = 2});
    auto fromFrame = b.platform().newSprite(sheetOf(2), pf::Sequence{.count = 2});
    b.platform().stage().insert(fromTimer);
    b.platform().stage().insert(fromFrame);
    std::vector<Seen> timerSeen, frameSeen;
    record(b, fromTimer, timerSeen);
    record(b, fromFrame, frameSeen);
    b.platform().addTimer(100, [&](const pf::TimerEvent&) { fromTimer->play(); });
    b.platform().addEnterFrameListener([&](const pf::FrameEvent& e) {
        if (e.frame == 3) fromFrame->play();
    });
    b.frames(6);
    ASSERT_FALSE(timerSeen.empty());
    ASSERT_FALSE(frameSeen.empty());
    EXPECT_EQ(timerSeen.front(), (Seen{3, SpritePhase::Began, 1}));
    EXPECT_EQ(frameSeen.front(), (Seen{4, SpritePhase::Began, 1}));
}

// Pause stops where it is; play resumes from that frame with a new "began"; after the end play starts over.
TEST(Sprite, PauseResumeAndReplay) {
    HeadlessBackend b;
    auto sprite = b.platform().newSprite(sheetOf(4), pf::Sequence{.count = 4, .time = 400.0});
    b.platform().stage().insert(sprite);
    std::vector<Seen> seen;
    record(b, sprite, seen);
    sprite->play();
    b.frames(5);  // began in frame 0, frame 2 from 100 ms (frame 3)
    sprite->pause();
    b.frames(10);
    EXPECT_EQ(sprite->frame(), 2);
    EXPECT_EQ(seen.size(), 2u);
    sprite->play();
    b.frames(40);
    const std::vector<Seen> expected = {{0, SpritePhase::Began, 1},  {3, SpritePhase::Next, 2},
                                        {15, SpritePhase::Began, 2}, {18, SpritePhase::Next, 3},
                                        {21, SpritePhase::Next, 4},  {24, SpritePhase::Ended, 4}};
    EXPECT_EQ(seen, expected);

    seen.clear();
    sprite->play();
    b.frames(1);
    EXPECT_EQ(seen, (std::vector<Seen>{{55, SpritePhase::Began, 1}}));
    EXPECT_EQ(sprite->frame(), 1);
}

// setFrame shows a frame and stops; a later play goes on from it.
TEST(Sprite, SetFrameStopsAndPlayGoesOn) {
    HeadlessBackend b;
    auto sprite = b.platform().newSprite(sheetOf(4), pf::Sequence{.count = 4});
    b.platform().stage().insert(sprite);
    std::vector<Seen> seen;
    record(b, sprite, seen);
    sprite->play();
    b.frames(2);
    sprite->setFrame(3);
    EXPECT_FALSE(sprite->isPlaying());
    b.frames(3);
    EXPECT_EQ(sprite->frame(), 3);
    sprite->play();
    b.frames(3);
    const std::vector<Seen> expected = {{0, SpritePhase::Began, 1}, {1, SpritePhase::Next, 2},
                                        {5, SpritePhase::Began, 3}, {6, SpritePhase::Next, 4},
                                        {7, SpritePhase::Ended, 4}};
    EXPECT_EQ(seen, expected);
}

// Sprites outside the stage do not step; inserted later they begin on their first step.
TEST(Sprite, OnlySpritesOnStageStep) {
    HeadlessBackend b;
    auto sprite = b.platform().newSprite(sheetOf(2), pf::Sequence{.count = 2});
    auto holder = b.platform().newGroup();
    holder->insert(sprite);
    std::vector<Seen> seen;
    record(b, sprite, seen);
    sprite->play();
    b.frames(5);
    EXPECT_TRUE(seen.empty());
    b.platform().stage().insert(holder);
    b.frames(1);
    EXPECT_EQ(seen, (std::vector<Seen>{{5, SpritePhase::Began, 1}}));
}

// A sprite removed in its own listener stops at once: no further events, no further steps.
TEST(Sprite, RemovedSpriteIsInert) {
    HeadlessBackend b;
    auto sprite = b.platform().newSprite(sheetOf(4), pf::Sequence{.count = 4});
    b.platform().stage().insert(sprite);
    std::vector<Seen> seen;
    record(b, sprite, seen);
    sprite->addSpriteListener([&](const pf::SpriteEvent& e) {
        if (e.phase == SpritePhase::Next) sprite->removeSelf();
    });
    sprite->play();
    b.frames(10);
    EXPECT_EQ(seen, (std::vector<Seen>{{0, SpritePhase::Began, 1}, {1, SpritePhase::Next, 2}}));
    std::vector<pf::SpriteEvent> events;
    sprite->step(10000, events);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(sprite->frame(), 2);
}

// A sprite removed by another sprite's listener earlier in the same frame does not step.
TEST(Sprite, RemovedBySiblingInSameFrameSkipped) {
    HeadlessBackend b;
    auto first = b.platform().newSprite(sheetOf(2), pf::Sequence{.count = 2});
    auto second = b.platform().newSprite(sheetOf(2), pf::Sequence{.count = 2});
    b.platform().stage().insert(first);
    b.platform().stage().insert(second);
    std::vector<Seen> seen;
    record(b, second, seen);
    first->addSpriteListener([&](const pf::SpriteEvent&) { second->removeSelf(); });
    first->play();
    second->play();
    b.frames(3);
    EXPECT_TRUE(seen.empty());
}

}  // namespace
