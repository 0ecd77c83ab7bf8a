// SPDX-License-Identifier: GPL-2.0-or-later
// TEXT, ATTRIB and ATTDEF as strokes: one line of text placed by its
// insertion or alignment point, justification, rotation, width factor,
// oblique angle and mirror flags, in the entity's OCS.
#pragma once

#include <string>

#include "entities/source.h"

namespace quillview {

// The groups of a text entity as the file gives them; their meaning
// depends on the entity (group 41 is a width factor in TEXT, the
// reference width in MTEXT; 71 the mirror flags or the attachment).
struct TextGroups {
    std::string value;   // 1, decoded to UTF-8
    std::string chunks;  // the 3s before it, decoded (MTEXT: the text's first part)
    point first{0.0, 0.0, 0.0};
    point second{0.0, 0.0, 0.0};  // 11/21/31
    bool hasSecond = false;
    double g40 = 0.0, g41 = 1.0, g44 = 1.0, g50 = 0.0, g51 = 0.0;
    int g70 = 0, g71 = 0, g72 = 0, g73 = 0, g74 = 0;
    int g62 = 256, g420 = -1;  // the colour, where no callback gives it
    bool hasFirst = false, hasG41 = false;
};

enum class TextKind { Text, Attrib, Attdef };

// Whether an ATTRIB or ATTDEF shows: not invisible (flag 1 of group 70);
// an ATTDEF in a block only when constant (flag 2), as the references'
// ATTRIBs stand for the others.
bool TextShows(TextKind kind, const TextGroups& g, bool inBlock);

// The text's strokes as line pieces of e, in its container's coordinates
// (ocs from the entity's extrusion). An ATTDEF shows its tag (group 2,
// in tag) at the top level and its value in a block.
void TextEntity(TextKind kind, const TextGroups& g, const std::string& tag, bool inBlock,
                const Affine& ocs, SourceEntity* e);

}  // namespace quillview
