#include <algorithm>
#include <deque>

#include "ofd/base/xml_escape.h"
#include "ofd/xml/internal/kept_content.h"
#include "ofd/xml/internal/record_desc.h"

namespace ofd::xml {

// A part's text is written back exactly as it was read: only the markup
// characters change. Characters XML forbids (a text an edit added may hold
// them) would make the part unreadable, so they do not go in as they are.
void Writer::escaped(std::string_view text) { append_escaped_xml(out_, text, XmlForbidden::kDropControls); }

void Writer::attribute(std::string_view name, std::string_view value) {
  out_ += ' ';
  out_ += name;
  out_ += "=\"";
  escaped(value);
  out_ += '"';
}

void Writer::child_begins() {
  if (child_starts_ != nullptr) child_starts_->push_back(out_.size());
}

void Writer::text_element(std::string_view name, std::string_view text) {
  child_begins();
  out_ += '<';
  out_ += name;
  if (text.empty()) {
    out_ += "/>";
    return;
  }
  out_ += '>';
  escaped(text);
  out_ += "</";
  out_ += name;
  out_ += '>';
}

void Writer::raw_element(std::string_view xml) {
  child_begins();
  out_ += xml;
}

void Writer::open_wrapper(std::string_view name,
                          const std::vector<std::pair<std::string, std::string>>& attributes) {
  if (wrappers_++ == 0) {
    child_begins();
    wrapped_starts_ = std::exchange(child_starts_, nullptr);
  }
  out_ += '<';
  out_ += name;
  for (const auto& [attr, raw] : attributes) append_kept_attribute(out_, attr, raw);
  out_ += '>';
}

void Writer::close_wrapper(std::string_view name) {
  out_ += "</";
  out_ += name;
  out_ += '>';
  if (--wrappers_ == 0) child_starts_ = std::exchange(wrapped_starts_, nullptr);
}

MapStatus Writer::record(const RecordDesc& desc, std::string_view name, const void* obj) {
  child_begins();
  if (!nesting_.enter(&desc)) return std::unexpected(too_deep(name));

  const KeptXml* kept = desc.kept_of ? desc.kept_of(obj) : nullptr;
  // A field the element did not have is not added while it holds the value
  // reading gave it.
  auto left_out = [&](size_t i) {
    if (kept == nullptr || kept->absent.empty()) return false;
    const FieldDesc& f = desc.fields[i];
    return f.holds_default && std::find(kept->absent.begin(), kept->absent.end(), static_cast<std::int32_t>(i)) !=
                                  kept->absent.end() && f.holds_default(obj);
  };
  out_ += '<';
  out_ += name;
  for (size_t i = 0; i < desc.fields.size(); ++i) {
    const FieldDesc& f = desc.fields[i];
    if (f.form != FieldForm::kAttribute || left_out(i)) continue;
    if (auto st = f.write(*this, obj); !st) return st;
  }
  if (kept != nullptr) {
    for (const auto& [attr, raw] : kept->attributes) append_kept_attribute(out_, attr, raw);
  }
  const size_t mark = out_.size();
  out_ += '>';
  const std::string_view outer = current_;
  current_ = name;
  std::vector<size_t> starts;
  std::vector<int> field_of;
  std::vector<size_t>* outer_starts = std::exchange(child_starts_, &starts);
  for (size_t i = 0; i < desc.fields.size(); ++i) {
    const FieldDesc& f = desc.fields[i];
    if (f.form == FieldForm::kAttribute || left_out(i)) continue;
    if (auto st = f.write(*this, obj); !st) {
      child_starts_ = outer_starts;
      return st;
    }
    field_of.resize(starts.size(), static_cast<int>(i));
  }
  child_starts_ = outer_starts;
  if (kept != nullptr && (!kept->elements.empty() || !kept->order.empty())) {
    const bool has_text = desc.value_field >= 0 && desc.fields[static_cast<size_t>(desc.value_field)].form == FieldForm::kText;
    if (has_text) {
      // Text and elements cannot be told apart here: kept elements follow.
      for (const std::string& xml : kept->elements) out_ += xml;
    } else {
      reorder_children(*kept, mark + 1, starts, field_of);
    }
  }
  current_ = outer;
  if (out_.size() == mark + 1) {
    out_.resize(mark);
    out_ += "/>";
  } else {
    out_ += "</";
    out_ += name;
    out_ += '>';
  }
  nesting_.leave(&desc);
  return {};
}

void Writer::reorder_children(const KeptXml& kept, size_t children_at, const std::vector<size_t>& starts,
                              const std::vector<int>& field_of) {
  const size_t end = out_.size();
  std::vector<std::string_view> written;
  const std::string all = out_.substr(children_at);
  for (size_t i = 0; i < starts.size(); ++i) {
    const size_t from = starts[i] - children_at;
    const size_t to = (i + 1 < starts.size() ? starts[i + 1] : end) - children_at;
    written.emplace_back(std::string_view(all).substr(from, to - from));
  }
  int fields = 0;
  for (int f : field_of) fields = std::max(fields, f + 1);
  std::vector<std::deque<size_t>> queue(static_cast<size_t>(fields));
  for (size_t i = 0; i < field_of.size(); ++i) queue[static_cast<size_t>(field_of[i])].push_back(i);
  std::vector<size_t> last_entry(queue.size(), SIZE_MAX);
  for (size_t k = 0; k < kept.order.size(); ++k) {
    const int f = kept.order[k];
    if (f >= 0 && f < fields) last_entry[static_cast<size_t>(f)] = k;
  }

  // The children in the order read: each entry takes the next element its
  // field wrote, the last entry of a field also the ones added since.
  struct Out {
    std::string_view text;
    int field;  // of the held element before a kept one
  };
  std::vector<Out> result;
  int field_before = -1;
  auto take = [&](size_t f, bool all_left) {
    while (!queue[f].empty()) {
      result.push_back({written[queue[f].front()], static_cast<int>(f)});
      queue[f].pop_front();
      if (!all_left) break;
    }
  };
  if (kept.order.empty()) {
    for (size_t f = 0; f < queue.size(); ++f) take(f, true);
    for (const std::string& xml : kept.elements) result.push_back({xml, fields});
  }
  for (size_t k = 0; k < kept.order.size(); ++k) {
    const int e = kept.order[k];
    if (e < 0) {
      const size_t i = static_cast<size_t>(-1 - e);
      if (i < kept.elements.size()) result.push_back({kept.elements[i], field_before});
      continue;
    }
    if (e >= fields) continue;
    const auto f = static_cast<size_t>(e);
    take(f, last_entry[f] == k);
    field_before = e;
  }
  // Fields the read element did not have go before the first child of a
  // later field.
  for (size_t f = 0; f < queue.size(); ++f) {
    if (queue[f].empty()) continue;
    auto at = std::find_if(result.begin(), result.end(), [&](const Out& o) { return o.field > static_cast<int>(f); });
    std::vector<Out> items;
    for (size_t i : queue[f]) items.push_back({written[i], static_cast<int>(f)});
    result.insert(at, items.begin(), items.end());
  }
  out_.resize(children_at);
  for (const Out& o : result) out_ += o.text;
}

}  // namespace ofd::xml
