// SPDX-License-Identifier: GPL-2.0-or-later
#include "scene/scene.h"

#include <GL/gl.h>

#include <new>

#include "chain/chaining.h"
#include "cli/step.h"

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
                    line->m_ptStart = e.start;
                    line->m_ptEnd = e.end;
                    line->m_bGroupColor = 1;
                    line->m_color = e.color;
                    member = line;
                } else {
                    CArc* arc = Create<CArc>(api_.arcClass);
                    if (arc == nullptr) return wrongClass("CArc");
                    arc->m_nType = quillform::kArcType;
                    arc->m_ptStart = e.start;
                    arc->m_ptEnd = e.end;
                    arc->m_ptCenter = e.center;
                    arc->m_dRadius = e.radius;
                    arc->m_cArcDir = e.ccw ? 3 : 2;
                    arc->m_color = e.color;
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
    }
    return true;
}

void Scene::Draw(std::size_t groupsPerPart)
{
    // Finishing each layer (or part of one) lets the renderer work through
    // what it has queued, instead of holding the whole frame's geometry.
    for (const LayerObjects& l : layers) {
        if (groupsPerPart == 0 || static_cast<std::size_t>(l.GroupCount()) <= groupsPerPart) {
            api_.compositeDraw(l.composite);
            glFinish();
        } else {
            DrawInParts(l, groupsPerPart);
        }
    }
}

void Scene::DrawInParts(const LayerObjects& layer, std::size_t groupsPerPart)
{
    // The borrowing composite's list is emptied before it is deleted (and
    // whenever this returns or throws), so it never deletes a group.
    struct Borrower {
        CCurveCmp* composite = nullptr;
        ~Borrower()
        {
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
        return;
    }
    const auto drawPart = [&] {
        api_.compositeDraw(part.composite);
        glFinish();
        part.composite->m_list.RemoveAll();
    };
    ForEachGroup(layer, [&](CCurveGroop* group, std::size_t) {
        api_.compositeAddTail(part.composite, group);
        if (part.composite->m_list.IsEmpty() || part.composite->m_list.GetTail() != group)
            throw std::bad_alloc();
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
