// The unsaved-changes question on a private Xvfb display: its texts, its
// buttons in order with save as the default, and each way of answering.
#include "platform/unsaved_changes_dialog.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/testing/private_display.h"
#include "platform/testing/scoped_env.h"

namespace platform {
namespace {

const UnsavedChangesTexts kTexts{"未保存的更改", "文档有尚未保存的更改。是否先保存？", "保存", "不保存",
                                 "取消"};

// The labels of the dialog's buttons, in order.
std::vector<std::string> button_labels(GtkWidget* dialog) {
  std::vector<std::string> labels;
  GtkWidget* area = gtk_dialog_get_action_area(GTK_DIALOG(dialog));
  GList* children = gtk_container_get_children(GTK_CONTAINER(area));
  for (GList* it = children; it != nullptr; it = it->next) {
    if (GTK_IS_BUTTON(it->data)) labels.emplace_back(gtk_button_get_label(GTK_BUTTON(it->data)));
  }
  // Only the list cells belong to the caller; the buttons stay owned by the dialog.
  g_list_free(children);
  return labels;
}

// Shows the question, checks what it shows, then answers with `response`
// (a button's response, or GTK_RESPONSE_DELETE_EVENT for the window closed).
bool answers(int response, UnsavedChangesChoice expected) {
  // Set from inside the dialog's nested loop: the timer's callback runs while ask_unsaved_changes
  // waits in gtk_dialog_run, so the findings come out through this captured variable.
  bool shown_right = false;
  testing::DialogAnswerer a{GTK_TYPE_MESSAGE_DIALOG, [&](GtkWidget* d) {
    gchar* text = nullptr;
    g_object_get(d, "text", &text, nullptr);
    // The expected order is the one in which the dialog adds its buttons: discard, cancel, save.
    shown_right = text != nullptr && kTexts.question == text &&
                  kTexts.title == gtk_window_get_title(GTK_WINDOW(d)) &&
                  gtk_window_get_modal(GTK_WINDOW(d)) &&
                  button_labels(d) == std::vector<std::string>{"不保存", "取消", "保存"} &&
                  gtk_widget_has_default(gtk_dialog_get_widget_for_response(GTK_DIALOG(d),
                                                                            GTK_RESPONSE_ACCEPT));
    g_free(text);
    if (!shown_right) std::fputs("texts, buttons or default wrong\n", stderr);
    // Sent even after a failed check, so that gtk_dialog_run returns and the failure is reported
    // instead of the child hanging.
    gtk_dialog_response(GTK_DIALOG(d), response);
    return true;
  }};
  // The timer keeps only the address of `a`, so `a` must outlive it; the callback's true removes
  // the timer before the dialog's loop ends. It has to be started first because the next call
  // blocks.
  testing::answer_dialog(a);
  const UnsavedChangesChoice choice = ask_unsaved_changes(kTexts);
  if (choice != expected) std::fputs("wrong choice\n", stderr);
  return shown_right && choice == expected;
}

class UnsavedChangesDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The threadsafe style runs the test program anew for each child, so every case initialises
    // GTK in a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (!testing::have_xvfb()) GTEST_SKIP() << "Xvfb is not installed";
  }
};

TEST_F(UnsavedChangesDialogTest, EachAnswerGivesItsChoice) {
  struct Case {
    int response;
    UnsavedChangesChoice choice;
  };
  // 1 is the value of kDiscardResponse, which is private to the dialog's source; the two must stay
  // equal.
  const Case cases[] = {
      {GTK_RESPONSE_ACCEPT, UnsavedChangesChoice::kSave},
      {1, UnsavedChangesChoice::kDiscard},
      {GTK_RESPONSE_CANCEL, UnsavedChangesChoice::kCancel},
      {GTK_RESPONSE_DELETE_EVENT, UnsavedChangesChoice::kCancel},  // Escape, the close button
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.response);
    // The exit code carries the result: 0 when all checks held, 1 when one failed, 2 when Xvfb did
    // not start, 3 when no dialog appeared.
    EXPECT_EXIT(testing::run_on_display([&](const auto&) { return answers(c.response, c.choice); }),
                ::testing::ExitedWithCode(0), "");
  }
}

TEST(UnsavedChangesDialog, WithoutADisplayItIsCancelled) {
  // Both variables must go, since GTK could otherwise still reach an X11 or a Wayland display.
  testing::ScopedEnv display("DISPLAY", std::nullopt);
  testing::ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
  ::testing::internal::CaptureStderr();
  // Runs in the test process itself, because no dialog is created once gtk_init_check has failed.
  EXPECT_EQ(ask_unsaved_changes(kTexts), UnsavedChangesChoice::kCancel);
  ::testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace platform
