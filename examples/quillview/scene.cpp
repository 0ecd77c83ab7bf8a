/*
 * Turns the read drawing into module objects and passes draw and selection calls on to them. Build
 * works from the top down, linking each new object to its parent before it makes the next, and
 * stops at the first refusal. What was built by then stays in layers for the destructor, which
 * deletes the composites. The module must stay loaded for as long as a scene exists.
 */
#include "scene.h"

#include "chaining.h"

namespace quillview {

namespace {

// The final cast is unchecked, so T must be the class that record describes. Null means either
// that no object came back or that it was of another class.
template <typename T>
T* Create(CRuntimeClass* record)
{
    CObject* object = record->CreateObject();
    if (object == nullptr) return nullptr;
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

bool Scene::Build(const Drawing& drawing, double chainTolerance, std::string* error)
{
    const auto outOfMemory = [&]() {
        *error = "the module refused an allocation while building the drawing";
        return false;
    };
    for (const Layer& layer : drawing.layers) {
        LayerObjects lo;
        lo.name = layer.name;
        lo.composite = Create<CCurveCmp>(api_.compositeClass);
        if (lo.composite == nullptr) return outOfMemory();
        // Stored before its groups are made, so that a later failure still leaves the composite to
        // the destructor. out stays valid because layers does not grow again within this pass.
        layers.push_back(lo);
        LayerObjects& out = layers.back();

        for (const std::vector<std::size_t>& chain : ChainElements(layer.elements, chainTolerance)) {
            CCurveGroop* group = Create<CCurveGroop>(api_.groupClass);
            if (group == nullptr) return outOfMemory();
            group->m_color = layer.elements[chain.front()].color;
            api_.compositeAddTail(out.composite, group);
            // The list's tail shows whether the add worked. Until the group is found there it
            // still belongs to Build, which must delete it.
            if (out.composite->m_list.IsEmpty() || out.composite->m_list.GetTail() != group) {
                delete group;
                return outOfMemory();
            }
            out.groups.push_back(group);
            out.groupElements.emplace_back();

            for (std::size_t index : chain) {
                const Element& e = layer.elements[index];
                CBaseEl* member = nullptr;
                if (e.kind == ElementKind::Line) {
                    CLine* line = Create<CLine>(api_.lineClass);
                    if (line == nullptr) return outOfMemory();
                    line->m_nType = quillform::kLineType;
                    line->m_ptStart = e.start;
                    line->m_ptEnd = e.end;
                    line->m_bGroupColor = 1;
                    line->m_color = e.color;
                    member = line;
                } else {
                    CArc* arc = Create<CArc>(api_.arcClass);
                    if (arc == nullptr) return outOfMemory();
                    arc->m_nType = quillform::kArcType;
                    arc->m_ptStart = e.start;
                    arc->m_ptEnd = e.end;
                    arc->m_ptCenter = e.center;
                    arc->m_dRadius = e.radius;
                    arc->m_cArcDir = e.ccw ? 3 : 2;
                    arc->m_color = e.color;
                    // Called once the ends, centre, radius and direction are stored, since the arc
                    // is all it is given to work from.
                    api_.arcGetAngle(arc);
                    member = arc;
                }
                if (api_.groupAddTail(group, member) == nullptr) {
                    delete member;
                    return outOfMemory();
                }
                if (e.kind == ElementKind::Line) ++out.lines;
                else out.arcs.push_back(static_cast<CArc*>(member));
                // Points into the drawing's own element vector, so that vector must not be resized
                // while the scene is in use.
                out.groupElements.back().push_back(&e);
            }
        }
    }
    return true;
}

void Scene::Draw()
{
    for (LayerObjects& l : layers) api_.compositeDraw(l.composite);
}

void Scene::ClearSelection()
{
    for (LayerObjects& l : layers) api_.compositeFreeSel(l.composite);
}

}  // namespace quillview
