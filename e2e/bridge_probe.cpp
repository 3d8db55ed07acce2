// A window that speaks the edit protocol without a component runtime: it
// sends fixed edit batches and writes every page message it receives, as the
// protocol parser understood it, into a log element of the page. The bridge
// tests read that log through WebDriver, so they see exactly what reached
// C++ (event data, listener lists after the prevent/stop policies, file
// bytes) and what the page did with each edit.
#include <chrono>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "ui/desktop/desktop_host.h"
#include "ui/protocol/json.h"
#include "ui/protocol/messages.h"
#include "ui/protocol/policy.h"

namespace {

using ui::Condition;
using ui::Edit;
using ui::EditOp;
using ui::Match;
using ui::NodeId;
using ui::Policy;

enum : NodeId {
  kRoot = 1,
  kScaled,
  kText,
  kFile,
  kLog,
  kLogText,
  kStopper,
  kStopperLabel,
  kLink,
  kLinkLabel,
  kRaw,
  kFocusTarget,
  kPolicyBox,
  kBlankLink,
  kBlankLinkLabel,
  kFileLink,
  kFileLinkLabel,
  kTricky,
  kTrickyText,
  kPolicyCases = 100,  // case i: element 100 + 2i, its child span 101 + 2i
};

// One prevent condition per element; the page evaluates it in JavaScript,
// the probe again in C++ (ui::evaluate), and the test compares the two.
std::vector<Condition> policy_cases() {
  auto when = [](auto&& set) {
    Match m;
    set(m);
    return Condition::when(std::move(m));
  };
  Condition shift_or_alt = when([](Match& m) { m.shift = true; });
  Match alt;
  alt.alt = true;
  shift_or_alt.or_when(alt);
  return {
      when([](Match& m) { m.keys = {"Enter", "s"}; }),
      when([](Match& m) {
        m.keys = {"s"};
        m.ctrl = true;
      }),
      when([](Match& m) { m.button = ui::kButtonSecondary; }),
      when([](Match& m) { m.buttons_any = ui::kHeldPrimary; }),
      when([](Match& m) { m.buttons_none = ui::kHeldPrimary; }),
      when([](Match& m) { m.editable = false; }),
      when([](Match& m) { m.self = true; }),
      when([](Match& m) { m.data_eq = {{"mode", "a"}}; }),
      when([](Match& m) { m.data_ne = {{"mode", "a"}}; }),
      shift_or_alt,
      Condition::never(),
      Condition::always(),
      // The data conditions again, on elements of the other mode.
      when([](Match& m) { m.data_eq = {{"mode", "a"}}; }),
      when([](Match& m) { m.data_ne = {{"mode", "a"}}; }),
  };
}

std::string case_mode(std::size_t i) { return i % 2 == 1 ? "a" : "b"; }

// Short forms of the protocol's own edit factories, with the defaults the
// fixed batches below use.
Edit create(NodeId id, std::string tag, ui::Namespace ns = ui::Namespace::kHtml) {
  return Edit::create(id, std::move(tag), ns);
}
Edit text(NodeId id, std::string value) { return Edit::text(id, std::move(value)); }
Edit insert(NodeId parent, NodeId id) { return Edit::insert(parent, id, 0); }
Edit attr(NodeId id, std::string name, std::string value) {
  return Edit::attr(id, std::move(name), std::move(value));
}
Edit style(NodeId id, std::string name, std::string value) {
  return Edit::style(id, std::move(name), std::move(value));
}
Edit listen(NodeId id, std::string event, Policy policy = {}) {
  return Edit::listen(id, std::move(event), std::move(policy));
}
Edit set_text(NodeId id, std::string value) { return Edit::set_text(id, std::move(value)); }
Edit html(NodeId id, std::string markup) { return Edit::html(id, std::move(markup)); }

constexpr const char* kTrickyString =
    "q\" b\\ ')); document.title='x'; (' </script><b>x</b> \u2028\u2029 \u00e9\u6587 "
    "\U0001F600 \x01\t end";

std::vector<Edit> first_batch() {
  Match with_ctrl;
  with_ctrl.ctrl = true;
  Match busy;
  busy.data_eq = {{"busy", "1"}};
  std::vector<Edit> edits = {
      create(kRoot, "div"), attr(kRoot, "id", "probe"), listen(kRoot, "click"),
      // A CSS-scaled box: pointer offsets must come back in its own,
      // unscaled coordinates.
      create(kScaled, "div"), attr(kScaled, "id", "scaled"),
      style(kScaled, "width", "200px"), style(kScaled, "height", "100px"),
      style(kScaled, "transform", "scale(2)"), style(kScaled, "transform-origin", "0 0"),
      style(kScaled, "background", "#cde"), style(kScaled, "margin-bottom", "120px"),
      attr(kScaled, "data-busy", "0"),
      listen(kScaled, "mousedown", Policy::prevent_default()),
      listen(kScaled, "mousemove", Policy{Condition::when(busy), {}}),
      listen(kScaled, "mouseup"),
      listen(kScaled, "wheel", Policy{Condition::when(with_ctrl), {}}),
      listen(kScaled, "contextmenu", Policy::prevent_default()),
      create(kText, "input"), attr(kText, "id", "text"), listen(kText, "input"),
      listen(kText, "keydown"),
      create(kFile, "input"), attr(kFile, "id", "file"), attr(kFile, "type", "file"),
      attr(kFile, "accept", ".ofd"), listen(kFile, "change"),
      // A fixed place, so a test without WebDriver can click it.
      style(kFile, "position", "fixed"), style(kFile, "right", "0"), style(kFile, "top", "0"),
      style(kFile, "width", "200px"), style(kFile, "height", "40px"),
      create(kStopper, "button"), attr(kStopper, "id", "stopper"),
      listen(kStopper, "click", Policy::stop_propagation()),
      text(kStopperLabel, "stop here"),
      create(kLink, "a"), attr(kLink, "id", "link"), attr(kLink, "href", "https://example.com/"),
      text(kLinkLabel, "away"),
      create(kRaw, "div"), attr(kRaw, "id", "raw"),
      // Markup that would run script or fetch if the page allowed it.
      html(kRaw,
           "<img id=\"evil\" src=\"x\" onerror=\"this.setAttribute('data-ran','1')\">"
           "<img id=\"remote\" src=\"http://127.0.0.1:9/x.png\">"
           "<img id=\"inline\" src=\"data:image/gif;base64,R0lGODlhAQABAAAAACw=\">"
           "<script>document.documentElement.setAttribute('data-script','1')</script>"
           "<svg id=\"raw-svg\" width=\"10\" height=\"10\"><rect width=\"10\" height=\"10\" "
           "style=\"fill:#f00\"/></svg>"),
      create(kFocusTarget, "input"), attr(kFocusTarget, "id", "focused"),
      attr(kFocusTarget, "autofocus", ""),
      create(kLog, "pre"), attr(kLog, "id", "log"), text(kLogText, ""),
      insert(ui::kRootNode, kRoot), insert(kRoot, kScaled), insert(kRoot, kText),
      insert(kRoot, kFile), insert(kRoot, kStopper), insert(kStopper, kStopperLabel),
      insert(kRoot, kLink), insert(kLink, kLinkLabel), insert(kRoot, kRaw),
      insert(kRoot, kFocusTarget), insert(kRoot, kLog), insert(kLog, kLogText),
      create(kPolicyBox, "div"), attr(kPolicyBox, "id", "policies"), insert(kRoot, kPolicyBox),
      // Links the user may click: a web site in a new window, a local file.
      create(kBlankLink, "a"), attr(kBlankLink, "id", "blank-link"),
      attr(kBlankLink, "href", "https://example.org/maker"), attr(kBlankLink, "target", "_blank"),
      text(kBlankLinkLabel, "maker"), insert(kBlankLink, kBlankLinkLabel),
      insert(kRoot, kBlankLink),
      create(kFileLink, "a"), attr(kFileLink, "id", "file-link"),
      attr(kFileLink, "href", "file:///etc/hostname"), attr(kFileLink, "target", "_blank"),
      text(kFileLinkLabel, "file"), insert(kFileLink, kFileLinkLabel), insert(kRoot, kFileLink),
      // Text that would break out of a script or markup context if it were
      // ever pasted into one.
      create(kTricky, "span"), attr(kTricky, "id", "tricky"),
      attr(kTricky, "title", kTrickyString), text(kTrickyText, kTrickyString),
      insert(kTricky, kTrickyText), insert(kRoot, kTricky),
  };
  const auto cases = policy_cases();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const NodeId el = kPolicyCases + 2 * i;
    const NodeId child = el + 1;
    for (Edit e : {create(el, "div"), attr(el, "class", "policy-case"),
                   attr(el, "data-case", std::to_string(i)), attr(el, "data-mode", case_mode(i)),
                   listen(el, "keydown", Policy{cases[i], {}}),
                   listen(el, "mousedown", Policy{cases[i], {}}), create(child, "span"),
                   attr(child, "contenteditable", "true"),
                   insert(el, child), insert(kPolicyBox, el)}) {
      edits.push_back(std::move(e));
    }
  }
  return edits;
}

