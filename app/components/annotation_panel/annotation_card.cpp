/*
 * Draws one annotation as a card and turns clicks and keys into calls to the handlers in its
 * props. Two signals hold the edit state: is_editing chooses between the remark text and a
 * textarea, and edit_text holds the draft. The edit button fills the draft and opens the textarea;
 * saving passes the draft to on_update_remark, cancelling drops it, and both close the textarea.
 * The card never alters the annotation itself, so a stored remark appears only once new props
 * bring it.
 */
#include "app/components/annotation_panel/annotation_card.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "app/actions/view_actions.h"
#include "app/state/app_state.h"
#include "app/state/draw_tool.h"
#include "ui/event.h"
#include "ui/hooks.h"

namespace app {
namespace {

// Given to every control inside the card; without it a click would travel on to the card's own
// handler, so pressing delete would also select the annotation.
const ui::Policy kOwnClick = ui::Policy::stop_propagation();

}  // namespace

ui::Node AnnotationCard(const AnnotationCardProps& props) {
  auto is_editing = ui::use_signal(false);
  auto edit_text = ui::use_signal(std::string());
  const LanguagePack& lang = current_language(ui::use_context<AppState>());

  const ofd::Annotation& a = props.annotation;
  bool selected = std::find(props.selected_ids.begin(), props.selected_ids.end(), a.id) !=
                  props.selected_ids.end();
  DrawTool tool = annotation_to_draw_tool(a.annot_type, a.subtype);
  std::string type_label =
      fmt::format("{} {}", draw_tool_icon(tool), lang.text(draw_tool_key(tool)));
  // Only a missing creator becomes "Unknown"; an empty one is shown as it is. For the date and the
  // remark, missing and empty count as the same.
  std::string creator = a.creator.value_or("Unknown");
  std::string date = a.last_mod_date.value_or("");
  std::string remark = a.remark.value_or("");

  // Handlers run after this function has returned, so the id and callback are captured by value
  // and not through `a`, which refers into the props. The draft is read at the time of the call
  // and so includes the latest input.
  auto save = [id = a.id, edit_text, is_editing, on_update = props.on_update_remark] {
    on_update(id, edit_text.peek());
    is_editing.set(false);
  };
  auto cancel = [edit_text, is_editing] {
    is_editing.set(false);
    // save leaves its draft behind, which does not matter because the edit button overwrites it
    // before the textarea opens again.
    edit_text.set(std::string());
  };

  ui::Node actions = ui::h("div").cls("annotation-actions");
  if (selected) {
    actions.child(ui::h("button")
                      .cls("annotation-edit-btn")
                      .attr("title", "编辑备注")
                      .text("✏️")
                      .on("click",
                          [edit_text, is_editing, remark](const ui::Event&) {
                            // Starts from the remark as this render showed it, and fills the draft
                            // before the textarea appears.
                            edit_text.set(remark);
                            is_editing.set(true);
                          },
                          kOwnClick));
  }
  // Present whether or not the card is selected; selection changes only its look.
  actions.child(ui::h("button")
                    .cls(fmt::format("annotation-delete-btn {}", selected ? "delete-active" : ""))
                    .attr("title", "删除")
                    .text(selected ? "🗑️" : "✕")
                    .on("click", [id = a.id, on_delete = props.on_delete](const ui::Event&) { on_delete(id); },
                        kOwnClick));

  ui::Node remark_block = ui::h("div").cls("annotation-remark");
  // Looks at is_editing alone, so losing the selection removes the edit button but does not by
  // itself close an open textarea.
  if (is_editing.get()) {
    // The textarea's empty click handler exists to carry kOwnClick, so that clicking into the text
    // does not select the card.
    ui::Node area =
        ui::h("textarea")
            .cls("annotation-textarea")
            .value(edit_text.get())
            .attr("placeholder", "输入备注内容...")
            .autofocus()
            .on("input", [edit_text](const ui::Event& e) { edit_text.set(e.data.value); })
            .on("keydown",
                [save, cancel](const ui::Event& e) {
                  // The Enter that ends an input method's composition picks
                  // the composed text; it does not store the remark.
                  if (e.data.key == "Enter" && !e.data.composing) {
                    save();
                  } else if (e.data.key == "Escape") {
                    cancel();
                  }
                })
            .on("click", [](const ui::Event&) {}, kOwnClick);
    remark_block.child(
        ui::h("div")
            .cls("annotation-edit-area")
            .child(std::move(area))
            .child(ui::h("div")
                       .cls("annotation-edit-actions")
                       .child(ui::h("button")
                                  .cls("annotation-cancel-btn")
                                  .text("取消")
                                  .on("click", [cancel](const ui::Event&) { cancel(); }, kOwnClick))
                       .child(ui::h("button")
                                  .cls("annotation-save-btn")
                                  .text("保存")
                                  .on("click", [save](const ui::Event&) { save(); }, kOwnClick))));
  } else {
    // The placeholder is used for display only; `remark` stays empty, so the edit button never
    // copies the placeholder into the draft.
    remark_block.child(
        ui::h("div")
            .cls(fmt::format("annotation-remark-text {}", remark.empty() ? "remark-empty" : ""))
            .text(remark.empty() ? std::string("暂无备注") : remark));
  }

  ui::Node meta = ui::h("div").cls("annotation-meta").child(
      ui::h("span").text(fmt::format("{}: {}", lang.text("creator"), creator)));
  // The separator belongs to the date's span, so none is left dangling when there is no date.
  if (!date.empty()) meta.child(ui::h("span").text(fmt::format(" | {}", date)));

  return ui::h("div")
      .cls(fmt::format("annotation-card {}", selected ? "selected" : ""))
      .on("click", [id = a.id, on_select = props.on_select](const ui::Event&) { on_select(id); })
      .child(ui::h("div")
                 .cls("annotation-card-header")
                 .child(ui::h("span").cls("annotation-type").text(std::move(type_label)))
                 .child(std::move(actions)))
      .child(std::move(remark_block))
      .child(std::move(meta));
}

}  // namespace app
