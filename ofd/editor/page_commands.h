// The undoable changes to the page list: adding a page at the end and
// deleting a page together with its annotation list.
#ifndef OFD_EDITOR_PAGE_COMMANDS_H_
#define OFD_EDITOR_PAGE_COMMANDS_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "ofd/editor/edit_command.h"
#include "ofd/model/page.h"

namespace ofd {

namespace internal {
struct DetachedPage;
}

// Appends a copy of a page with a new page reference; undo removes the page
// at the position execute added it.
class AddPageCommand : public EditCommand {
 public:
  explicit AddPageCommand(Page page) : page_(std::move(page)) {}

  [[nodiscard]] EditStatus execute(OfdDocument& document) override;
  // Fails with NoState before any execute, and with InvalidOperation when
  // the added position is no longer a page.
  [[nodiscard]] EditStatus undo(OfdDocument& document) override;
  std::string description() const override { return "添加页面"; }

  std::optional<std::size_t> added_position() const { return added_position_; }

 private:
  std::optional<std::size_t> added_position_;
  Page page_;
};

// Deletes the page at a position with its page reference and annotation
// list; undo puts all of them back at that position, so redo deletes the
// same page again.
class DeletePageCommand : public EditCommand {
 public:
  explicit DeletePageCommand(std::size_t page_index);
  ~DeletePageCommand() override;

  [[nodiscard]] EditStatus execute(OfdDocument& document) override;
  // Fails with NoState before any execute, and with InvalidOperation when
  // the page cannot go back to its position.
  [[nodiscard]] EditStatus undo(OfdDocument& document) override;
  std::string description() const override;

  // The page the last execute removed, or nullptr.
  const Page* removed_page() const;

 private:
  std::unique_ptr<internal::DetachedPage> removed_;
  std::size_t page_index_;
};

}  // namespace ofd

#endif  // OFD_EDITOR_PAGE_COMMANDS_H_