std::string hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

class Probe {
 public:
  Probe(ui::desktop::DesktopHost& host, bool echo) : host_(host), echo_(echo) {}

  void start() { send(first_batch()); }

  // Logs "tick" every 100 ms through the host's loop: a test sees the ticks
  // stop while a modal dialog holds the loop's wake-ups.
  void tick() {
    host_.loop().post_after(std::chrono::milliseconds(100), [this] {
      log({{"tick", ++ticks_}});
      tick();
    });
  }

  void receive(std::string_view text) {
    const auto message = ui::parse_page_message(text);
    if (!message) {
      log({{"malformed", std::string(text.substr(0, 200))}});
      return;
    }
    if (std::holds_alternative<ui::ReadyMessage>(*message)) {
      log({{"ready", true}});
    } else if (const auto* event = std::get_if<ui::EventMessage>(&*message)) {
      on_event(*event);
    } else if (const auto* file = std::get_if<ui::FileDataMessage>(&*message)) {
      log_file(*file, "text");
    }
  }

  // `via`: "upload" for bytes posted to the page's address, "text" for the
  // file_data JSON text.
  void log_file(const ui::FileDataMessage& file, std::string_view via) {
    const std::size_t tail = file.data.size() > 8 ? file.data.size() - 8 : 0;
    log({{"file_data", file.request},
         {"ok", file.ok},
         {"size", file.data.size()},
         {"head", hex(file.data.substr(0, 8))},
         {"tail", hex(file.data.substr(tail))},
         {"via", via},
         {"error", file.error}});
  }

