#include "module/session_type.hpp"

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "module/arguments.hpp"
#include "module/text_argument.hpp"
#include "module/thread_identity.hpp"
#include "strategy_ci/session.hpp"

namespace velmor::module {

namespace {

struct SessionObject {
  PyObject_HEAD
  std::int64_t in_use;  // 0 when free, -1 while a command runs
  ThreadIdentity owner_thread;
};

SessionObject* as_session(PyObject* self) { return reinterpret_cast<SessionObject*>(self); }

std::atomic_ref<std::int64_t> in_use_of(PyObject* self) {
  return std::atomic_ref<std::int64_t>(as_session(self)->in_use);
}

// Gives the session back on every way out of a command.
class Claim {
 public:
  explicit Claim(PyObject* self) : in_use_(in_use_of(self)) {}
  Claim(const Claim&) = delete;
  Claim& operator=(const Claim&) = delete;
  ~Claim() { in_use_.store(0); }

 private:
  std::atomic_ref<std::int64_t> in_use_;
};

PyObject* session_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) noexcept {
  if (!bind_constructor_arguments(args, kwargs)) return nullptr;
  auto base_new = reinterpret_cast<newfunc>(PyType_GetSlot(&PyBaseObject_Type, Py_tp_new));
  PyObject* no_args = PyTuple_New(0);
  if (no_args == nullptr) return nullptr;
  PyObject* self = base_new(type, no_args, nullptr);
  Py_DECREF(no_args);
  if (self == nullptr) return nullptr;
  as_session(self)->in_use = 0;
  as_session(self)->owner_thread = current_thread_identity();
  // Commands run only on this thread. The C++ runtime's per-thread
  // exception state is allocated on its first use; take it now, so that a
  // bad_alloc thrown when memory is exhausted can still be caught.
  static_cast<void>(std::current_exception());
  return self;
}

// A pending signal is looked at between tests, between fuzz runs and every
// so often within a run, on this (the calling) thread only: when its
// handler raises, the command is abandoned and that exception is the call's
// outcome.
PyObject* dispatch_and_answer(std::string_view text) {
  strategy_ci::StopCheck stop([] { return PyErr_CheckSignals() != 0; });
  strategy_ci::CommandControl control;
  control.stop = &stop;
  try {
    const std::optional<std::string> response = strategy_ci::dispatch_command(text, control);
    if (!response) return nullptr;  // the signal handler's exception is set
    return PyUnicode_FromStringAndSize(response->data(), static_cast<Py_ssize_t>(response->size()));
  } catch (const std::bad_alloc&) {
    // The command's memory is gone by now; the message says what ran out.
    const std::string_view word = control.word.empty() ? std::string_view("reading the command") : control.word;
    char message[64];
    const int n = std::snprintf(message, sizeof message, "out of memory while %s%.*s",
                                control.word.empty() ? "" : "running ", static_cast<int>(word.size()), word.data());
    if (n < 0) return PyErr_NoMemory();
    PyErr_SetString(PyExc_MemoryError, message);
    return nullptr;
  }
}

// A large command's memory goes back to the system once it is answered: its
// buffers are big enough to sit above the allocator's trim threshold, and a
// Python process keeps running after it.
constexpr std::size_t TRIM_AFTER = std::size_t{16} << 20;

PyObject* run_dispatch(std::string_view text) {
  PyObject* response = dispatch_and_answer(text);
  if (text.size() >= TRIM_AFTER) malloc_trim(0);
  return response;
}

PyObject* session_command(PyObject* self, PyObject* args, PyObject* kwargs) noexcept {
  PyObject* cmd_json = bind_command_argument(args, kwargs);
  if (cmd_json == nullptr) return nullptr;
  if (as_session(self)->owner_thread != current_thread_identity()) {
    PyErr_SetString(PyExc_RuntimeError, "_velmor_strategy_ci::Session is unsendable, but sent to another thread");
    return nullptr;
  }
  std::int64_t expected = 0;
  if (!in_use_of(self).compare_exchange_strong(expected, -1)) {
    PyErr_SetString(PyExc_RuntimeError, "Already borrowed");
    return nullptr;
  }
  const Claim claim(self);
  std::string_view text;
  if (!command_text(cmd_json, text)) return nullptr;
  return run_dispatch(text);
}

PyObject* session_version(PyObject* /*self*/, PyObject* /*unused*/) noexcept {
  return PyUnicode_FromStringAndSize(strategy_ci::VERSION.data(), static_cast<Py_ssize_t>(strategy_ci::VERSION.size()));
}

// A session released on a foreign thread is reported, never kept alive:
// there is nothing in it that the other thread could misuse.
void session_dealloc(PyObject* self) noexcept {
  PyTypeObject* type = Py_TYPE(self);
  if (as_session(self)->owner_thread != current_thread_identity()) {
    PyObject* pending_type = nullptr;
    PyObject* pending_value = nullptr;
    PyObject* pending_traceback = nullptr;
    PyErr_Fetch(&pending_type, &pending_value, &pending_traceback);
    PyErr_SetString(PyExc_RuntimeError,
                    "_velmor_strategy_ci::Session is unsendable, but is being dropped on another thread");
    PyErr_WriteUnraisable(nullptr);
    PyErr_Restore(pending_type, pending_value, pending_traceback);
  }
  auto free_fn = reinterpret_cast<freefunc>(PyType_GetSlot(type, Py_tp_free));
  free_fn(self);
  Py_DECREF(type);
}

PyMethodDef session_methods[] = {
    {"command", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(session_command)),
     METH_VARARGS | METH_KEYWORDS,
     "command($self, cmd_json)\n--\n\n"
     "Run a command envelope (`{\"cmd\":\"...\", ...}`) and return the response JSON."},
    {"version", session_version, METH_NOARGS | METH_STATIC, "version()\n--\n\nReturn the package's version."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot session_slots[] = {
    {Py_tp_doc,
     const_cast<char*>("Session()\n--\n\n"
                       "A stateless strategy-test session. Tests and data are passed with each command.")},
    {Py_tp_new, reinterpret_cast<void*>(session_new)},
    {Py_tp_dealloc, reinterpret_cast<void*>(session_dealloc)},
    {Py_tp_methods, session_methods},
    {0, nullptr},
};

PyType_Spec session_spec = {
    "builtins.Session",
    static_cast<int>(sizeof(SessionObject)),
    0,
    Py_TPFLAGS_DEFAULT,
    session_slots,
};

// Wraps the creation failure so the import says which class failed.
void raise_class_creation_error() {
  PyObject* type = nullptr;
  PyObject* value = nullptr;
  PyObject* traceback = nullptr;
  PyErr_Fetch(&type, &value, &traceback);
  PyErr_NormalizeException(&type, &value, &traceback);
  if (value != nullptr && traceback != nullptr) PyException_SetTraceback(value, traceback);
  Py_XDECREF(type);
  Py_XDECREF(traceback);
  PyErr_SetString(PyExc_RuntimeError, "An error occurred while initializing class Session");
  if (value == nullptr) return;
  PyObject* err_type = nullptr;
  PyObject* err_value = nullptr;
  PyObject* err_traceback = nullptr;
  PyErr_Fetch(&err_type, &err_value, &err_traceback);
  PyErr_NormalizeException(&err_type, &err_value, &err_traceback);
  PyException_SetCause(err_value, value);  // steals value
  PyErr_Restore(err_type, err_value, err_traceback);
}

}  // namespace

PyObject* session_class() {
  // Import runs under the interpreter lock, which makes this check-then-set
  // happen once per process; the process keeps one reference for good.
  static PyObject* created = nullptr;
  if (created == nullptr) {
    created = PyType_FromSpec(&session_spec);
    if (created == nullptr) {
      raise_class_creation_error();
      return nullptr;
    }
  }
  Py_INCREF(created);
  return created;
}

}  // namespace velmor::module
