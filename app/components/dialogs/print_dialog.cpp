/*
 * Builds the dialog as a node tree from three signals: the print settings and the two page numbers
 * of the range fields. Each render reads the signals into local values and fills the controls from
 * them; the handlers write user input back through the signals. The page numbers live apart from
 * the settings, so they survive a switch to another kind of range, and they are folded into the
 * settings whenever the range kind is active. Confirming passes a copy of the settings to the
 * host, while cancelling or clicking the overlay only calls the close callback.
 */
#include "app/components/dialogs/print_dialog.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "ofd/base/number_text.h"
#include "ui/event.h"
#include "ui/hooks.h"

namespace app {
namespace {

using platform::Orientation;
using platform::PageRange;
using platform::PaperSize;
using platform::PrintSettings;

// The value is what the select reports in its change event and what marks the current choice; the
// label is only shown.
struct PaperOption {
  const char* value;
  const char* label;
};
// The values have to agree with the strings that platform::paper_option_value returns, or the
// select could not show the current size.
constexpr std::array<PaperOption, 5> kPaperOptions{{
    {"A4", "A4 (210 × 297 mm)"},
    {"A3", "A3 (297 × 420 mm)"},
    {"A5", "A5 (148 × 210 mm)"},
    {"Letter", "Letter (216 × 279 mm)"},
    {"Legal", "Legal (216 × 356 mm)"},
}};

// The range of the two page fields, each cut to 32 bits as the range holds them.
PageRange range_of(std::size_t from, std::size_t to) {
  return PageRange::range(static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to));
}

// Buttons given the same name form one group. The checked state comes from the caller's settings,
// so choose has to update those settings for the selection to last.
ui::Node radio(std::string name, bool checked, std::function<void()> choose, std::string label) {
  return ui::h("label")
      .cls("radio-option")
      .child(ui::h("input")
                 .attr("type", "radio")
                 .attr("name", std::move(name))
                 .checked(checked)
                 .on("change", [choose = std::move(choose)](const ui::Event&) { choose(); }))
      .child(ui::h("span").text(std::move(label)));
}

// Returns the block with only its label in it; callers chain the control on as the next child.
ui::Node section(std::string label) {
  return ui::h("div").cls("dialog-section").child(ui::h("label").cls("section-label").text(std::move(label)));
}

}  // namespace

// Rounding hides binary fractions: 1.15 * 100 comes out just below 115 and would otherwise show a
// long tail of digits.
std::string scale_label(double scale) { return ofd::format_f64(std::round(scale * 100)) + "%"; }

