/*
 * Decides whether a condition holds by trying its matches in order until one holds; within a
 * match, unset tests are skipped and the first failed test ends it.
 */
#include "ui/protocol/policy.h"

#include <algorithm>

namespace ui {
namespace {

bool holds(const Match& m, const PolicyFacts& f) {
  if (!m.keys.empty() && std::find(m.keys.begin(), m.keys.end(), f.key) == m.keys.end()) {
    return false;
  }
  if ((m.ctrl && *m.ctrl != f.ctrl) || (m.shift && *m.shift != f.shift) ||
      (m.alt && *m.alt != f.alt) || (m.meta && *m.meta != f.meta)) {
    return false;
  }
  // Comparing the optionals makes an event without a button fail a match that names one.
  if (m.button && f.button != m.button) return false;
  if (m.buttons_any != 0 && (f.buttons & m.buttons_any) == 0) return false;
  if (m.buttons_none != 0 && (f.buttons & m.buttons_none) != 0) return false;
  if (m.editable && *m.editable != f.editable) return false;
  if (m.self && *m.self != f.self) return false;
  for (const auto& [name, value] : m.data_eq) {
    // Without a data callback every attribute counts as absent, which fails data_eq but passes
    // data_ne.
    auto v = f.data ? f.data(name) : std::nullopt;
    if (!v || *v != value) return false;
  }
  for (const auto& [name, value] : m.data_ne) {
    auto v = f.data ? f.data(name) : std::nullopt;
    if (v && *v == value) return false;
  }
  return true;
}

}  // namespace

bool evaluate(const Condition& cond, const PolicyFacts& facts) {
  return std::any_of(cond.any.begin(), cond.any.end(),
                     [&](const Match& m) { return holds(m, facts); });
}

}  // namespace ui
