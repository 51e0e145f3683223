/*
 * Reads a command text into its parts, takes the "cmd" word and hands the parts to one handler per
 * known word; each handler returns either response text or a CiError. Before the handler runs, the
 * matching entry of COMMAND_WORDS is recorded in the caller's CommandControl. The public
 * dispatch_command then applies the stop check first, so a stopped command gives no response even
 * if it produced one or failed. Only after that does it turn an error into an
 * {"ok":false,"error":...} object.
 */
#include "strategy_ci/session.hpp"

#include <algorithm>
#include <expected>
#include <utility>

#include "json/value.hpp"
#include "json/writer.hpp"
#include "strategy_ci/bless.hpp"
#include "strategy_ci/envelope.hpp"
#include "strategy_ci/error.hpp"
#include "strategy_ci/suite.hpp"
#include "strategy_ci/test_run.hpp"

namespace velmor::strategy_ci {
namespace {

using Response = std::expected<std::string, CiError>;

// Collects the ids in envelope order and then stable-sorts them as strings, so duplicate ids are
// all kept; the answer is {"ids":[...]}.
Response list_command(CommandParts&& command) {
  auto env = ListEnvelope::from_parts(std::move(command));
  if (!env) return std::unexpected(CiError::from_json(std::move(env.error())));
  auto ids = collect_test_ids(std::move(env->tests));
  std::stable_sort(ids.begin(), ids.end());
  json::Array list;
  for (std::string& id : ids) list.emplace_back(std::move(id));
  json::Value response = json::Value::empty_object();
  response.insert("ids", json::Value(std::move(list)));
  return json::to_json(response);
}

// Needs none of the command's parts: only the word is checked, and the rest of the text is never
// looked at.
Response version_command() {
  json::Value response = json::Value::empty_object();
  response.insert("version", json::Value(VERSION));
  return json::to_json(response);
}

// An envelope that fails to read becomes a json error; otherwise bless_text gives the whole
// response and any error it returns.
Response bless_command(CommandParts&& command, StopCheck* stop) {
  auto env = TestEnvelope::from_parts(std::move(command));
  if (!env) return std::unexpected(CiError::from_json(std::move(env.error())));
  return bless_text(env->test, env->data, stop);
}

Response run_test_command(CommandParts&& command, StopCheck* stop) {
  auto env = TestEnvelope::from_parts(std::move(command));
  if (!env) return std::unexpected(CiError::from_json(std::move(env.error())));
  // A single test is one run on its dataset, so these buffers keep no candle text and no dataset
  // copy for a later run.
  RunBuffers buffers = RunBuffers::for_one_test();
  auto result = run_test(env->test, env->data, buffers, stop);
  if (!result) return std::unexpected(std::move(result.error()));
  std::string out;
  result->write_json(out);
  return out;
}

Response run_suite_command(CommandParts&& command, StopCheck* stop) {
  auto env = SuiteEnvelope::from_parts(std::move(command));
  if (!env) return std::unexpected(CiError::from_json(std::move(env.error())));
  auto suite = run_suite(env->tests, env->data, stop);
  // An empty text stands for "stopped"; dispatch_command returns no response when the stop check
  // has said stop.
  if (!suite) return std::string();  // stopped: the caller drops the response
  return suite->to_json();
}

// These views live in static storage, so control.word can point at one of them after the local
// copy of the word is gone.
constexpr std::string_view COMMAND_WORDS[] = {"list", "version", "bless", "run_test", "run_suite"};

Response dispatch(std::string_view text, CommandControl& control) {
  // The command is read without a tree of its candles or of members that
  // no command reads.
  auto parsed = CommandParts::read(text);
  if (!parsed) return std::unexpected(CiError::from_json(std::move(parsed.error())));
  const std::optional<json::Value>& cmd = parsed->cmd;
  if (!cmd || !cmd->is_string()) return std::unexpected(CiError::bad_spec("missing cmd"));
  // Copies the word out of the parsed value; the handlers below take the parts by move.
  const std::string word = cmd->as_string();
  // Sets control.word before the handler starts, so a host can read it while the command runs or
  // after it throws. An unknown word leaves control.word as it was.
  for (std::string_view known : COMMAND_WORDS)
    if (word == known) control.word = known;
  if (word == "list") return list_command(std::move(*parsed));
  if (word == "version") return version_command();
  if (word == "bless") return bless_command(std::move(*parsed), control.stop);
  if (word == "run_test") return run_test_command(std::move(*parsed), control.stop);
  if (word == "run_suite") return run_suite_command(std::move(*parsed), control.stop);
  return std::unexpected(CiError::bad_spec("unknown cmd: " + word));
}

// Builds the error object from the error's display text.
std::string error_response(const CiError& e) {
  json::Value response = json::Value::empty_object();
  response.insert("ok", json::Value(false));
  response.insert("error", json::Value(e.display()));
  return json::to_json(response);
}

}  // namespace

// Moves each id out in order, then clears the tests, so the caller's vector is left empty.
std::vector<std::string> collect_test_ids(std::vector<StrategyTest>&& tests) {
  std::vector<std::string> ids;
  ids.reserve(tests.size());
  for (StrategyTest& t : tests) ids.push_back(std::move(t.id));
  tests.clear();
  return ids;
}

// The stop check takes priority over both a response and an error: for example, a suite stopped
// halfway gives nullopt, not its empty text.
std::optional<std::string> dispatch_command(std::string_view text, CommandControl& control) {
  auto response = dispatch(text, control);
  if (control.stop != nullptr && control.stop->stopped()) return std::nullopt;
  if (!response) return error_response(response.error());
  return std::move(*response);
}

std::string dispatch_command(std::string_view text) {
  CommandControl control;
  // The default control has no stop check, so the optional is never empty here.
  return *dispatch_command(text, control);
}

}  // namespace velmor::strategy_ci
