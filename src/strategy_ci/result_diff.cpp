#include "strategy_ci/result_diff.hpp"

#include <algorithm>
#include <charconv>

#include "json/reader.hpp"
#include "strategy_ci/metric_compare.hpp"
#include "strategy_ci/tolerance.hpp"

namespace velmor::strategy_ci {
namespace {

// A key that keeps every flattened path one leaf's own.
bool plain_key(std::string_view key) { return !key.empty() && key.find_first_of(".[]") == std::string_view::npos; }

class TextDiff {
 public:
  TextDiff(std::string_view text, const ToleranceMap& tolerances) : text_(text), index_(tolerances) {}

  bool run(const json::Value& expected) {
    json::Reader r(text_);
    if (!walk(&expected, r, 0) || !r.finish()) return false;
    std::ranges::sort(diff_, [](const DiffEntry& a, const DiffEntry& b) { return a.field < b.field; });
    return true;
  }
  std::vector<DiffEntry>& diff() { return diff_; }

 private:
  void push_key(std::string_view key) {
    if (!path_.empty()) path_.push_back('.');
    path_.append(key);
  }
  void push_index(std::size_t i) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, i);
    path_.push_back('[');
    path_.append(buf, r.ptr);
    path_.push_back(']');
  }

  // Every number of an expected value that the text lacks.
  bool missing(const json::Value& v) {
    const std::size_t mark = path_.size();
    if (v.is_number()) {
      diff_.push_back({path_, round8(v.to_f64()), std::nullopt, false, DiffKind::Missing});
    } else if (v.is_array()) {
      const json::Array& a = v.as_array();
      for (std::size_t i = 0; i < a.size(); ++i) {
        push_index(i);
        if (!missing(a[i])) return false;
        path_.resize(mark);
      }
    } else if (v.is_object()) {
      for (const json::Member& m : v.as_object()) {
        if (!plain_key(m.first)) return false;
        push_key(m.first);
        if (!missing(m.second)) return false;
        path_.resize(mark);
      }
    }
    return true;
  }

  // The text's value standing next against the expected one (none: every
  // number of the text is extra). The reader bounds the recursion.
  bool walk(const json::Value* want, json::Reader& r, std::size_t depth) {
    auto c = r.peek_value();
    if (!c) return false;
    const std::size_t mark = path_.size();
    switch (*c) {
      case '{': {
        const json::Object* members = want != nullptr && want->is_object() ? &want->as_object() : nullptr;
        if (want != nullptr && members == nullptr && !missing(*want)) return false;
        if (!r.begin_object()) return false;
        if (keys_.size() <= depth) keys_.resize(depth + 1);
        if (matched_.size() <= depth) matched_.resize(depth + 1);
        keys_[depth].clear();
        matched_[depth].assign(members != nullptr ? members->size() : 0, false);
        bool first = true;
        for (;;) {
          std::string_view key;
          auto more = r.next_key(first, key);
          if (!more) return false;
          if (!*more) break;
          // The key must stand in the text to be kept for the repeat check.
          if (key.data() < text_.data() || key.data() + key.size() > text_.data() + text_.size()) return false;
          if (!plain_key(key)) return false;
          auto& seen = keys_[depth];
          if (std::ranges::find(seen, key) != seen.end()) return false;
          seen.push_back(key);
          const json::Value* next = nullptr;
          if (members != nullptr) {
            auto it = std::ranges::lower_bound(*members, key, {}, [](const json::Member& m) {
              return std::string_view(m.first);
            });
            if (it != members->end() && it->first == key) {
              next = &it->second;
              matched_[depth][static_cast<std::size_t>(it - members->begin())] = true;
            }
          }
          push_key(key);
          if (!r.colon() || !walk(next, r, depth + 1)) return false;
          path_.resize(mark);
        }
        if (!r.end_object()) return false;
        if (members != nullptr) {
          for (std::size_t i = 0; i < members->size(); ++i) {
            if (matched_[depth][i]) continue;
            const json::Member& m = (*members)[i];
            if (!plain_key(m.first)) return false;
            push_key(m.first);
            if (!missing(m.second)) return false;
            path_.resize(mark);
          }
        }
        return true;
      }
      case '[': {
        const json::Array* elements = want != nullptr && want->is_array() ? &want->as_array() : nullptr;
        if (want != nullptr && elements == nullptr && !missing(*want)) return false;
        if (!r.begin_array()) return false;
        bool first = true;
        std::size_t i = 0;
        for (;; ++i) {
          auto more = r.next_element(first);
          if (!more) return false;
          if (!*more) break;
          push_index(i);
          const json::Value* next = elements != nullptr && i < elements->size() ? &(*elements)[i] : nullptr;
          if (!walk(next, r, depth + 1)) return false;
          path_.resize(mark);
        }
        if (!r.end_array()) return false;
        if (elements != nullptr) {
          for (; i < elements->size(); ++i) {
            push_index(i);
            if (!missing((*elements)[i])) return false;
            path_.resize(mark);
          }
        }
        return true;
      }
      case 'n': {
        auto taken = r.take_null();
        if (!taken || !*taken) return false;
        return want == nullptr || missing(*want);
      }
      case 't':
      case 'f':
        if (!r.read_bool()) return false;
        return want == nullptr || missing(*want);
      case '"':
        if (!r.read_str()) return false;
        return want == nullptr || missing(*want);
      default: {
        auto n = r.read_number("a number");
        if (!n) return false;
        const double got = n->to_f64();
        if (want != nullptr && want->is_number()) {
          const double w = want->to_f64();
          if (!compare_metric(w, got, index_.resolve(path_)))
            diff_.push_back({path_, round8(w), round8(got), false, DiffKind::Mismatch});
          return true;
        }
        if (want != nullptr && !missing(*want)) return false;
        diff_.push_back({path_, std::nullopt, round8(got), false, DiffKind::Extra});
        return true;
      }
    }
  }

  std::string_view text_;
  ToleranceIndex index_;
  std::string path_;
  std::vector<DiffEntry> diff_;
  std::vector<std::vector<std::string_view>> keys_;  // the keys seen so far, per open object
  std::vector<std::vector<bool>> matched_;           // the expected members met, per open object
};

}  // namespace

std::optional<std::vector<DiffEntry>> diff_result_text(const json::Value& expected, std::string_view text,
                                                       const ToleranceMap& tolerances) {
  TextDiff d(text, tolerances);
  if (!d.run(expected)) return std::nullopt;
  return std::move(d.diff());
}

}  // namespace velmor::strategy_ci
