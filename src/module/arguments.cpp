/*
 * Checks the Python arguments of Session's constructor and command method, reading positional ones
 * from the tuple and keyword ones through next_keyword. Each failure sets a TypeError and returns
 * false or nullptr for the caller to pass on.
 */
#include "module/arguments.hpp"

namespace velmor::module {

namespace {

// The first keyword of a call, in the order given, or nullptr when none.
PyObject* next_keyword(PyObject* kwargs, Py_ssize_t& pos, PyObject*& value) {
  // A null dict means the call gave no keywords.
  if (kwargs == nullptr) return nullptr;
  PyObject* key = nullptr;
  if (!PyDict_Next(kwargs, &pos, &key, &value)) return nullptr;
  return key;
}

}  // namespace

bool bind_constructor_arguments(PyObject* args, PyObject* kwargs) {
  const Py_ssize_t given = args == nullptr ? 0 : PyTuple_Size(args);
  // PyTuple_Size gives -1 with an error already set when args is not a tuple, and that error is
  // kept.
  if (given < 0) return false;
  if (given > 0) {
    PyErr_Format(PyExc_TypeError, "Session.__new__() takes 0 positional arguments but %zd %s given", given,
                 given == 1 ? "was" : "were");
    return false;
  }
  Py_ssize_t pos = 0;
  PyObject* value = nullptr;
  if (PyObject* key = next_keyword(kwargs, pos, value)) {
    PyErr_Format(PyExc_TypeError, "Session.__new__() got an unexpected keyword argument '%S'", key);
    return false;
  }
  return true;
}

PyObject* bind_command_argument(PyObject* args, PyObject* kwargs) {
  const Py_ssize_t given = args == nullptr ? 0 : PyTuple_Size(args);
  if (given < 0) return nullptr;
  if (given > 1) {
    PyErr_Format(PyExc_TypeError, "Session.command() takes 1 positional arguments but %zd were given", given);
    return nullptr;
  }
  // Borrowed from the tuple; no new reference is taken.
  PyObject* bound = given == 1 ? PyTuple_GetItem(args, 0) : nullptr;
  Py_ssize_t pos = 0;
  PyObject* value = nullptr;
  while (PyObject* key = next_keyword(kwargs, pos, value)) {
    const int is_cmd_json = PyUnicode_Check(key) ? PyUnicode_CompareWithASCIIString(key, "cmd_json") == 0 : 0;
    if (!is_cmd_json) {
      PyErr_Format(PyExc_TypeError, "Session.command() got an unexpected keyword argument '%S'", key);
      return nullptr;
    }
    // A positional argument together with cmd_json=, as in command("{}", cmd_json="{}"), fails
    // here.
    if (bound != nullptr) {
      PyErr_SetString(PyExc_TypeError, "Session.command() got multiple values for argument 'cmd_json'");
      return nullptr;
    }
    bound = value;
  }
  if (bound == nullptr) {
    PyErr_SetString(PyExc_TypeError, "Session.command() missing 1 required positional argument: 'cmd_json'");
    return nullptr;
  }
  return bound;
}

}  // namespace velmor::module
