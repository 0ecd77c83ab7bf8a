// SPDX-License-Identifier: MIT
/// \file
/// \brief Everything a host needs: the framework, the elements, the
/// collections and the numbered functions.
///
/// \mainpage Quillform
///
/// Quillform is a geometry module that a host drawing program loads into its
/// own process as an extension module of its class framework
/// (framework.h). It gives the host
///
/// - drawing elements: the line CLine, the arc CArc and the point CNPoint,
///   all derived from CBaseEl, which draw themselves into the host's current
///   OpenGL context and answer geometric questions;
/// - collections: the curve group CCurveGroop (a chain of lines and arcs)
///   and the composite curve CCurveCmp (a chain of groups), which draw,
///   bound and measure their members as one path and own them;
/// - twenty functions of vector, matrix and view arithmetic, bound by
///   number (functions.h).
///
/// Units: coordinates are world units, angles radians (counter-clockwise
/// from +x as seen from +z), window coordinates pixels with depth 0 at the
/// near plane and 1 at the far plane. Colour words are laid out 0x00BBGGRR.
///
/// Everything runs on the caller's thread; the library keeps no lock and
/// starts no thread. What draws or reads the view needs the host's OpenGL
/// context current on that thread. Nothing throws; a failure is a 0 result,
/// a null pointer or an output left as documented.
///
/// docs/hosts.md in the source tree tells how to write a host on Linux and
/// on Windows.
#pragma once

#include "framework.h"
#include "point.h"
#include "base_el.h"
#include "npoint.h"
#include "line.h"
#include "arc.h"
#include "curve_groop.h"
#include "curve_cmp.h"
#include "functions.h"
