/*
 * Reads the command's str argument as UTF-8 without copying it. Any error raised on the way gets a
 * note naming the argument.
 */
#include "module/text_argument.hpp"

namespace velmor::module {

namespace {

constexpr const char* NOTE = "while processing 'cmd_json'";
constexpr const char* UNNAMED_TYPE = "<failed to extract type name>";

// Adds the argument note to the pending exception. A Python without
// add_note keeps the exception unchanged.
void annotate_pending_error() {
  PyObject* type = nullptr;
  PyObject* value = nullptr;
  PyObject* traceback = nullptr;
  PyErr_Fetch(&type, &value, &traceback);
  // add_note is a method of the exception instance, so a fetched bare type or unnormalised value
  // is turned into one first, and the traceback is then reattached to it.
  PyErr_NormalizeException(&type, &value, &traceback);
  if (value != nullptr) {
    if (traceback != nullptr) PyException_SetTraceback(value, traceback);
    PyObject* noted = PyObject_CallMethod(value, "add_note", "s", NOTE);
    if (noted == nullptr) {
      PyErr_Clear();
    } else {
      Py_DECREF(noted);
    }
  }
  PyErr_Restore(type, value, traceback);
}

// "'{}' object is not an instance of 'str'" with the type's __qualname__.
void raise_not_str(PyObject* argument) {
  if (argument == Py_None) {
    PyErr_SetString(PyExc_TypeError, "'None' is not an instance of 'str'");
    return;
  }
  PyObject* qualname = PyObject_GetAttrString(reinterpret_cast<PyObject*>(Py_TYPE(argument)), "__qualname__");
  const char* name = nullptr;
  // Any failure here is cleared and replaced by the fallback name: a missing __qualname__, one
  // that is not a str, or one that cannot be encoded.
  if (qualname != nullptr && PyUnicode_Check(qualname)) name = PyUnicode_AsUTF8AndSize(qualname, nullptr);
  if (name == nullptr) {
    PyErr_Clear();
    name = UNNAMED_TYPE;
  }
  // name may point into qualname's buffer, so the message is formatted before qualname is
  // released.
  PyErr_Format(PyExc_TypeError, "'%s' object is not an instance of 'str'", name);
  Py_XDECREF(qualname);
}

}  // namespace

bool command_text(PyObject* cmd_json, std::string_view& text) {
  if (!PyUnicode_Check(cmd_json)) {
    raise_not_str(cmd_json);
    annotate_pending_error();
    return false;
  }
  Py_ssize_t size = 0;
  const char* data = PyUnicode_AsUTF8AndSize(cmd_json, &size);
  if (data == nullptr) {
    annotate_pending_error();
    return false;
  }
  text = std::string_view(data, static_cast<std::size_t>(size));
  return true;
}

}  // namespace velmor::module
