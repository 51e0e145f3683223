#pragma once
// The Session class: a stateless handle bound to the thread that created it.
#include "module/python.hpp"

namespace velmor::module {

// The class, created on first need and shared by every later import in the
// process; a new reference for the module that asks. nullptr with
// RuntimeError set when creation fails.
PyObject* session_class();

}  // namespace velmor::module
