// SPDX-License-Identifier: GPL-2.0-or-later
// What every command starts with: the module loaded, the drawing read and
// turned into module objects.
#pragma once

#include <memory>
#include <string>

#include "commands/options.h"
#include "entities/drawing.h"
#include "output/view_fit.h"
#include "scene/module_api.h"
#include "scene/scene.h"

namespace quillview {

class Session {
public:
    Session() = default;
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // False with a one-line message in *error.
    bool Open(const Options& options, std::string* error);
    // Deletes the objects, then unloads the module.
    void Close();

    ModuleApi api;
    // The drawing as read; building the scene takes its elements over, so
    // its extent is kept here.
    Drawing drawing;
    Extent extent;
    // What render and show fit their view to: all that is drawn (the lines
    // and arcs of `extent`, the fills and the dots).
    Extent drawn;
    std::unique_ptr<Scene> scene;  // deleted before the module is unloaded
    double readMs = 0.0, buildMs = 0.0;
    double chainTolerance = 0.0;
};

double NowMs();

}  // namespace quillview
