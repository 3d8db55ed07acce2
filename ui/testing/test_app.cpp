/*
 * Drives component tests from both sides of the host interface. The host half turns each batch
 * into JSON and applies it to the DOM, and it answers file reads from files registered earlier.
 * The app half turns user actions into DOM events, passes any resulting message to the runtime and
 * drains the loop, so work due now is finished when the call returns.
 */
#include "ui/testing/test_app.h"

#include <cstdio>

namespace ui::testing {

void TestHost::apply(const EditBatch& batch) {
  batches_.push_back(batch);
  if (!dom_.apply_json(serialise_batch(batch))) {
    failures_.push_back("batch did not apply: " + dom_.error());
    std::fprintf(stderr, "%s\n", failures_.back().c_str());
  }
}

void TestHost::read_file(const ReadFileRequest& request) {
  reads_.push_back(request);
  FileDataMessage answer;
  answer.request = request.request;
  auto it = files_.find(request.token);
  if (it != files_.end() && request.index < it->second.size() &&
      it->second[request.index].second) {
    answer.ok = true;
    answer.data = *it->second[request.index].second;
  } else {
    answer.error = "NotReadableError";
  }
  // The page answers later, then resets the input.
  loop_.post([this, answer, node = request.node] {
    // The node may be gone by the time this runs, and set_value throws for an unknown id.
    if (dom_.exists(node)) dom_.set_value(node, "");
    if (runtime_) runtime_->receive(serialise_file_data(answer));
  });
}

void TestHost::offer_files(std::uint64_t token,
                           std::vector<std::pair<FileInfo, std::optional<std::string>>> files) {
  files_[token] = std::move(files);
}

TestApp::TestApp() : runtime_(std::make_unique<Runtime>(host_, loop_, 2)) {
  host_.set_runtime(runtime_.get());
}

// The host holds a plain pointer, so it is cleared before the runtime goes; a queued file answer
// tests it for null.
TestApp::~TestApp() {
  host_.set_runtime(nullptr);
  runtime_.reset();
}

void TestApp::mount(Node root) {
  runtime_->mount(std::move(root));
  loop_.run_until_idle();
}

NodeId TestApp::by_id(std::string_view id) {
  auto found = host_.dom().find_id(id);
  if (!found) {
    host_.note_failure("no element with id " + std::string(id));
    return 0;
  }
  return *found;
}

DispatchResult TestApp::fire(NodeId target, const std::string& type, EventData data) {
  DispatchResult r = dom().dispatch(target, type, std::move(data));
  if (r.message) runtime_->receive(serialise_event_message(*r.message));
  loop_.run_until_idle();
  return r;
}

DispatchResult TestApp::click(NodeId target) {
  EventData d;
  d.button = kButtonPrimary;
  return fire(target, "click", d);
}

DispatchResult TestApp::mouse(NodeId target, const std::string& type, int button, int buttons,
                              double offset_x, double offset_y) {
  EventData d;
  if (button >= 0) d.button = button;
  d.buttons = buttons;
  d.offset_x = offset_x;
  d.offset_y = offset_y;
  d.client_x = offset_x;
  d.client_y = offset_y;
  return fire(target, type, d);
}

DispatchResult TestApp::key_down(NodeId target, std::string key, bool ctrl, bool shift) {
  EventData d;
  d.key = std::move(key);
  d.ctrl = ctrl;
  d.shift = shift;
  return fire(target, "keydown", d);
}

DispatchResult TestApp::type_text(NodeId input, std::string text) {
  // Set first, because dispatch fills an empty event value from the property: clearing an input
  // that held "ab" would otherwise send "ab".
  dom().set_value(input, text);
  EventData d;
  d.value = std::move(text);
  return fire(input, "input", d);
}

DispatchResult TestApp::choose_files(
    NodeId input, std::vector<std::pair<FileInfo, std::optional<std::string>>> files) {
  EventData d;
  if (!files.empty()) {
    d.files_token = next_token_++;
    for (const auto& f : files) d.files.push_back(f.first);
    // Offered before the event fires, since a read request can arrive while fire drains the loop.
    // The infos are copied above, before this move empties the vector.
    host_.offer_files(d.files_token, std::move(files));
  }
  return fire(input, "change", d);
}

std::vector<std::string> TestApp::take_log() {
  std::vector<std::string> out = dom().log();
  dom().clear_log();
  return out;
}

}  // namespace ui::testing
