// SPDX-License-Identifier: MIT
#include "quillview_test_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <sstream>

// Drives a program as a child process, writes DXF drawings for it, decodes the PNGs it leaves and
// compares their pixels with expected colours. A render test puts Dxf::Text() into a TempDir
// folder, runs Quillview on it, loads the result with ReadPng, then turns drawing coordinates into
// pixels through FitFor and probes them with ColorNear. Two pieces of state last as long as the
// process: the run counter in RunProgram and the list of folders that are deleted at exit.
extern char** environ;

namespace qvtest {

namespace {

// A file that can't be opened reads as an empty string, the same as an empty file.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Works depth first, because rmdir removes only empty folders. lstat keeps a symbolic link to a
// folder from being followed: the link itself is unlinked. A missing folder lists as empty, so the
// call then has no effect.
void RemoveTree(const std::string& dir)
{
    for (const std::string& name : ListDir(dir)) {
        const std::string p = dir + "/" + name;
        struct stat st;
        if (lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            // Without its permission bits back, a subfolder that a test had locked could be
            // neither listed nor emptied.
            chmod(p.c_str(), 0755);
            RemoveTree(p);
        } else {
            unlink(p.c_str());
        }
    }
    rmdir(dir.c_str());
}

// The folders this process made, removed when it ends.
struct MadeFolders {
    std::vector<std::string> dirs;
    ~MadeFolders()
    {
        for (const std::string& d : dirs) RemoveTree(d);
    }
};

// Built on first use and destroyed at normal process exit, which is when the folders go. A process
// killed by a signal leaves its folders behind.
MadeFolders& Made()
{
    static MadeFolders made;
    return made;
}

}  // namespace

// Blocks until the child ends. The program must be given as a path, since posix_spawn doesn't
// search PATH. Output goes to files, not pipes, so a child that prints a lot can't stall on a full
// pipe. A failed spawn keeps status -1, as a signal does, and is told apart by the text in err.
Run RunProgram(const std::string& program, const std::vector<std::string>& args)
{
    static int counter = 0;
    // An empty name returns the shared root without clearing it. Process id and counter keep the
    // names of separate runs apart.
    const std::string base =
        TempDir("") + "/run" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    const std::string outPath = base + ".out", errPath = base + ".err";

    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of all, so all must not change or be destroyed before the
    // spawn.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    Run run;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        run.err = "posix_spawn failed";
        return run;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadAll(outPath);
    run.err = ReadAll(errPath);
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return run;
}

Run Quillview(const std::vector<std::string>& args) { return RunProgram(QUILLVIEW_EXE, args); }

// A second call with the same name in one process empties the folder again, so earlier files in it
// are lost. The root itself isn't recorded and stays after exit.
std::string TempDir(const std::string& name)
{
    const std::string root = QUILLVIEW_TEST_TMP;
    mkdir(root.c_str(), 0755);
    if (name.empty()) return root;
    // The process id keeps apart the cases of one name that CTest runs at
    // the same time, as separate processes, and two runs of the suite.
    const std::string dir = root + "/" + name + "." + std::to_string(getpid());
    RemoveTree(dir);
    mkdir(dir.c_str(), 0755);
    MadeFolders& made = Made();
    if (std::find(made.dirs.begin(), made.dirs.end(), dir) == made.dirs.end())
        made.dirs.push_back(dir);
    return dir;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Sorted because readdir promises no order. A folder that can't be opened gives an empty list.
std::vector<std::string> ListDir(const std::string& dir)
{
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return names;
    while (dirent* e = readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// There is no bounds check: the caller keeps x and y inside the image. At width 400, pixel (2, 1)
// starts at byte (400 + 2) * 3 = 1206.
std::uint32_t Image::At(int x, int y) const
{
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          3;
    return (static_cast<std::uint32_t>(rgb[i]) << 16) |
           (static_cast<std::uint32_t>(rgb[i + 1]) << 8) | rgb[i + 2];
}

bool ReadPng(const std::string& path, Image* image)
{
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    // The format must be set before PNG_IMAGE_SIZE, which derives the buffer size from it. If the
    // later read fails, width and height have already been overwritten.
    img.format = PNG_FORMAT_RGB;
    image->width = static_cast<int>(img.width);
    image->height = static_cast<int>(img.height);
    image->rgb.assign(PNG_IMAGE_SIZE(img), 0);
    const bool ok = png_image_finish_read(&img, nullptr, image->rgb.data(), 0, nullptr) != 0;
    png_image_free(&img);
    return ok;
}

// Gives the shortest text that reads back as the same double, whatever the locale: 0.5 becomes
// "0.5".
std::string Num(double v)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

namespace {

std::string Pair(int code, const std::string& value)
{
    return std::to_string(code) + "\n" + value + "\n";
}

std::string Pair(int code, double value) { return Pair(code, Num(value)); }

// A negative rgb leaves out the true colour pair; 0 is black and is written.
std::string Color(int aci, int rgb)
{
    std::string s = Pair(62, std::to_string(aci));
    if (rgb >= 0) s += Pair(420, std::to_string(rgb));
    return s;
}

}  // namespace

Dxf& Dxf::Layer(const std::string& name, int aci)
{
    layers_ += Pair(0, "LAYER") + Pair(2, name) + Pair(70, "0") + Pair(62, std::to_string(aci));
    ++layerCount_;
    return *this;
}

Dxf& Dxf::Line(const std::string& layer, double x1, double y1, double x2, double y2, int aci)
{
    entities_ += Pair(0, "LINE") + Pair(8, layer) + Color(aci, -1) + Pair(10, x1) + Pair(20, y1) +
                 Pair(30, 0.0) + Pair(11, x2) + Pair(21, y2) + Pair(31, 0.0);
    return *this;
}

Dxf& Dxf::Arc(const std::string& layer, double cx, double cy, double r, double a1, double a2,
              int aci)
{
    entities_ += Pair(0, "ARC") + Pair(8, layer) + Color(aci, -1) + Pair(10, cx) + Pair(20, cy) +
                 Pair(30, 0.0) + Pair(40, r) + Pair(50, a1) + Pair(51, a2);
    return *this;
}

Dxf& Dxf::Circle(const std::string& layer, double cx, double cy, double r, int aci, int rgb)
{
    entities_ += Pair(0, "CIRCLE") + Pair(8, layer) + Color(aci, rgb) + Pair(10, cx) +
                 Pair(20, cy) + Pair(30, 0.0) + Pair(40, r);
    return *this;
}

// Values after the last full triple are dropped from both count and loop: 7 values give 2
// vertices.
Dxf& Dxf::Polyline(const std::string& layer, const std::vector<double>& xyb, bool closed, int aci)
{
    entities_ += Pair(0, "LWPOLYLINE") + Pair(8, layer) + Color(aci, -1) +
                 Pair(90, std::to_string(xyb.size() / 3)) + Pair(70, closed ? "1" : "0");
    for (std::size_t i = 0; i + 2 < xyb.size(); i += 3)
        entities_ += Pair(10, xyb[i]) + Pair(20, xyb[i + 1]) + Pair(42, xyb[i + 2]);
    return *this;
}

// The text must end in a newline, or the next entity's first code joins its last line.
Dxf& Dxf::Raw(const std::string& pairs)
{
    entities_ += pairs;
    return *this;
}

std::string Dxf::Text() const
{
    std::string s = Pair(0, "SECTION") + Pair(2, "HEADER") + Pair(9, "$ACADVER") +
                    Pair(1, "AC1015") + Pair(0, "ENDSEC");
    s += Pair(0, "SECTION") + Pair(2, "TABLES") + Pair(0, "TABLE") + Pair(2, "LAYER") +
         Pair(70, std::to_string(layerCount_)) + layers_ + Pair(0, "ENDTAB") + Pair(0, "ENDSEC");
    s += Pair(0, "SECTION") + Pair(2, "ENTITIES") + entities_ + Pair(0, "ENDSEC");
    s += Pair(0, "EOF");
    return s;
}

// Scale is in drawing units a pixel, set by the tighter axis. For 100 x 100 in 400 x 300 it is
// max(0.25, 0.333) * 1.05 = 0.35. One extent must be above zero, since Px and Py divide by scale.
Fit FitFor(double xmin, double ymin, double xmax, double ymax, int width, int height)
{
    Fit f;
    f.cx = xmin + (xmax - xmin) / 2.0;
    f.cy = ymin + (ymax - ymin) / 2.0;
    f.scale = std::max((xmax - xmin) / width, (ymax - ymin) / height) * 1.05;
    f.width = width;
    f.height = height;
    return f;
}

// With that scale, x = 0 gives floor(-142.86 + 200) = 57. A point outside the view gives a column
// outside the image.
int Fit::Px(double x) const { return static_cast<int>(std::floor((x - cx) / scale + width / 2.0)); }

// Drawing y grows upwards and rows grow downwards, hence the flip: in the same view y = 0 lands on
// row 299 - 7 = 292.
int Fit::Py(double y) const
{
    return height - 1 - static_cast<int>(std::floor((y - cy) / scale + height / 2.0));
}

bool CoveredBy(std::uint32_t value, std::uint32_t rgb)
{
    if (value == rgb) return true;
    const auto component = [](std::uint32_t word, int i) {
        return static_cast<int>((word >> (8 * i)) & 0xFFu);
    };
    // The coverage k from the largest component of rgb, then every
    // component within rounding of k times rgb's.
    int strongest = 0;
    for (int i = 1; i < 3; ++i)
        if (component(rgb, i) > component(rgb, strongest)) strongest = i;
    // Black has no component to divide by, so it matches only by the equality above.
    if (component(rgb, strongest) == 0) return false;
    const double k = static_cast<double>(component(value, strongest)) / component(rgb, strongest);
    // Against 0xFF0000, 0x800000 has k = 128/255, just over half, and passes; 0x7F0000 falls just
    // short.
    if (k < 0.5 || k > 1.0) return false;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(component(value, i) - k * component(rgb, i)) > 2.0) return false;
    return true;
}

// Searches a square, 5 x 5 pixels at radius 2, and skips what lies outside the image. A window
// wholly outside gives false.
bool ColorNear(const Image& image, int px, int py, std::uint32_t rgb, int radius)
{
    for (int y = py - radius; y <= py + radius; ++y)
        for (int x = px - radius; x <= px + radius; ++x)
            if (x >= 0 && y >= 0 && x < image.width && y < image.height &&
                CoveredBy(image.At(x, y), rgb))
                return true;
    return false;
}

}  // namespace qvtest
