// Everything a host needs: the framework, the elements, the collections and
// the numbered functions.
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
