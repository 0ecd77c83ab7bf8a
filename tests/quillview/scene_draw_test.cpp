// SPDX-License-Identifier: MIT
// The scene drawn a part of a layer at a time, against the layer's one
// composite draw: the same pixels, every group still its layer's, and an
// allocation refused on the way leaves the scene as it was.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "chain/chaining.h"
#include "gl_context.h"
#include "quillform/quillform.h"
#include "scene/module_api.h"
#include "scene/scene.h"

namespace {

using quillview::Drawing;
using quillview::Element;
using quillview::ElementKind;
using quillview::Scene;

constexpr int kWidth = 800, kHeight = 600;
constexpr double kPi = 3.14159265358979323846;

Element Line(double x0, double y0, double x1, double y1, std::uint32_t color)
{
    Element e;
    e.kind = ElementKind::Line;
    e.start = point{x0, y0, 0.0};
    e.end = point{x1, y1, 0.0};
    e.color = color;
    return e;
}

// A counter-clockwise half circle about (cx, cy) from the bearing a
// (radians), its end points given exactly so that the slot closes.
Element HalfCircle(double cx, double cy, double r, double a, point start, point end,
                   std::uint32_t color)
{
    Element e;
    e.kind = ElementKind::Arc;
    e.center = point{cx, cy, 0.0};
    e.radius = r;
    e.ccw = true;
    e.startAngle = a;
    e.sweep = kPi;
    e.start = start;
    e.end = end;
    e.color = color;
    return e;
}

// A closed slot of two lines and two half circles: one group.
void AddSlot(std::vector<Element>* out, double cx, double cy, std::uint32_t color)
{
    const double w = 20.0, r = 12.0;
    out->push_back(Line(cx - w, cy - r, cx + w, cy - r, color));
    out->push_back(HalfCircle(cx + w, cy, r, -kPi / 2.0, point{cx + w, cy - r, 0.0},
                              point{cx + w, cy + r, 0.0}, color));
    out->push_back(Line(cx + w, cy + r, cx - w, cy + r, color));
    out->push_back(HalfCircle(cx - w, cy, r, kPi / 2.0, point{cx - w, cy + r, 0.0},
                              point{cx - w, cy - r, 0.0}, color));
}

// Layer A: 60 slots on a grid, each of its own colour; layer B: 3 slots
// over them.
Drawing TwoLayers()
{
    Drawing d;
    d.layers.resize(2);
    d.layers[0].name = "A";
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 10; ++col) {
            const int g = row * 10 + col;
            const std::uint32_t color = 0x00302010u + static_cast<std::uint32_t>(g) * 0x00030201u;
            AddSlot(&d.layers[0].elements, 40.0 + 80.0 * col, 50.0 + 100.0 * row, color);
        }
    d.layers[1].name = "B";
    for (int k = 0; k < 3; ++k)
        AddSlot(&d.layers[1].elements, 120.0 + 250.0 * k, 90.0, 0x0000FF00u);
    return d;
}

std::vector<std::uint8_t> Pixels()
{
    std::vector<std::uint8_t> p(static_cast<std::size_t>(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return p;
}

// Each layer's groups, head to tail.
std::vector<std::vector<CCurveGroop*>> GroupsOf(const Scene& scene)
{
    std::vector<std::vector<CCurveGroop*>> out;
    for (const quillview::LayerObjects& l : scene.layers) {
        out.emplace_back();
        quillview::ForEachGroup(l, [&](CCurveGroop* g, std::size_t) { out.back().push_back(g); });
    }
    return out;
}

// Refuses the framework's allocations from the n-th on (n from 1); n = 0
// refuses none.
long g_refuseFrom = 0;
long g_allocations = 0;
bool CountingHook(std::size_t)
{
    ++g_allocations;
    return g_refuseFrom == 0 || g_allocations < g_refuseFrom;
}

class SceneDraw : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string error;
        loaded_ = quillview::LoadModule(QUILLVIEW_MODULE, &api_, &error);
        loadError_ = error;
    }
    static void TearDownTestSuite()
    {
        if (loaded_) quillview::UnloadModule(&api_);
        loaded_ = false;
    }

    void SetUp() override
    {
        ASSERT_TRUE(loaded_) << loadError_;
        std::string why;
        ASSERT_TRUE(qftest::MakeGlContextCurrent(&why)) << why;
        qftest::ResetGlState();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        scene_ = std::make_unique<Scene>(api_);
        Drawing d = TwoLayers();
        std::string error;
        ASSERT_TRUE(scene_->Build(d, quillview::ChainTolerance(800.0), &error)) << error;
        ASSERT_EQ(scene_->layers.size(), 2u);
        groups_ = GroupsOf(*scene_);
        ASSERT_EQ(groups_[0].size(), 60u);
        ASSERT_EQ(groups_[1].size(), 3u);
        ASSERT_EQ(scene_->layers[0].GroupCount(), 60);
        ASSERT_EQ(scene_->layers[1].GroupCount(), 3);
        // Selected groups draw in the selection colour, in a part as whole.
        for (std::size_t g : {0u, 6u, 7u, 59u})
            groups_[0][g]->m_bySelect = quillform::kSelectedMark;
    }

    void TearDown() override { scene_.reset(); }

    std::vector<std::uint8_t> Drawn(std::size_t groupsPerPart)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        scene_->Draw(groupsPerPart);
        return Pixels();
    }

    static quillview::ModuleApi api_;
    static bool loaded_;
    static std::string loadError_;
    // Every layer's composite holds the groups it held once built, in order.
    void ExpectGroupsInPlace(const char* where)
    {
        EXPECT_TRUE(GroupsOf(*scene_) == groups_) << where;
    }

    std::unique_ptr<Scene> scene_;
    std::vector<std::vector<CCurveGroop*>> groups_;
};

