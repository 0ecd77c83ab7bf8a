// quillview: a host that loads the Quillform module, reads DXF drawings and
// draws them, offscreen into a PNG or in a window.
#include <cstdio>
#include <string>

#include "commands.h"
#include "options.h"

int main(int argc, char** argv)
{
    quillview::Options options;
    std::string error;
    if (!quillview::ParseOptions(argc, argv, &options, &error)) {
        if (error == "help") {
            std::fputs(quillview::UsageText(), stdout);
            return 0;
        }
        std::fprintf(stderr, "quillview: %s\n%s", error.c_str(), quillview::UsageText());
        return 2;
    }
    return options.command == "render" ? quillview::RunRender(options) : quillview::RunShow(options);
}
