/*
 * Builds the lower-cased text together with two per-byte maps back to the stored text. ASCII input
 * is lowered in place and leaves the maps empty; other input goes through ICU, whose edit record
 * shows whether byte offsets moved and, if so, fills the maps. The range lookup depends on the
 * maps left by the latest assign, so text and offsets must come from the same call.
 */
#include "app/components/dialogs/lowered_text.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/edits.h>
#include <unicode/stringpiece.h>

namespace app {
namespace {

// The cast matters where char is signed: bytes from 0x80 up would be negative there and pass as
// ASCII.
bool is_ascii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

void LoweredText::assign(std::string_view text) {
  // The sink below appends, and empty maps mean unchanged offsets, so leftovers of an earlier text
  // would corrupt both.
  lowered_.clear();
  from_begin_.clear();
  from_end_.clear();
  // Most page text is ASCII or has no letter case (Chinese): the fast path
  // keeps every offset where it was.
  if (is_ascii(text)) {
    lowered_.assign(text);
    for (char& c : lowered_) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return;
  }
  icu::Edits edits;
  UErrorCode err = U_ZERO_ERROR;
  icu::StringByteSink<std::string> sink(&lowered_, static_cast<int32_t>(text.size()));
  icu::CaseMap::utf8ToLower("", 0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), sink,
                            &edits, err);
  if (U_FAILURE(err)) {
    // Replaces whatever ICU had already written; with the maps still empty, offsets then match the
    // stored text.
    lowered_.assign(text);
    return;
  }
  // Lengths are compared change by change, because one character that grows and another that
  // shrinks could leave the total equal. "Ä" to "ä" is two bytes both ways and needs no map.
  bool same_offsets = true;
  for (auto it = edits.getFineChangesIterator(); it.next(err);) {
    if (it.oldLength() != it.newLength()) {
      same_offsets = false;
      break;
    }
  }
  if (same_offsets) return;

  from_begin_.resize(lowered_.size());
  from_end_.resize(lowered_.size());
  // This iterator also yields the unchanged stretches, so every lowered byte gets an entry. For
  // "ABİc" the begins are 0 1 2 2 2 4 and the ends 1 2 4 4 4 5.
  for (auto it = edits.getFineIterator(); it.next(err);) {
    const auto src = static_cast<std::uint32_t>(it.sourceIndex());
    const auto dst = static_cast<std::size_t>(it.destinationIndex());
    const auto n = static_cast<std::size_t>(it.newLength());
    for (std::size_t i = 0; i < n; ++i) {
      if (it.hasChange()) {
        // One stored character became these bytes.
        from_begin_[dst + i] = src;
        from_end_[dst + i] = src + static_cast<std::uint32_t>(it.oldLength());
      } else {
        from_begin_[dst + i] = src + static_cast<std::uint32_t>(i);
        from_end_[dst + i] = src + static_cast<std::uint32_t>(i) + 1;
      }
    }
  }
}

SourceRange LoweredText::source_range(std::size_t begin, std::size_t end) const {
  // Without maps the range passes through unchanged. Otherwise the first byte gives the begin and
  // the last byte, at end - 1, gives the end.
  if (from_begin_.empty()) return {begin, end};
  return {from_begin_[begin], from_end_[end - 1]};
}

std::string lower_case(std::string_view text) {
  LoweredText t;
  t.assign(text);
  return t.text();
}

}  // namespace app
