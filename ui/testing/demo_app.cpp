/*
 * Builds a root with four small components, each keeping its state in its own signals. Handlers
 * capture signal handles and write to them, and the following render reads the signals to produce
 * new nodes. A chosen file takes one step more: the change handler starts a read, and its callback
 * writes the status later.
 */
#include "ui/testing/demo_app.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ui/event.h"
#include "ui/hooks.h"
#include "ui/task.h"

namespace ui::testing {
namespace {

Node Counter() {
  auto count = use_signal(0);
  const int n = count.get();
  return fragment({
      h("button").id("counter-inc").text("+").on("click", [count](const Event&) {
        count.update([](int& v) { ++v; });
      }),
      h("span").id("counter-value").text(std::to_string(n)),
      svg("svg").id("overlay").attr("width", "200").attr("height", "20").child(
          svg("rect").id("marker").attr("x", std::to_string(n * 10)).attr("width", "10")
              .attr("height", "10")),
  });
}

Node NameInput() {
  auto name = use_signal(std::string());
  return fragment({
      h("input").id("name-input").attr("type", "text").value(name.get())
          .on("input", [name](const Event& e) { name.set(e.data.value); }),
      h("span").id("name-echo").text(name.get()),
  });
}

Node KeyedList() {
  auto items = use_signal(std::vector<std::string>{"alpha", "beta", "gamma"});
  auto added = use_signal(0);
  std::vector<Node> rows;
  // The callback may only read: writing `items` while with() holds it stops the program. Each text
  // is also the row's key, so texts must stay distinct for rows to be matched after a rotation.
  items.with([&](const std::vector<std::string>& v) {
    for (const std::string& item : v) rows.push_back(h("li").cls("item").key(item).text(item));
  });
  return fragment({
      h("ul").id("list").children(std::move(rows)),
      h("button").id("list-rotate").text("rotate").on("click", [items](const Event&) {
        items.update([](std::vector<std::string>& v) {
          // An empty list has no begin() + 1 to rotate to.
          if (!v.empty()) std::rotate(v.begin(), v.begin() + 1, v.end());
        });
      }),
      h("button").id("list-add").text("add").on("click", [items, added](const Event&) {
        // Numbers come from a counter of their own, so each added text, and thus its key, is new:
        // "item 1", then "item 2".
        int n = added.peek() + 1;
        added.set(n);
        items.update([n](std::vector<std::string>& v) { v.push_back("item " + std::to_string(n)); });
      }),
  });
}

Node FilePicker() {
  auto status = use_signal(std::string("none"));
  return fragment({
      h("input").id("file-input").attr("type", "file").attr("accept", ".ofd")
          .on("change", [status](const Event& e) {
            // A cancelled choice keeps the old status, and front() needs at least one file.
            if (e.data.files.empty()) return;
            // Copied because the callback runs after this handler has returned, when the event may
            // be gone.
            std::string name = e.data.files.front().name;
            read_event_file(e, 0, [status, name](std::optional<std::string> bytes) {
              status.set(bytes ? name + ": " + std::to_string(bytes->size()) + " bytes"
                               : std::string("read failed"));
            });
          }),
      h("span").id("file-status").text(status.get()),
  });
}

Node DemoApp() {
  auto last_key = use_signal(std::string());
  // Key s with Ctrl held is what the policy below prevents; the handler records the key either
  // way.
  Match ctrl_s;
  ctrl_s.keys = {"s"};
  ctrl_s.ctrl = true;
  return h("div").cls("demo-app").attr("tabindex", "0")
      .on("keydown", [last_key](const Event& e) { last_key.set(e.data.key); },
          Policy{Condition::when(ctrl_s), Condition::never()})
      .child(component(Counter))
      .child(component(NameInput))
      .child(component(KeyedList))
      .child(h("div").id("svg-holder").inner_html(
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\">"
          "<rect id=\"raw-rect\" width=\"40\" height=\"40\" fill=\"#3b82f6\"/></svg>"))
      .child(component(FilePicker))
      .child(h("span").id("key-status").text(last_key.get()));
}

}  // namespace

Node demo_app() { return component(DemoApp); }

}  // namespace ui::testing
