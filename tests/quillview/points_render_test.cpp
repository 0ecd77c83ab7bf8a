// SPDX-License-Identifier: MIT
// quillview render on drawings of points, point symbols and an XLINE: the
// dots are in the picture where the points stand (a drawing of nothing but
// points is not blank), a symbol's lines are where its mode puts them, and
// an XLINE stays within the view fitted to the rest.
#include <gtest/gtest.h>

#include <string>

#include "quillview_json.h"
#include "quillview_test_support.h"

namespace {

using qvtest::Json;
using qvtest::JsonParser;

struct Rendered {
    Json json;
    qvtest::Image image;
};

// Writes the file (header pairs, entities), renders it at w x h.
Rendered Render(const std::string& name, const std::string& header, const std::string& entities,
                int w, int h)
{
    const std::string dir = qvtest::TempDir(std::string("PointsRender_") + name);
    const std::string dxf = dir + "/" + name + ".dxf", png = dir + "/" + name + ".png";
    qvtest::WriteFile(dxf, "0\nSECTION\n2\nHEADER\n" + header +
                               "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
                               "0\nENDSEC\n0\nEOF\n");
    Rendered r;
    const qvtest::Run run = qvtest::Quillview({"render", dxf, "-o", png, "--json", "--size",
                                               std::to_string(w) + "x" + std::to_string(h)});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(JsonParser(run.out).Parse(&r.json)) << run.out;
    EXPECT_TRUE(qvtest::ReadPng(png, &r.image));
    return r;
}

std::string Point(double x, double y, int aci)
{
    return "0\nPOINT\n8\nP\n62\n" + std::to_string(aci) + "\n10\n" + qvtest::Num(x) + "\n20\n" +
           qvtest::Num(y) + "\n30\n0\n";
}

int Lit(const qvtest::Image& image)
{
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) n += image.At(x, y) != 0 ? 1 : 0;
    return n;
}

TEST(PointsRender, ADrawingOfOnlyPointsShowsADotWhereEachStands)
{
    // Red, green and blue points at three corners of a 40 x 30 box.
    const struct {
        double x, y;
        int aci;
        std::uint32_t rgb;
    } dots[] = {{0, 0, 1, 0xFF0000}, {40, 0, 3, 0x00FF00}, {20, 30, 5, 0x0000FF}};
    std::string entities;
    for (const auto& d : dots) entities += Point(d.x, d.y, d.aci);
    const Rendered r = Render("dots", "", entities, 400, 300);
    const qvtest::Fit fit = qvtest::FitFor(0, 0, 40, 30, 400, 300);
    for (const auto& d : dots) {
        SCOPED_TRACE(d.aci);
        EXPECT_TRUE(qvtest::ColorNear(r.image, fit.Px(d.x), fit.Py(d.y), d.rgb, 1));
        // Nothing a few pixels off.
        EXPECT_FALSE(qvtest::ColorNear(r.image, fit.Px(d.x) + 6, fit.Py(d.y), d.rgb, 2));
    }
    // Three dots of a few pixels each, nothing else.
    const int lit = Lit(r.image);
    EXPECT_GE(lit, 3 * 4);
    EXPECT_LE(lit, 3 * 16);
    EXPECT_EQ(r.json["points"].Count("drawn"), 3.0);
    EXPECT_EQ(r.json["points"].Count("dots"), 3.0);
    EXPECT_EQ(r.json.Count("unsupported"), 0.0);
}

