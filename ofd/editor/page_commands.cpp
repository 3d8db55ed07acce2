/*
 * Both commands change the document through the internal page helpers and keep what they need to
 * reverse it: an appended page is remembered by its position, a deleted one is held whole by the
 * command. A helper that fails comes back as an EditError, and a failed execute leaves that state
 * as it was.
 */
#include "ofd/editor/page_commands.h"

#include <fmt/core.h>

#include "ofd/editor/internal/document_access.h"

namespace ofd {

EditStatus AddPageCommand::execute(OfdDocument& document) {
  // Read before the append, since the old count is the index the new page gets: with 3 pages it
  // lands at 3.
  const std::size_t position = internal::page_count(document);
  if (!internal::append_page(document, page_)) return std::unexpected(EditError::invalid_operation());
  added_position_ = position;
  return {};
}

EditStatus AddPageCommand::undo(OfdDocument& document) {
  if (!added_position_) return std::unexpected(EditError::no_state());
  if (!internal::detach_page(document, *added_position_)) {
    return std::unexpected(EditError::invalid_operation());
  }
  return {};
}

DeletePageCommand::DeletePageCommand(std::size_t page_index) : page_index_(page_index) {}

// Defined here because the header only forward-declares DetachedPage, and unique_ptr needs the
// complete type to delete it.
DeletePageCommand::~DeletePageCommand() = default;

EditStatus DeletePageCommand::execute(OfdDocument& document) {
  std::optional<internal::DetachedPage> detached = internal::detach_page(document, page_index_);
  if (!detached) return std::unexpected(EditError::page_not_found());
  removed_ = std::make_unique<internal::DetachedPage>(std::move(*detached));
  return {};
}

EditStatus DeletePageCommand::undo(OfdDocument& document) {
  if (!removed_) return std::unexpected(EditError::no_state());
  if (!internal::reattach_page(document, *removed_)) {
    return std::unexpected(EditError::invalid_operation());
  }
  return {};
}

std::string DeletePageCommand::description() const {
  return fmt::format("删除页面 {}", page_index_);
}

const Page* DeletePageCommand::removed_page() const {
  return removed_ ? &removed_->page : nullptr;
}

}  // namespace ofd
