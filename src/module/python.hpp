#pragma once
// Every file of the module includes CPython through here, so that all of
// them see the same limited-API level (set by the build).
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#ifndef Py_LIMITED_API
#error "the module is built against the limited API only"
#endif
