#pragma once
// Argument binding of the Session's constructor and of its command method,
// with the TypeError texts a misused call raises.
#include "module/python.hpp"

namespace velmor::module {

// Session() takes nothing. False, with TypeError set, on any argument.
bool bind_constructor_arguments(PyObject* args, PyObject* kwargs);

// Session.command(cmd_json): exactly one argument, by position or by
// keyword. Returns it (borrowed), or nullptr with TypeError set.
PyObject* bind_command_argument(PyObject* args, PyObject* kwargs);

}  // namespace velmor::module
