// Node geometry against points worked out by hand: anchor, position, scale, rotation
// (clockwise), skew, nesting, and the conversions between world and node space.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>

#include "EngineTestSupport.h"
#include "engine/scene/Layer.h"

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;
using enginetest::EngineTest;

struct LocalCase {
    const char* what;
    Size content;
    Vec2 anchor;
    bool ignoreAnchor;
    Vec2 position;
    Vec2 scale;
    float rotation;
    Vec2 skew;
    Vec2 local;
    Vec2 expectedInParent;
};

// What a case shows, for test names and messages instead of its bytes.
void PrintTo(const LocalCase& c, std::ostream* os) {
    *os << c.what;
}

// Each row: a node's settings, a point in its space and where that point lands in its parent.
const LocalCase kLocalCases[] = {
    {"plain offset", {0, 0}, {0, 0}, false, {10, 20}, {1, 1}, 0, {0, 0}, {5, 5}, {15, 25}},
    {"centred anchor, corner",
     {100, 50},
     {.5f, .5f},
     false,
     {200, 100},
     {1, 1},
     0,
     {0, 0},
     {0, 0},
     {150, 75}},
    {"centred anchor, far corner",
     {100, 50},
     {.5f, .5f},
     false,
     {200, 100},
     {1, 1},
     0,
     {0, 0},
     {100, 50},
     {250, 125}},
    {"anchor ignored for position",
     {100, 50},
     {.5f, .5f},
     true,
     {200, 100},
     {1, 1},
     0,
     {0, 0},
     {0, 0},
     {200, 100}},
    {"90 degrees turns +x to -y",
     {100, 50},
     {.5f, .5f},
     false,
     {200, 100},
     {1, 1},
     90,
     {0, 0},
     {100, 25},
     {200, 50}},
    {"90 degrees turns +y to +x",
     {100, 50},
     {.5f, .5f},
     false,
     {200, 100},
     {1, 1},
     90,
     {0, 0},
     {50, 50},
     {225, 100}},
    {"-90 degrees turns +x to +y",
     {0, 0},
     {0, 0},
     false,
     {0, 0},
     {1, 1},
     -90,
     {0, 0},
     {10, 0},
     {0, 10}},
    {"scale about the origin", {0, 0}, {0, 0}, false, {0, 0}, {2, 3}, 0, {0, 0}, {1, 1}, {2, 3}},
    {"scale about the anchor",
     {10, 10},
     {.5f, .5f},
     false,
     {0, 0},
     {2, 3},
     0,
     {0, 0},
     {10, 10},
     {10, 15}},
    {"half turn and scale",
     {0, 0},
     {0, 0},
     false,
     {50, 50},
     {2, 2},
     180,
     {0, 0},
     {10, 0},
     {30, 50}},
    {"skew x leans y into x", {0, 0}, {0, 0}, false, {0, 0}, {1, 1}, 0, {45, 0}, {0, 10}, {10, 10}},
    {"skew x leaves x", {0, 0}, {0, 0}, false, {0, 0}, {1, 1}, 0, {45, 0}, {10, 0}, {10, 0}},
    {"skew y leans x into y", {0, 0}, {0, 0}, false, {0, 0}, {1, 1}, 0, {0, 45}, {10, 0}, {10, 10}},
    // The skew angle holds in parent space: scaling y by 2 first, then a 45-degree lean.
    {"skew after scale keeps its angle",
     {0, 0},
     {0, 0},
     false,
     {0, 0},
     {1, 2},
     0,
     {45, 0},
     {0, 10},
     {20, 20}},
};

class NodeTransform : public EngineTest {};

class NodeLocalTransform : public EngineTest, public ::testing::WithParamInterface<LocalCase> {};

TEST_P(NodeLocalTransform, MapsThePointIntoItsParent) {
    const LocalCase& c = GetParam();
    Node* parent = Node::create();
    Node* node = Node::create();
    node->setContentSize(c.content);
    node->setAnchorPoint(c.anchor);
    node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    node->setPosition(c.position);
    node->setScale(c.scale.x, c.scale.y);
    node->setRotation(c.rotation);
    node->setSkewX(c.skew.x);
    node->setSkewY(c.skew.y);
    parent->addChild(node);

    Vec2 got = node->getNodeToParentTransform().transformPoint(c.local);
    EXPECT_NEAR(got.x, c.expectedInParent.x, 1e-3) << c.what;
    EXPECT_NEAR(got.y, c.expectedInParent.y, 1e-3) << c.what;
    // The parent sits at the world origin, so world space is parent space here.
    Vec2 world = node->convertToWorldSpace(c.local);
    EXPECT_NEAR(world.x, c.expectedInParent.x, 1e-3) << c.what;
    Vec2 back = node->convertToNodeSpace(c.expectedInParent);
    EXPECT_NEAR(back.x, c.local.x, 1e-3) << c.what;
    EXPECT_NEAR(back.y, c.local.y, 1e-3) << c.what;
}

