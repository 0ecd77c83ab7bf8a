// SPDX-License-Identifier: MIT
// The six runtime class records and the class-level members that every
// class has by the same pattern: factory, own record, base record.
#include "quillform/arc.h"
#include "quillform/base_el.h"
#include "quillform/curve_cmp.h"
#include "quillform/curve_groop.h"
#include "quillform/line.h"
#include "quillform/npoint.h"

// The record's next link is left empty: it belongs to the framework's
// registration. A factory yields null, constructing nothing, when the
// framework's operator new does.
#define QUILLFORM_RUNTIME_CLASS(name, base_record)                                   \
    CRuntimeClass name::class##name = {                                              \
        #name, sizeof(name), 1, &name::CreateObject, &name::_GetBaseClass, nullptr}; \
    CObject* name::CreateObject() { return new name; }                               \
    CRuntimeClass* name::GetRuntimeClass() const { return &class##name; }            \
    CRuntimeClass* name::_GetBaseClass() { return base_record; }

QUILLFORM_RUNTIME_CLASS(CBaseEl, &CObject::classCObject)
QUILLFORM_RUNTIME_CLASS(CLine, &CBaseEl::classCBaseEl)
QUILLFORM_RUNTIME_CLASS(CArc, &CBaseEl::classCBaseEl)
QUILLFORM_RUNTIME_CLASS(CNPoint, &CBaseEl::classCBaseEl)
QUILLFORM_RUNTIME_CLASS(CCurveGroop, &CBaseEl::classCBaseEl)
QUILLFORM_RUNTIME_CLASS(CCurveCmp, &CBaseEl::classCBaseEl)
