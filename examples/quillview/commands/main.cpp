// SPDX-License-Identifier: GPL-2.0-or-later
// quillview: a host that loads the Quillform module, reads DXF drawings and
// draws them, offscreen into a PNG or in a window, or writes them out as
// lines and arcs.
#include <cstdio>
#include <new>
#include <string>

#include "cli/memory_watch.h"
#include "cli/step.h"
#include "commands/commands.h"
#include "commands/options.h"

namespace {

int Run(int argc, char** argv)
{
    quillview::WatchAllocationFailures();
    quillview::EnterStep("reading the options");
    quillview::Options options;
    std::string error;
    const bool parsed = quillview::ParseOptions(argc, argv, &options, &error);
    quillview::ThrowIfAllocationFailed();
    if (!parsed) {
        std::fprintf(stderr, "quillview: %s; see quillview --help\n", error.c_str());
        return quillview::kExitRefused;
    }
    if (options.help) {
        std::fputs(quillview::UsageText(), stdout);
        return quillview::kExitDone;
    }
    if (options.version) {
        std::fputs(quillview::VersionText(), stdout);
        return quillview::kExitDone;
    }
    if (options.command == "render") return quillview::RunRender(options);
    if (options.command == "convert") return quillview::RunConvert(options);
    return quillview::RunShow(options);
}

}  // namespace

int main(int argc, char** argv)
{
    // Every step lets an allocation failure unwind to here, freeing what it
    // holds on the way; whatever it would have written is not written.
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        // fprintf on unbuffered stderr needs no heap.
        std::fprintf(stderr, "quillview: out of memory while %s\n", quillview::CurrentStep());
        return quillview::kExitOutOfMemory;
    }
}