// Cases are named by what they show ("half turn and scale" -> half_turn_and_scale), so the
// names stay the same from build to build and can be given to ctest -R.
std::string caseName(const ::testing::TestParamInfo<LocalCase>& info) {
    std::string name = info.param.what;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, NodeLocalTransform, ::testing::ValuesIn(kLocalCases), caseName);

// Parent at (100, 100), scale 2, a quarter turn; child at (10, 0), itself turned a quarter.
TEST_F(NodeTransform, NestedTransformsComposeFromTheLeafUp) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    parent->setRotation(90);
    Node* child = Node::create();
    child->setPosition(10, 0);
    parent->addChild(child);

    Vec2 origin = child->convertToWorldSpace(Vec2(0, 0));
    EXPECT_NEAR(origin.x, 100, 1e-3);
    EXPECT_NEAR(origin.y, 80, 1e-3);

    child->setRotation(90);
    Vec2 p = child->convertToWorldSpace(Vec2(5, 0));
    EXPECT_NEAR(p.x, 90, 1e-3);
    EXPECT_NEAR(p.y, 80, 1e-3);
    Vec2 back = child->convertToNodeSpace(Vec2(90, 80));
    EXPECT_NEAR(back.x, 5, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
}

TEST_F(NodeTransform, AnchorRelativeConversions) {
    Node* node = Node::create();
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(Vec2(.5f, .5f));
    node->setPosition(200, 100);
    EXPECT_EQ(node->convertToWorldSpaceAR(Vec2(0, 0)), Vec2(200, 100));
    Vec2 local = node->convertToNodeSpaceAR(Vec2(210, 100));
    EXPECT_NEAR(local.x, 10, 1e-4);
    EXPECT_NEAR(local.y, 0, 1e-4);
}

// A cached transform that missed a change would keep answering with the old position.
TEST_F(NodeTransform, CachedTransformFollowsEveryChange) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->setPosition(10, 0);
    EXPECT_EQ(child->convertToWorldSpace(Vec2()), Vec2(10, 0));
    parent->setPosition(0, 5);
    EXPECT_EQ(child->convertToWorldSpace(Vec2()), Vec2(10, 5));
    child->setContentSize(Size(20, 20));
    child->setAnchorPoint(Vec2(1, 1));
    EXPECT_EQ(child->convertToWorldSpace(Vec2()), Vec2(-10, -15));
    child->setScale(0.5f);
    EXPECT_EQ(child->convertToWorldSpace(Vec2()), Vec2(0, -5));
}

TEST_F(NodeTransform, HalfTurnsAboutXAndYMirrorTheOtherAxis) {
    Node* node = Node::create();
    node->setRotation3D(engine::Vec3(0, 180, 0));
    Vec2 p = node->convertToWorldSpace(Vec2(10, 10));
    EXPECT_NEAR(p.x, -10, 1e-3);
    EXPECT_NEAR(p.y, 10, 1e-3);
    node->setRotation3D(engine::Vec3(180, 0, 0));
    p = node->convertToWorldSpace(Vec2(10, 10));
    EXPECT_NEAR(p.x, 10, 1e-3);
    EXPECT_NEAR(p.y, -10, 1e-3);
}

TEST_F(NodeTransform, BoundingBoxOfATurnedNode) {
    Node* node = Node::create();
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(Vec2(.5f, .5f));
    node->setPosition(200, 100);
    node->setRotation(90);
    engine::Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 175, 1e-3);
    EXPECT_NEAR(box.origin.y, 50, 1e-3);
    EXPECT_NEAR(box.size.width, 50, 1e-3);
    EXPECT_NEAR(box.size.height, 100, 1e-3);
}

// Layers and scenes sit with their bottom-left corner at their position whatever the anchor.
TEST_F(NodeTransform, LayerIgnoresItsAnchorUntilToldOtherwise) {
    engine::Layer* layer = engine::Layer::create();
    layer->setContentSize(Size(100, 100));
    layer->setAnchorPoint(Vec2(.5f, .5f));
    layer->setPosition(10, 10);
    EXPECT_EQ(layer->convertToWorldSpace(Vec2()), Vec2(10, 10));
    layer->setIgnoreAnchorPointForPosition(false);
    EXPECT_EQ(layer->convertToWorldSpace(Vec2()), Vec2(-40, -40));
}

// The traversal's model-view transform equals node-to-world and follows a moved ancestor.
TEST_F(NodeTransform, VisitRecomputesModelViewBelowAMovedAncestor) {
    Node* root = Node::create();
    Node* middle = Node::create();
    Node* leaf = Node::create();
    root->addChild(middle);
    middle->addChild(leaf);
    middle->setPosition(5, 5);
    leaf->setPosition(1, 2);
    root->visit(nullptr, engine::Mat4::IDENTITY, 0);
    EXPECT_EQ(leaf->getModelViewTransform().transformPoint(Vec2()), Vec2(6, 7));
    root->setPosition(100, 0);
    root->visit(nullptr, engine::Mat4::IDENTITY, 0);
    EXPECT_EQ(leaf->getModelViewTransform().transformPoint(Vec2()), Vec2(106, 7));
    EXPECT_EQ(leaf->getModelViewTransform(), leaf->getNodeToWorldTransform());
}

}  // namespace
