#pragma once
// The command text argument: a str, read as strict UTF-8.
#include <string_view>

#include "module/python.hpp"

namespace velmor::module {

// The UTF-8 form of cmd_json, borrowed from the str (an ASCII str's own
// bytes, else the UTF-8 copy the str keeps): valid while cmd_json lives.
// false with the error set: TypeError for a non-str, CPython's
// UnicodeEncodeError for a lone surrogate; either carries the note naming
// the argument.
bool command_text(PyObject* cmd_json, std::string_view& text);

}  // namespace velmor::module
