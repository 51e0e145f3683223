// The extension module _velmor_strategy_ci: one class and its version.
#include "module/python.hpp"
#include "module/session_type.hpp"
#include "strategy_ci/session.hpp"

namespace velmor::module {

namespace {

// What a module object holds: its reference to the Session class.
struct ModuleState {
  // A strong reference from session_class. module_exec sets it, module_clear drops it, and
  // module_traverse reports it to the garbage collector.
  PyObject* session_type;
};

ModuleState* state_of(PyObject* module) { return static_cast<ModuleState*>(PyModule_GetState(module)); }

// Appends name to the module's __all__ (created when absent), then sets the
// attribute itself.
bool add_public(PyObject* module, const char* name, PyObject* value) {
  PyObject* all = PyObject_GetAttrString(module, "__all__");
  if (all == nullptr) {
    // Only a missing __all__ is created; any other lookup error is passed on.
    if (!PyErr_ExceptionMatches(PyExc_AttributeError)) return false;
    PyErr_Clear();
    all = PyList_New(0);
    if (all == nullptr) return false;
    // The new list is stored on the module before the name is appended, so the append below
    // updates the module's own __all__.
    if (PyObject_SetAttrString(module, "__all__", all) < 0) {
      Py_DECREF(all);
      return false;
    }
  } else if (!PyList_Check(all)) {
    Py_DECREF(all);
    PyErr_SetString(PyExc_TypeError, "`__all__` must be a list");
    return false;
  }
  PyObject* text = PyUnicode_FromString(name);
  // PyList_Append takes its own reference, so text is released on both outcomes.
  const bool appended = text != nullptr && PyList_Append(all, text) == 0;
  Py_XDECREF(text);
  Py_DECREF(all);
  // The attribute is set only after its name was appended. Setting it takes its own reference, so
  // the caller still owns value.
  return appended && PyObject_SetAttrString(module, name, value) == 0;
}

int module_exec(PyObject* module) noexcept {
  if (!PyModule_Check(module)) {
    PyErr_SetString(PyExc_TypeError, "module initialisation was handed an object that is not a module");
    return -1;
  }
  ModuleState* state = state_of(module);
  if (state == nullptr) return -1;
  PyObject* session = session_class();
  if (session == nullptr) return -1;
  state->session_type = session;  // the state keeps this reference
  if (!add_public(module, "Session", session)) return -1;
  PyObject* version =
      PyUnicode_FromStringAndSize(strategy_ci::VERSION.data(), static_cast<Py_ssize_t>(strategy_ci::VERSION.size()));
  if (version == nullptr) return -1;
  const bool added = add_public(module, "__version__", version);
  // add_public took its own reference, so the local one is dropped whatever the outcome.
  Py_DECREF(version);
  return added ? 0 : -1;
}

int module_traverse(PyObject* module, visitproc visit, void* arg) noexcept {
  ModuleState* state = state_of(module);
  if (state != nullptr && state->session_type != nullptr) {
    const int r = visit(state->session_type, arg);
    if (r != 0) return r;
  }
  return 0;
}

int module_clear(PyObject* module) noexcept {
  ModuleState* state = state_of(module);
  if (state != nullptr) Py_CLEAR(state->session_type);
  return 0;
}

// Called as the module object is freed; it releases the class the same way module_clear does.
void module_free(void* module) noexcept { module_clear(static_cast<PyObject*>(module)); }

PyModuleDef_Slot module_slots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(module_exec)},
    {0, nullptr},
};

PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT,
    "_velmor_strategy_ci",
    "",
    static_cast<Py_ssize_t>(sizeof(ModuleState)),
    nullptr,
    module_slots,
    module_traverse,
    module_clear,
    module_free,
};

}  // namespace

}  // namespace velmor::module

// Multi-phase initialisation: only the definition is returned here, and module_exec runs once the
// module object exists.
PyMODINIT_FUNC PyInit__velmor_strategy_ci(void) { return PyModuleDef_Init(&velmor::module::module_def); }
