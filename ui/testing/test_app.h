// TestApp: a runtime mounted on the in-memory DOM with a virtual-clock
// loop, for component tests without a display.
//
//   ui::testing::TestApp app;
//   app.mount(ui::component(Counter, CounterProps{0}));
//   app.click(app.by_id("inc"));
//   EXPECT_EQ(app.dom().text(app.by_id("value")), "1");
//
// Every batch travels as JSON text through the TestDom, and every event as
// a JSON message through Runtime::receive, as with the desktop host.
#ifndef UI_TESTING_TEST_APP_H_
#define UI_TESTING_TEST_APP_H_

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/host.h"
#include "ui/runtime.h"
#include "ui/testing/test_dom.h"
#include "ui/testing/test_loop.h"

namespace ui::testing {

class TestHost : public Host {
 public:
  explicit TestHost(TestLoop& loop) : loop_(loop) {}
  void apply(const EditBatch& batch) override;
  void read_file(const ReadFileRequest& request) override;

  TestDom& dom() { return dom_; }
  const std::vector<EditBatch>& batches() const { return batches_; }
  const std::vector<ReadFileRequest>& reads() const { return reads_; }
  // Registers the files a change event offers under `token`: (info, bytes),
  // bytes nullopt for a file whose read fails.
  void offer_files(std::uint64_t token,
                   std::vector<std::pair<FileInfo, std::optional<std::string>>> files);
  void set_runtime(Runtime* runtime) { runtime_ = runtime; }
  // Faults seen by the host (a batch that did not apply, a missing
  // element); tests expect none.
  const std::vector<std::string>& failures() const { return failures_; }
  void note_failure(std::string what) const { failures_.push_back(std::move(what)); }

 private:
  TestLoop& loop_;
  TestDom dom_;
  std::vector<EditBatch> batches_;
  std::vector<ReadFileRequest> reads_;
  std::map<std::uint64_t, std::vector<std::pair<FileInfo, std::optional<std::string>>>> files_;
  Runtime* runtime_ = nullptr;
  mutable std::vector<std::string> failures_;
};

class TestApp {
 public:
  TestApp();
  ~TestApp();

  Runtime& runtime() { return *runtime_; }
  TestLoop& loop() { return loop_; }
  TestHost& host() { return host_; }
  TestDom& dom() { return host_.dom(); }
  const std::vector<std::string>& failures() const { return host_.failures(); }

  void mount(Node root);
  // The element with this id attribute; fails the test when there is none.
  NodeId by_id(std::string_view id);

  // Dispatches an event like the page and runs the loop until idle.
  DispatchResult fire(NodeId target, const std::string& type, EventData data = {});
  DispatchResult click(NodeId target);
  DispatchResult mouse(NodeId target, const std::string& type, int button, int buttons,
                       double offset_x = 0, double offset_y = 0);
  DispatchResult key_down(NodeId target, std::string key, bool ctrl = false, bool shift = false);
  // Types `text` into an input (its value becomes `text`) and fires "input".
  DispatchResult type_text(NodeId input, std::string text);
  // Chooses files in a file input and fires "change".
  DispatchResult choose_files(NodeId input,
                              std::vector<std::pair<FileInfo, std::optional<std::string>>> files);

  // describe_edit() of the edits applied since the last call.
  std::vector<std::string> take_log();

 private:
  TestLoop loop_;
  TestHost host_{loop_};
  std::unique_ptr<Runtime> runtime_;
  std::uint64_t next_token_ = 1;
};

}  // namespace ui::testing

#endif  // UI_TESTING_TEST_APP_H_
