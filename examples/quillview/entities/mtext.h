// SPDX-License-Identifier: GPL-2.0-or-later
// MTEXT as strokes: paragraphs wrapped at the reference width, placed by
// the attachment point along the text's direction, with the inline codes
// that change what is drawn (\P, \~, \H, \W, \Q, \C, \c, \L, \O, \K, \S,
// {} groups, %% specials); \f, \A, \T and \p are read and stepped over.
#pragma once

#include <vector>

#include "entities/source.h"
#include "entities/text.h"

namespace quillview {

// The MTEXT of groups g as entities like base (its type, layer and
// colour), one a colour the text is written in, appended to *out; the
// first holds the count of the entity. n is the extrusion direction;
// false when it is unusable (nothing appended).
bool MTextEntity(const TextGroups& g, const Vec3& n, const SourceEntity& base,
                 std::vector<SourceEntity>* out);

}  // namespace quillview