quillview::ModuleApi SceneDraw::api_;
bool SceneDraw::loaded_ = false;
std::string SceneDraw::loadError_;

TEST_F(SceneDraw, InPartsDrawsTheSamePixelsAsEachLayerWhole)
{
    const std::vector<std::uint8_t> whole = Drawn(0);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    std::size_t lit = 0;
    for (std::size_t i = 0; i < whole.size(); i += 4)
        lit += whole[i] + whole[i + 1] + whole[i + 2] > 0;
    // Sixty-three slots' outlines: far more than a stray pixel or two.
    ASSERT_GT(lit, 5000u);
    ExpectGroupsInPlace("whole");

    // One group a part, a part that leaves a remainder, one less than the
    // layer, the layer exactly, the default.
    for (std::size_t parts : {std::size_t{1}, std::size_t{7}, std::size_t{59}, std::size_t{60},
                              Scene::kGroupsPerPart}) {
        EXPECT_TRUE(Drawn(parts) == whole) << parts << " groups a part";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << parts;
        ExpectGroupsInPlace("after drawing in parts");
    }
}

TEST_F(SceneDraw, ARefusedAllocationThrowsAndLeavesEveryGroupInItsLayer)
{
    const std::vector<std::uint8_t> whole = Drawn(0);
    // Seven groups a part: the borrowing composite, then list blocks for
    // each of the nine parts of layer A; layer B is drawn whole.
    int threw = 0, drawn = 0;
    for (long n = 1; n <= 14; ++n) {
        g_allocations = 0;
        g_refuseFrom = n;
        const AFX_ALLOC_HOOK previous = AfxSetAllocHook(CountingHook);
        bool caught = false;
        std::vector<std::uint8_t> pixels;
        try {
            pixels = Drawn(7);
        } catch (const std::bad_alloc&) {
            caught = true;
        }
        AfxSetAllocHook(previous);
        g_refuseFrom = 0;
        ExpectGroupsInPlace("after a refused allocation");
        if (caught) {
            ++threw;
            EXPECT_GE(g_allocations, n) << n;
        } else {
            ++drawn;
            EXPECT_LT(g_allocations, n) << n << ": refused, yet drawn";
            EXPECT_TRUE(pixels == whole) << n;
        }
    }
    // The borrowing composite and at least one list block were refused;
    // the last runs got past every allocation the draw makes.
    EXPECT_GE(threw, 2);
    EXPECT_GE(drawn, 1);
    // The scene draws as before once allocations succeed again.
    EXPECT_TRUE(Drawn(7) == whole);
}

