// SPDX-License-Identifier: GPL-2.0-or-later
#include "scene/scene.h"

#include <GL/gl.h>

#include <algorithm>
#include <new>

#include "chain/chaining.h"
#include "cli/step.h"
#include "entities/line_weights.h"

namespace quillview {

namespace {

// A new object of the record's class. The framework's operator new answers
// a refused allocation with null rather than throwing; here it becomes
// std::bad_alloc like any other. Null when the record makes an object of
// another class.
template <typename T>
T* Create(CRuntimeClass* record)
{
    CObject* object = record->CreateObject();
    if (object == nullptr) throw std::bad_alloc();
    if (!object->IsKindOf(record)) {
        delete object;
        return nullptr;
    }
    return static_cast<T*>(object);
}

}  // namespace

Scene::~Scene()
{
    for (LayerObjects& l : layers) delete l.composite;
}

// Every object is owned (by the scene, its composite or its group) as soon
// as it exists, so that an exception at any point leaks nothing.
bool Scene::Build(Drawing& drawing, double chainTolerance, std::string* error)
{
    const auto wrongClass = [&](const char* name) {
        *error = std::string("the module's record for ") + name + " makes objects of another class";
        return false;
    };
    for (Layer& layer : drawing.layers) {
        EnterStep("chaining the drawing");
        // The weights as drawn: chained by and drawn at (one pixel for all
        // when the drawing does not show weights).
        for (Element& e : layer.elements) e.weight = ShownWeight(e.weight, drawing.lineWeights);
        const std::vector<std::vector<std::size_t>> chains =
            ChainElements(layer.elements, chainTolerance);
        EnterStep("building the scene");
        layers.emplace_back();
        LayerObjects& out = layers.back();
        out.name = layer.name;
        out.composite = Create<CCurveCmp>(api_.compositeClass);
        if (out.composite == nullptr) return wrongClass("CCurveCmp");

        for (const std::vector<std::size_t>& chain : chains) {
            CCurveGroop* group = Create<CCurveGroop>(api_.groupClass);
            if (group == nullptr) return wrongClass("CCurveGroop");
            group->m_color = layer.elements[chain.front()].color;
            api_.compositeAddTail(out.composite, group);
            if (out.composite->m_list.IsEmpty() || out.composite->m_list.GetTail() != group) {
                delete group;
                throw std::bad_alloc();
            }

            for (std::size_t index : chain) {
                const Element& e = layer.elements[index];
                CBaseEl* member = nullptr;
                if (e.kind == ElementKind::Line) {
                    CLine* line = Create<CLine>(api_.lineClass);
                    if (line == nullptr) return wrongClass("CLine");
                    line->m_nType = quillform::kLineType;
                    line->m_ptStart = Local(e.start);
                    line->m_ptEnd = Local(e.end);
                    line->m_bGroupColor = 1;
                    line->m_color = e.color;
                    line->m_fWidth = WeightPixels(e.weight, drawing.lineWeights);
                    member = line;
                } else {
                    CArc* arc = Create<CArc>(api_.arcClass);
                    if (arc == nullptr) return wrongClass("CArc");
                    arc->m_nType = quillform::kArcType;
                    arc->m_ptStart = Local(e.start);
                    arc->m_ptEnd = Local(e.end);
                    arc->m_ptCenter = Local(e.center);
                    arc->m_dRadius = e.radius;
                    arc->m_cArcDir = e.ccw ? 3 : 2;
                    arc->m_color = e.color;
                    arc->m_fWidth = WeightPixels(e.weight, drawing.lineWeights);
                    api_.arcGetAngle(arc);
                    member = arc;
                }
                if (api_.groupAddTail(group, member) == nullptr) {
                    delete member;
                    throw std::bad_alloc();
                }
                if (e.kind == ElementKind::Line)
                    ++out.lines;
                else
                    ++out.arcs;
            }
        }
        std::vector<Element>().swap(layer.elements);
        for (const Fill& fill : layer.fills) fills.Add(fill, origin);
        out.fills = static_cast<int>(layer.fills.size());
        std::vector<Fill>().swap(layer.fills);
        for (const DrawnPoint& d : layer.dots) dots.Add(Local(d.at), d.color);
        std::vector<DrawnPoint>().swap(layer.dots);
    }
    fills.Finish();
    return true;
}

void Scene::Draw(std::size_t groupsPerPart, std::size_t membersPerPart)
{
    largestPart = 0;
    // Finishing each layer (or part of one) lets the renderer work through
    // what it has queued, instead of holding the whole frame's geometry.
    fills.Draw();
    for (const LayerObjects& l : layers) {
        const std::size_t members = static_cast<std::size_t>(l.lines) + l.arcs;
        if (groupsPerPart == 0 || (static_cast<std::size_t>(l.GroupCount()) <= groupsPerPart &&
                                   (membersPerPart == 0 || members <= membersPerPart))) {
            api_.compositeDraw(l.composite);
            glFinish();
            largestPart = std::max(largestPart, members);
        } else {
            DrawInParts(l, groupsPerPart, membersPerPart);
        }
    }
    dots.Draw();
}

void Scene::DrawInParts(const LayerObjects& layer, std::size_t groupsPerPart,
                        std::size_t membersPerPart)
{
    // The borrowing composite's list is emptied before it is deleted (and
    // whenever this returns or throws), so it never deletes a group; so is
    // the list of the group that borrows a long group's members, so that
    // it never deletes a member.
    struct Borrower {
        CCurveCmp* composite = nullptr;
        CCurveGroop* group = nullptr;
        ~Borrower()
        {
            if (group != nullptr) {
                group->m_list.RemoveAll();
                delete group;
            }
            if (composite == nullptr) return;
            composite->m_list.RemoveAll();
            delete composite;
        }
    } part;
    part.composite = Create<CCurveCmp>(api_.compositeClass);
    if (part.composite == nullptr) {
        // Not a composite after all (Build would have refused the layer's
        // own): the layer is drawn whole.
        api_.compositeDraw(layer.composite);
        glFinish();
        largestPart = std::max(largestPart, static_cast<std::size_t>(layer.lines) + layer.arcs);
        return;
    }
    std::size_t members = 0;  // in the part so far
    const auto drawPart = [&] {
        api_.compositeDraw(part.composite);
        glFinish();
        part.composite->m_list.RemoveAll();
        largestPart = std::max(largestPart, members);
        members = 0;
    };
    const auto borrow = [&](CCurveGroop* group) {
        api_.compositeAddTail(part.composite, group);
        if (part.composite->m_list.IsEmpty() || part.composite->m_list.GetTail() != group)
            throw std::bad_alloc();
    };
    ForEachGroup(layer, [&](CCurveGroop* group, std::size_t) {
        const std::size_t count = static_cast<std::size_t>(group->m_list.GetCount());
        if (membersPerPart != 0 && count > membersPerPart) {
            // A group longer than a part (copies chained into one) is drawn
            // through a group that borrows a part's worth of its members at
            // a time: each member draws on its own, so the calls are the
            // same, with glFinish between the parts.
            if (!part.composite->m_list.IsEmpty()) drawPart();
            if (part.group == nullptr) {
                part.group = Create<CCurveGroop>(api_.groupClass);
                if (part.group == nullptr) {
                    // Not a group after all: this group is drawn whole.
                    borrow(group);
                    members = count;
                    drawPart();
                    return;
                }
            }
            CCurveGroop* slice = part.group;
            slice->m_color = group->m_color;
            slice->m_bySelect = group->m_bySelect;
            for (POSITION pos = group->m_list.GetHeadPosition(); pos != nullptr;) {
                if (members == 0) borrow(slice);
                CBaseEl* member = static_cast<CBaseEl*>(group->m_list.GetNext(pos));
                if (api_.groupAddTail(slice, member) == nullptr) throw std::bad_alloc();
                if (++members == membersPerPart) {
                    drawPart();
                    slice->m_list.RemoveAll();
                }
            }
            if (members != 0) {
                drawPart();
                slice->m_list.RemoveAll();
            }
            return;
        }
        if (membersPerPart != 0 && members + count > membersPerPart &&
            !part.composite->m_list.IsEmpty())
            drawPart();
        borrow(group);
        members += count;
        if (static_cast<std::size_t>(part.composite->m_list.GetCount()) == groupsPerPart)
            drawPart();
    });
    if (!part.composite->m_list.IsEmpty()) drawPart();
}

void Scene::ClearSelection()
{
    for (LayerObjects& l : layers) api_.compositeFreeSel(l.composite);
}

}  // namespace quillview