TEST(PointsRender, PointSymbolsDrawTheirModesLines)
{
    // One point at the origin, a symbol of size 10 (the plus and the cross
    // reach 10 out, the circle and the square 5); the view is fitted to the
    // symbol, so a unit of the symbol is a known number of pixels.
    struct Case {
        int mode;
        int lines, arcs, dots;
        double reach;
        // World points on the symbol, and off it (inside its square).
        std::vector<std::pair<double, double>> on, off;
    } cases[] = {
        {2, 2, 0, 0, 10, {{-8, 0}, {8, 0}, {0, 8}, {0, -8}}, {{6, 6}, {-6, -6}}},
        {3, 2, 0, 0, 10, {{6, 6}, {-6, -6}, {6, -6}, {-6, 6}}, {{0, 8}, {8, 0}}},
        // The dot kept in its square.
        {64, 4, 0, 1, 5, {{5, 0}, {-5, 0}, {0, 5}, {0, -5}, {0, 0}}, {{2, 2}, {-2, 2}}},
        {33, 0, 1, 0, 5, {{5, 0}, {0, -5}, {3.5355, 3.5355}}, {{0, 0}, {2, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::string header =
            "9\n$PDMODE\n70\n" + std::to_string(c.mode) + "\n9\n$PDSIZE\n40\n10\n";
        const Rendered r =
            Render("mode" + std::to_string(c.mode), header, Point(0, 0, 7), 200, 200);
        const Json& layer = r.json["layers"].items.at(0);
        EXPECT_EQ(layer["lines"].number, c.lines);
        EXPECT_EQ(layer["arcs"].number, c.arcs);
        EXPECT_EQ(r.json["points"].Count("dots"), c.dots);
        EXPECT_EQ(r.json["points"].Count("size"), 10.0);
        const qvtest::Fit fit = qvtest::FitFor(-c.reach, -c.reach, c.reach, c.reach, 200, 200);
        for (const auto& p : c.on)
            EXPECT_TRUE(qvtest::ColorNear(r.image, fit.Px(p.first), fit.Py(p.second), 0xFFFFFF, 2))
                << p.first << ", " << p.second;
        for (const auto& p : c.off)
            EXPECT_FALSE(qvtest::ColorNear(r.image, fit.Px(p.first), fit.Py(p.second), 0xFFFFFF, 2))
                << p.first << ", " << p.second;
    }
}

TEST(PointsRender, AnXlineStaysWithinTheViewOfTheRest)
{
    // A 100 x 50 frame and a horizontal XLINE through it: cut 5 beyond the
    // frame on both sides, so the view (fitted to the cut line) shows the
    // frame at its size.
    const auto line = [](double x1, double y1, double x2, double y2) {
        return "0\nLINE\n8\nF\n10\n" + qvtest::Num(x1) + "\n20\n" + qvtest::Num(y1) +
               "\n30\n0\n11\n" + qvtest::Num(x2) + "\n21\n" + qvtest::Num(y2) + "\n31\n0\n";
    };
    const std::string entities =
        line(0, 0, 100, 0) + line(100, 0, 100, 50) + line(100, 50, 0, 50) + line(0, 50, 0, 0) +
        "0\nXLINE\n8\nX\n62\n1\n10\n50\n20\n25\n30\n0\n11\n1\n21\n0\n31\n0\n";
    const Rendered r = Render("xline", "", entities, 440, 220);
    const Json* x = nullptr;
    for (const Json& l : r.json["layers"].items)
        if (l["name"].string == "X") x = &l;
    ASSERT_NE(x, nullptr);
    EXPECT_EQ((*x)["lines"].number, 1.0);
    EXPECT_EQ((*x)["length"].number, 110.0);
    EXPECT_EQ((*x)["box"].items.at(0).number, -5.0);
    EXPECT_EQ((*x)["box"].items.at(2).number, 105.0);
    const qvtest::Fit fit = qvtest::FitFor(-5, 0, 105, 50, 440, 220);
    EXPECT_TRUE(qvtest::ColorNear(r.image, fit.Px(-4), fit.Py(25), 0xFF0000, 1));
    EXPECT_TRUE(qvtest::ColorNear(r.image, fit.Px(104), fit.Py(25), 0xFF0000, 1));
    EXPECT_TRUE(qvtest::ColorNear(r.image, fit.Px(0), fit.Py(10), 0xFFFFFF, 1));
    // Beyond the cut ends nothing is drawn.
    EXPECT_FALSE(qvtest::ColorNear(r.image, fit.Px(-7), fit.Py(25), 0xFF0000, 1));
    EXPECT_EQ(r.json.Count("unsupported"), 0.0);
}

}  // namespace