ui::Node PrintDialog(const PrintDialogProps& props) {
  auto settings = ui::use_signal(PrintSettings{});
  // Page indexes count from 0 but the fields count from 1, so with current_page 4 both fields
  // start at 5.
  auto from_page = ui::use_signal<std::size_t>(props.current_page + 1);
  auto to_page = ui::use_signal<std::size_t>(props.current_page + 1);

  // A copy for this render only. Handlers run later, when it may be out of date, so they go
  // through the signals instead.
  const PrintSettings s = settings.get();
  const std::size_t from = from_page.get();
  const std::size_t to = to_page.get();
  // Decides both which radio button is checked and whether the two page fields are enabled.
  const bool is_range = s.page_range.kind == PageRange::Kind::kRange;
  // Turns a change to the settings into an event handler. The signal and the change are captured
  // by value because the handler outlives this call, and the change is applied to the settings as
  // they are at that moment, so other options keep their values.
  auto edit = [settings](auto change) {
    return [settings, change](const ui::Event& e) { settings.update([&](PrintSettings& s) { change(s, e); }); };
  };

  // Page fields: a text that is not a whole number changes nothing.
  auto page_field = [&](const char* label, std::size_t value, bool is_from) {
    return ui::h("div")
        .cls("range-input")
        .child(ui::h("label").text(label))
        .child(ui::h("input")
                   .attr("type", "number")
                   .attr("min", "1")
                   .attr("max", std::to_string(props.total_pages))
                   .value(std::to_string(value))
                   .flag("disabled", !is_range)
                   .cls("number-input")
                   .on("input", [settings, from_page, to_page, is_from](const ui::Event& e) {
                     auto parsed = ofd::parse_u64(e.data.value);
                     // Leaves the signal at its last good number, so the range is never built from
                     // text that failed to parse.
                     if (!parsed) return;
                     (is_from ? from_page : to_page).set(*parsed);
                     // The field's own signal is set before this point, because the range is
                     // rebuilt from both: with 3 in the first field, typing 8 in the second gives
                     // 3 to 8. Under another kind of range the settings are left alone, since
                     // writing a range would switch the kind.
                     if (settings.peek().page_range.kind == PageRange::Kind::kRange) {
                       settings.update([&](PrintSettings& s) { s.page_range = range_of(from_page.peek(), to_page.peek()); });
                     }
                   }));
  };

  // The member pointer picks which margin this field edits, so one builder serves all four sides.
  auto margin_field = [&](const char* label, double value, double PrintSettings::*field) {
    return ui::h("div")
        .cls("margin-input")
        .child(ui::h("label").text(label))
        .child(ui::h("input")
                   .attr("type", "number")
                   .attr("step", "1")
                   .value(ofd::format_f64(value))
                   .cls("number-input")
                   .on("input", edit([field](PrintSettings& s, const ui::Event& e) {
                         // Text that does not parse as a number leaves the margin as it was.
                         if (auto v = ofd::parse_f64(e.data.value)) s.*field = *v;
                       })));
  };

  // Built beforehand because the select takes its options as one vector, which is moved into it
  // below.
  std::vector<ui::Node> paper_options;
  for (const PaperOption& o : kPaperOptions) {
    paper_options.push_back(ui::h("option").attr("value", o.value).text(o.label));
  }

  // The box sits inside the overlay, whose click handler closes the dialog. The empty click
  // handler exists for its stop-propagation policy: without it, a click on any control in the box
  // would also reach the overlay and close everything.
  auto dialog =
      ui::h("div")
          .cls("print-dialog")
          .on("click", [](const ui::Event&) {}, ui::Policy::stop_propagation())
          .child(ui::h("h3").cls("dialog-title").text("打印设置"))
          .child(section("打印范围")
                     .child(ui::h("div")
                                .cls("radio-group")
                                .child(radio("print-range", s.page_range.kind == PageRange::Kind::kCurrent,
                                             [settings] { settings.update([](PrintSettings& s) { s.page_range = PageRange::current(); }); },
                                             fmt::format("当前页 (第 {} 页)", props.current_page + 1)))
                                .child(radio("print-range", s.page_range.kind == PageRange::Kind::kAll,
                                             [settings] { settings.update([](PrintSettings& s) { s.page_range = PageRange::all(); }); },
                                             fmt::format("全部页 (共 {} 页)", props.total_pages)))
                                .child(radio("print-range", is_range,
                                             [settings, from_page, to_page] {
                                               settings.update([&](PrintSettings& s) {
                                                 // Takes the numbers the fields hold now, not those
                                                 // of the render, so going to all pages and back
                                                 // restores the range typed before.
                                                 s.page_range = range_of(from_page.peek(), to_page.peek());
                                               });
                                             },
                                             "页码范围"))
                                .child(ui::h("div")
                                           .cls("page-range-inputs")
                                           .child(page_field("从:", from, true))
                                           .child(page_field("到:", to, false)))))
          .child(section("纸张大小")
                     .child(ui::h("select")
                                .cls("form-select")
                                .value(std::string(platform::paper_option_value(s.paper_size)))
                                .on("change", edit([](PrintSettings& s, const ui::Event& e) {
                                      // The event carries the value of the chosen option, such as
                                      // "A4", not its label.
                                      s.paper_size = platform::paper_size_from_option(e.data.value);
                                    }))
                                .children(std::move(paper_options))))
          .child(section("方向").child(
              ui::h("div")
                  .cls("radio-group horizontal")
                  .child(radio("orientation", s.orientation == Orientation::kPortrait,
                               [settings] { settings.update([](PrintSettings& s) { s.orientation = Orientation::kPortrait; }); },
                               "纵向"))
                  .child(radio("orientation", s.orientation == Orientation::kLandscape,
                               [settings] { settings.update([](PrintSettings& s) { s.orientation = Orientation::kLandscape; }); },
                               "横向"))))
          .child(section(scale_label(s.scale))
                     .child(ui::h("input")
                                .attr("type", "range")
                                .cls("range-slider")
                                .attr("min", "0.5")
                                .attr("max", "2")
                                .attr("step", "0.05")
                                .value(ofd::format_f64(s.scale))
                                .on("input", edit([](PrintSettings& s, const ui::Event& e) {
                                      // The section label above is made from the same scale, so it
                                      // follows the slider: 1.15 shows as "115%".
                                      if (auto v = ofd::parse_f64(e.data.value)) s.scale = *v;
                                    }))))
          .child(section("边距 (mm)")
                     .child(ui::h("div")
                                .cls("margin-grid")
                                .child(margin_field("上:", s.margin_top, &PrintSettings::margin_top))
                                .child(margin_field("下:", s.margin_bottom, &PrintSettings::margin_bottom))
                                .child(margin_field("左:", s.margin_left, &PrintSettings::margin_left))
                                .child(margin_field("右:", s.margin_right, &PrintSettings::margin_right))))
          .child(section("份数").child(ui::h("input")
                                            .attr("type", "number")
                                            .attr("min", "1")
                                            .attr("max", "99")
                                            .value(std::to_string(s.copies))
                                            .cls("number-input copies-input")
                                            .on("input", edit([](PrintSettings& s, const ui::Event& e) {
                                                  // Text that does not parse as an unsigned 32-bit
                                                  // number keeps the previous count.
                                                  if (auto v = ofd::parse_u32(e.data.value)) s.copies = *v;
                                                }))))
          .child(ui::h("div")
                     .cls("dialog-buttons")
                     .child(ui::h("button")
                                .cls("dialog-btn cancel-btn")
                                .on("click", [on_close = props.on_close](const ui::Event&) { on_close(); })
                                .text("取消"))
                     .child(ui::h("button")
                                .cls("dialog-btn confirm-btn")
                                .on("click",
                                    [settings, from_page, to_page, on_confirm = props.on_confirm](const ui::Event&) {
                                      // A copy, so the adjustment below changes what the host
                                      // receives but not the dialog's own state.
                                      PrintSettings chosen = settings.peek();
                                      // The printed range is the one the two fields show.
                                      if (chosen.page_range.kind == PageRange::Kind::kRange) {
                                        // Built afresh from the field signals, so the range handed
                                        // over does not depend on an earlier handler having stored
                                        // it. The other kinds pass through unchanged, whatever the
                                        // fields hold.
                                        chosen.page_range = range_of(from_page.peek(), to_page.peek());
                                      }
                                      on_confirm(chosen);
                                    })
                                .text("打印")));

  // The overlay is the parent of the box, so a click on the dimmed area lands here directly and
  // closes, just as the cancel button does.
  return ui::h("div")
      .cls("print-dialog-overlay")
      .on("click", [on_close = props.on_close](const ui::Event&) { on_close(); })
      .child(std::move(dialog));
}

}  // namespace app
