#include "gl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <string>

namespace qftest {

namespace {

struct Context {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    std::string error;
};

Context Create()
{
    Context c;
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        c.error = "eglGetPlatformDisplayEXT is missing";
        return c;
    }
    c.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (c.display == EGL_NO_DISPLAY || !eglInitialize(c.display, &major, &minor)) {
        c.error = "no surfaceless EGL display";
        return c;
    }
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                                    EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    if (!eglChooseConfig(c.display, configAttribs, &config, 1, &configs) || configs < 1) {
        c.error = "no EGL config with desktop OpenGL and pbuffers";
        return c;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        c.error = "eglBindAPI(EGL_OPENGL_API) failed";
        return c;
    }
    // No version requested: a compatibility-profile context.
    c.context = eglCreateContext(c.display, config, EGL_NO_CONTEXT, nullptr);
    const EGLint surfaceAttribs[] = {EGL_WIDTH, 800, EGL_HEIGHT, 600, EGL_NONE};
    c.surface = eglCreatePbufferSurface(c.display, config, surfaceAttribs);
    if (c.context == EGL_NO_CONTEXT || c.surface == EGL_NO_SURFACE) c.error = "no EGL context";
    return c;
}

}  // namespace

bool MakeGlContextCurrent(std::string* why)
{
    static Context c = Create();
    if (c.error.empty() && !eglMakeCurrent(c.display, c.surface, c.surface, c.context))
        c.error = "eglMakeCurrent failed";
    if (!c.error.empty() && why != nullptr) *why = c.error;
    return c.error.empty();
}

void ResetGlState()
{
    glViewport(0, 0, 800, 600);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 800.0, 0.0, 600.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1.0f, 1.0f, 1.0f);
    glLineWidth(1.0f);
}

void GlTest::SetUp()
{
    std::string why;
    ASSERT_TRUE(MakeGlContextCurrent(&why)) << why;
    ResetGlState();
}

}  // namespace qftest