// Copies of one square at one place chain into one group of every copy:
// drawn in parts of members, that group goes to the renderer a part at a
// time (it once went whole: hundreds of bytes an element of the renderer's
// queue at 10^6), with the pixels of the whole draw.
Drawing CopiesAtOnePlace(std::size_t copies)
{
    Drawing d;
    d.layers.resize(2);
    d.layers[0].name = "copies";
    for (std::size_t k = 0; k < copies; ++k) {
        const std::uint32_t color = 0x000080FFu;
        d.layers[0].elements.push_back(Line(100.0, 100.0, 700.0, 100.0, color));
        d.layers[0].elements.push_back(Line(700.0, 100.0, 700.0, 500.0, color));
        d.layers[0].elements.push_back(Line(700.0, 500.0, 100.0, 500.0, color));
        d.layers[0].elements.push_back(Line(100.0, 500.0, 100.0, 100.0, color));
    }
    // Three slots beside it, in parts with the long group's.
    d.layers[0].elements.push_back(Line(50.0, 50.0, 60.0, 560.0, 0x0000FF00u));
    d.layers[1].name = "slots";
    for (int k = 0; k < 3; ++k)
        AddSlot(&d.layers[1].elements, 200.0 + 200.0 * k, 300.0, 0x00FF0000u);
    return d;
}

// Each group's members, head to tail.
std::vector<std::vector<CBaseEl*>> MembersOf(const std::vector<std::vector<CCurveGroop*>>& groups)
{
    std::vector<std::vector<CBaseEl*>> out;
    for (const std::vector<CCurveGroop*>& layer : groups)
        for (const CCurveGroop* g : layer) {
            out.emplace_back();
            for (POSITION pos = g->m_list.GetHeadPosition(); pos != nullptr;)
                out.back().push_back(static_cast<CBaseEl*>(g->m_list.GetNext(pos)));
        }
    return out;
}

TEST_F(SceneDraw, AGroupLongerThanAPartIsDrawnAPartOfItsMembersAtATime)
{
    const std::size_t copies = Scene::kMembersPerPart / 4 + 1;
    scene_ = std::make_unique<Scene>(api_);
    Drawing d = CopiesAtOnePlace(copies);
    std::string error;
    ASSERT_TRUE(scene_->Build(d, quillview::ChainTolerance(800.0), &error)) << error;
    groups_ = GroupsOf(*scene_);
    ASSERT_EQ(groups_[0].size(), 2u);
    ASSERT_EQ(groups_[0][0]->m_list.GetCount(), static_cast<int>(4 * copies));
    ASSERT_EQ(groups_[1].size(), 3u);
    groups_[1][1]->m_bySelect = quillform::kSelectedMark;
    const std::vector<std::vector<CBaseEl*>> members = MembersOf(groups_);

    const std::vector<std::uint8_t> whole = Drawn(0);
    EXPECT_EQ(scene_->largestPart, 4 * copies + 1);
    std::size_t lit = 0;
    for (std::size_t i = 0; i < whole.size(); i += 4)
        lit += whole[i] + whole[i + 1] + whole[i + 2] > 0;
    ASSERT_GT(lit, 2000u);

    // The default parts; parts that leave a remainder of the long group;
    // parts of the short group's size; the whole layer's members in one
    // part but one.
    const std::pair<std::size_t, std::size_t> cases[] = {
        {Scene::kGroupsPerPart, Scene::kMembersPerPart},
        {Scene::kGroupsPerPart, 1000},
        {Scene::kGroupsPerPart, 5000},
        {2, 4},
        {1, 4 * copies},
    };
    for (auto [groups, perPart] : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        scene_->Draw(groups, perPart);
        EXPECT_TRUE(Pixels() == whole) << groups << " groups, " << perPart << " members a part";
        EXPECT_LE(scene_->largestPart, perPart) << perPart;
        EXPECT_GT(scene_->largestPart, 0u) << perPart;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << perPart;
        ExpectGroupsInPlace("after drawing a long group in parts");
        EXPECT_TRUE(MembersOf(groups_) == members) << perPart;
    }

    // A refused allocation on the way (the borrowing composite, its group,
    // their list blocks) leaves every member in its group.
    int threw = 0;
    for (long n = 1; n <= 6; ++n) {
        g_allocations = 0;
        g_refuseFrom = n;
        const AFX_ALLOC_HOOK previous = AfxSetAllocHook(CountingHook);
        bool caught = false;
        try {
            scene_->Draw(Scene::kGroupsPerPart, 5000);
        } catch (const std::bad_alloc&) {
            caught = true;
        }
        AfxSetAllocHook(previous);
        g_refuseFrom = 0;
        threw += caught;
        ExpectGroupsInPlace("after a refused allocation");
        EXPECT_TRUE(MembersOf(groups_) == members) << n;
    }
    EXPECT_GE(threw, 2);
    glClear(GL_COLOR_BUFFER_BIT);
    scene_->Draw(Scene::kGroupsPerPart, 5000);
    EXPECT_TRUE(Pixels() == whole);
}

}  // namespace
