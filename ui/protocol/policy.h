// The prevent/stop policy of an event handler.
//
// The page decides preventDefault and stopPropagation synchronously, before
// the event reaches C++. So every listener carries a Policy that the page
// script evaluates on the event and the listener's element.
//
// JSON form: {"prevent": COND, "stop": COND}. A COND is
//   true | false                   always / never
//   [MATCH, MATCH, ...]            holds when any MATCH holds ([] = never)
// and a MATCH is an object whose every present field must hold ({} = always):
//   "keys":     ["Enter", ...]     event.key is one of these texts
//   "ctrl", "shift", "alt", "meta": bool   modifier state equals
//   "button":   n                  trigger button equals n (0 primary,
//                                  1 secondary, 2 middle; see event.h)
//   "buttons_any":  mask           (held buttons & mask) != 0
//   "buttons_none": mask           (held buttons & mask) == 0
//                                  (held mask: 1 primary, 2 secondary,
//                                  4 middle, as DOM MouseEvent.buttons)
//   "editable": bool               the event target is editable (input,
//                                  textarea, select, contenteditable)
//   "self": bool                   the event target is the listener's element
//   "data_eq": {"name": "v", ...}  the listener's element has attribute
//                                  data-name equal to v (absent never equals)
//   "data_ne": {"name": "v", ...}  ... is absent or differs from v
// Components render the data- attributes that carry their own state (e.g.
// data-busy="1" while a drag runs) so that the page can decide.
#ifndef UI_PROTOCOL_POLICY_H_
#define UI_PROTOCOL_POLICY_H_

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ui {

struct Match {
  std::vector<std::string> keys;  // empty: any key
  std::optional<bool> ctrl, shift, alt, meta;
  std::optional<int> button;
  int buttons_any = 0;   // 0: not tested
  int buttons_none = 0;  // 0: not tested
  std::optional<bool> editable;
  std::optional<bool> self;
  std::vector<std::pair<std::string, std::string>> data_eq;
  std::vector<std::pair<std::string, std::string>> data_ne;

  friend bool operator==(const Match&, const Match&) = default;
};

// Holds when any of `any` holds; empty means never.
struct Condition {
  std::vector<Match> any;

  static Condition always() { return Condition{{Match{}}}; }
  static Condition never() { return Condition{}; }
  static Condition when(Match m) { return Condition{{std::move(m)}}; }
  Condition& or_when(Match m) {
    any.push_back(std::move(m));
    return *this;
  }

  friend bool operator==(const Condition&, const Condition&) = default;
};

struct Policy {
  Condition prevent;
  Condition stop;

  static Policy none() { return {}; }
  static Policy prevent_default() { return {Condition::always(), {}}; }
  static Policy stop_propagation() { return {{}, Condition::always()}; }
  static Policy prevent_and_stop() {
    return {Condition::always(), Condition::always()};
  }

  friend bool operator==(const Policy&, const Policy&) = default;
};

// What a Match is evaluated against: the event and the listener's element.
struct PolicyFacts {
  std::string key;
  bool ctrl = false, shift = false, alt = false, meta = false;
  std::optional<int> button;
  int buttons = 0;
  bool editable = false;
  bool self = false;
  // Value of the listener element's attribute data-NAME (NAME without the
  // "data-" prefix), or nullopt when absent.
  std::function<std::optional<std::string>(const std::string&)> data;
};

// Whether the condition holds for these facts.
bool evaluate(const Condition& cond, const PolicyFacts& facts);

}  // namespace ui

#endif  // UI_PROTOCOL_POLICY_H_
