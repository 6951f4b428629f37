#pragma once

/// QV_API marks the classes that form the library's exported interface.
/// Everything else in the shared library is hidden. Consumers define nothing:
/// the CMake package and the pkg-config file add QVSTROKE_STATIC for a static
/// library, which matters on Windows only.
#if defined(_WIN32)
#if defined(QVSTROKE_STATIC)
#define QV_API
#elif defined(QVSTROKE_BUILDING)
#define QV_API __declspec(dllexport)
#else
#define QV_API __declspec(dllimport)
#endif
#else
#define QV_API __attribute__((visibility("default")))
#endif
