#pragma once
// The command text argument: a str, copied as strict UTF-8.
#include "module/python.hpp"

namespace velmor::module {

// A new bytes object holding the UTF-8 form of cmd_json, or nullptr with
// the error set: TypeError for a non-str, CPython's UnicodeEncodeError for a
// lone surrogate; either carries the note naming the argument.
PyObject* encode_command_text(PyObject* cmd_json);

}  // namespace velmor::module
