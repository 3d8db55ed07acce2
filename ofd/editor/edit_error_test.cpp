/*
 * Pins the display text of the error kinds, which callers may show to users.
 */
#include "ofd/editor/edit_error.h"

#include <gtest/gtest.h>

namespace ofd {
namespace {

TEST(EditError, DisplayTexts) {
  EXPECT_EQ(EditError::page_not_found().display(), "Page not found");
  EXPECT_EQ(EditError::object_not_found().display(), "Object not found");
  EXPECT_EQ(EditError::object_type_mismatch().display(), "Object type mismatch");
  EXPECT_EQ(EditError::no_state().display(), "No state");
  EXPECT_EQ(EditError::invalid_operation().display(), "Invalid operation");
  // The carried message must not appear in the text: "disk" gives the same result as any other
  // message.
  EXPECT_EQ(EditError::io("disk").display(), "Unknown EditError");
  EXPECT_EQ(EditError::text("x").display(), "Unknown EditError");
}

}  // namespace
}  // namespace ofd