 private:
  void on_event(const ui::EventMessage& event) {
    const NodeId first = event.listeners.empty() ? 0 : event.listeners.front();
    if (first >= kPolicyCases) {
      const std::size_t i = (first - kPolicyCases) / 2;
      ui::PolicyFacts facts;
      facts.key = event.data.key;
      facts.ctrl = event.data.ctrl;
      facts.shift = event.data.shift;
      facts.alt = event.data.alt;
      facts.meta = event.data.meta;
      facts.button = event.data.button;
      facts.buttons = event.data.buttons;
      facts.editable = event.data.editable;
      facts.self = event.target == first;
      facts.data = [i](const std::string& name) -> std::optional<std::string> {
        if (name == "mode") return case_mode(i);
        if (name == "case") return std::to_string(i);
        return std::nullopt;
      };
      log({{"policy_case", i}, {"cpp_prevent", ui::evaluate(policy_cases()[i], facts)}});
      return;
    }
    log({{"event", event.event},
         {"target", event.target},
         {"listeners", event.listeners},
         {"data", ui::event_data_to_json(event.data)}});
    if (event.event == "mousedown" && event.listeners.front() == kScaled) {
      send({attr(kScaled, "data-busy", "1")});
    } else if (event.event == "mouseup" && event.listeners.front() == kScaled) {
      send({attr(kScaled, "data-busy", "0")});
    } else if (event.event == "change" && event.data.files_token != 0) {
      for (std::uint32_t i = 0; i < event.data.files.size(); ++i) {
        host_.read_file({++requests_, event.data.files_token, i, event.listeners.front()});
      }
    }
  }

  void log(const nlohmann::json& line) {
    const std::string text = line.dump() + "\n";
    if (echo_) {
      std::fputs(text.c_str(), stdout);
      std::fflush(stdout);
    }
    log_ += text;
    send({set_text(kLogText, log_)});
  }

  void send(std::vector<Edit> edits) {
    ui::EditBatch batch;
    batch.seq = ++seq_;
    batch.edits = std::move(edits);
    host_.apply(batch);
  }

  ui::desktop::DesktopHost& host_;
  bool echo_;
  std::uint64_t ticks_ = 0;
  std::string log_;
  std::uint64_t seq_ = 0;
  std::uint64_t requests_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  const auto launch = ui::desktop::take_launch_flags(args);
  ui::desktop::WindowSettings settings;
  settings.title = "Bridge Probe";
  settings.maximized = true;
  auto host = ui::desktop::DesktopHost::create(settings, launch);
  if (!host) {
    std::fprintf(stderr, "%s\n", host.error().c_str());
    return 1;
  }
  // --echo: log lines also go to standard output; --tick: log a tick every
  // 100 ms. Both serve tests that run without WebDriver.
  const auto has = [&](std::string_view flag) {
    for (const auto& a : args) {
      if (a == flag) return true;
    }
    return false;
  };
  Probe probe(**host, has("--echo"));
  (*host)->set_receiver([&probe](std::string_view text) { probe.receive(text); });
  (*host)->set_file_receiver(
      [&probe](const ui::FileDataMessage& file) { probe.log_file(file, "upload"); });
  probe.start();
  if (has("--tick")) probe.tick();
  (*host)->run();
  return 0;
}
