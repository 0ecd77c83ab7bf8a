// Symbol visibility for the two shared libraries.
//
// Both libraries build with hidden visibility by default, so only what is
// marked here reaches the dynamic symbol table. The twenty numbered
// functions are deliberately left unmarked: hosts reach them by ordinal.
#pragma once

#if defined(_WIN32)
#  if defined(QUILLFORM_FRAMEWORK_BUILD)
#    define QUILLFORM_FRAMEWORK_API __declspec(dllexport)
#  else
#    define QUILLFORM_FRAMEWORK_API __declspec(dllimport)
#  endif
#  if defined(QUILLFORM_MODULE_BUILD)
#    define QUILLFORM_API __declspec(dllexport)
#  else
#    define QUILLFORM_API __declspec(dllimport)
#  endif
#else
#  define QUILLFORM_FRAMEWORK_API __attribute__((visibility("default")))
#  define QUILLFORM_API __attribute__((visibility("default")))
#endif
