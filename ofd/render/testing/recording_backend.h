// Test helper: a RenderBackend that writes every call it receives as one
// line of text, so that a test can compare the call sequence of a render
// with a table. Header-only so that nothing of it reaches the library.
#ifndef OFD_RENDER_TESTING_RECORDING_BACKEND_H_
#define OFD_RENDER_TESTING_RECORDING_BACKEND_H_

#include <fmt/core.h>

#include <memory>
#include <string>
#include <vector>

#include "ofd/model/style_names.h"
#include "ofd/render/render_backend.h"

namespace ofd::testing {

// What a recording backend saw; shared so that it outlives the renderer.
struct Recording {
  // Holds failing calls too: log appends the text before it looks at fail_on.
  std::vector<std::string> calls;
  // Filled before log runs, so entry n belongs to the nth "set_draw_params" in calls, whether or
  // not that call failed.
  std::vector<DrawParams> params;             // every set_draw_params
  std::vector<std::vector<Glyph>> glyph_runs;  // every draw_glyphs
  // A call without a transform is stored as a default Matrix, which keeps the indexes in step with
  // the "draw_image" lines but hides that none was given.
  std::vector<Matrix> image_transforms;        // every draw_image
  // Calls whose name is listed here fail with a RenderError.
  std::vector<std::string> fail_on;

  // The calls whose text starts with `prefix`.
  std::vector<std::string> starting_with(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& c : calls) {
      // Matches on plain text, not on whole names: "push_clip" finds both fill rules, and
      // "begin_p" would find begin_page as well as begin_path.
      if (c.starts_with(prefix)) out.push_back(c);
    }
    return out;
  }
};

// Six significant digits without trailing zeros: 10.0 gives "10", 0.5 gives "0.5", 1234567 gives
// "1.23457e+06". Differences beyond the sixth digit therefore don't show in a compared call.
inline std::string num(double v) { return fmt::format("{:g}", v); }

// Draws nothing: an override turns its arguments into text, keeps aside what the text leaves out
// where a test may need it, and lets log decide whether the call succeeds.
class RecordingBackend : public RenderBackend {
 public:
  // `rec` must not be null, since log dereferences it unchecked.
  explicit RecordingBackend(std::shared_ptr<Recording> rec) : rec_(std::move(rec)) {}

  Status begin_render(const RenderConfig&) override { return log("begin_render"); }
  Status end_render() override { return log("end_render"); }
  Status begin_page(const Page& page, const RenderConfig&) override {
    return log("begin_page " + page.area.physical_box);
  }
  Status end_page() override { return log("end_page"); }
  Status set_draw_params(const DrawParams& p) override {
    rec_->params.push_back(p);
    return log("set_draw_params");
  }
  Status begin_path() override { return log("begin_path"); }
  Status move_to(double x, double y) override { return log("move_to " + num(x) + " " + num(y)); }
  Status line_to(double x, double y) override { return log("line_to " + num(x) + " " + num(y)); }
  // Only the end point is written, here and in quad_to and arc_to, so curves that differ just in
  // their other arguments record the same line.
  Status cubic_to(double, double, double, double, double x, double y) override {
    return log("cubic_to " + num(x) + " " + num(y));
  }
  Status quad_to(double, double, double x, double y) override { return log("quad_to " + num(x) + " " + num(y)); }
  Status arc_to(double, double, double, int, int, double x, double y) override {
    return log("arc_to " + num(x) + " " + num(y));
  }
  Status close_path() override { return log("close_path"); }
  Status fill_path(FillRule) override { return log("fill_path"); }
  Status stroke_path() override { return log("stroke_path"); }
  Status fill_and_stroke_path(FillRule) override { return log("fill_and_stroke_path"); }
  Status draw_text(double, double, std::string_view, const Font&, const Matrix&) override {
    return log("draw_text");
  }
  Status draw_image(double x, double y, double w, double h, const CachedImage& image,
                    const std::optional<Matrix>& transform) override {
    rec_->image_transforms.push_back(transform.value_or(Matrix{}));
    return log("draw_image " + image.resource_id + " " + num(x) + " " + num(y) + " " + num(w) + " " + num(h));
  }
  Status fill_rect(double x, double y, double w, double h, const Color&, const std::optional<Matrix>&) override {
    return log("fill_rect " + num(x) + " " + num(y) + " " + num(w) + " " + num(h));
  }
  Status stroke_rect(double, double, double, double, const Color&, double) override { return log("stroke_rect"); }
  // A blend other than kNormal is logged after the offset by its name.
  Status push_translate(double x, double y, BlendMode blend) override {
    // The mode carries its own leading space, so a normal blend leaves no trailing blank:
    // "push_translate 1 2".
    const std::string mode = blend == BlendMode::kNormal ? "" : " " + std::string(blend_mode_name(blend));
    return log("push_translate " + num(x) + " " + num(y) + mode);
  }
  Status pop_translate() override { return log("pop_translate"); }
  // Not logged, so neither the call list nor fail_on knows of it.
  Result<std::vector<std::uint8_t>> output() override { return std::vector<std::uint8_t>{}; }
  bool is_raster() const override { return false; }
  RenderStats stats() const override { return {}; }
  Status draw_glyphs(double x, double y, std::span<const Glyph> glyphs, const Font&, const Matrix& m) override {
    // A span only borrows its glyphs; the copy keeps them readable after the call returns.
    rec_->glyph_runs.emplace_back(glyphs.begin(), glyphs.end());
    return log("draw_glyphs " + num(x) + " " + num(y) + " [" + num(m.a) + " " + num(m.b) + " " + num(m.c) + " " +
               num(m.d) + " " + num(m.e) + " " + num(m.f) + "]");
  }
  Status push_clip(FillRule rule) override {
    return log(rule == FillRule::kEvenOdd ? "push_clip evenodd" : "push_clip nonzero");
  }
  Status pop_clip() override { return log("pop_clip"); }
  // The glyphs are not added to glyph_runs, whose entries would otherwise no longer line up with
  // the "draw_glyphs" lines.
  Status add_glyph_outlines(double x, double y, std::span<const Glyph>, const Font&, const Matrix& m) override {
    return log("add_glyph_outlines " + num(x) + " " + num(y) + " [" + num(m.a) + " " + num(m.b) + " " + num(m.c) +
               " " + num(m.d) + " " + num(m.e) + " " + num(m.f) + "]");
  }
  Status begin_tile(double w, double h, const Matrix& m) override {
    return log("begin_tile " + num(w) + " " + num(h) + " [" + num(m.a) + " " + num(m.b) + " " + num(m.c) + " " +
               num(m.d) + " " + num(m.e) + " " + num(m.f) + "]");
  }
  Result<std::size_t> end_tile() override {
    // A failure listed in fail_on returns here, before a number is used up.
    OFD_RETURN_IF_ERROR(log("end_tile"));
    // Numbers go by the order in which tiles end, from 0: of two nested tiles the inner one gets
    // the lower number.
    return tiles_++;
  }

 private:
  // Runs on across pages; begin_page does not reset it.
  std::size_t tiles_ = 0;
  Status log(std::string call) {
    // The name is the text before the first space: "move_to 1 2" gives "move_to", and a call
    // without arguments is taken whole. It has to be copied out before the next line moves `call`
    // away.
    const std::string name = call.substr(0, call.find(' '));
    rec_->calls.push_back(std::move(call));
    for (const auto& f : rec_->fail_on) {
      // Compares whole names, so an entry with arguments, such as "move_to 0 0", matches nothing.
      if (f == name) return std::unexpected(OfdError::render_error(name + " failed"));
    }
    return ok();
  }
  std::shared_ptr<Recording> rec_;
};

}  // namespace ofd::testing

#endif  // OFD_RENDER_TESTING_RECORDING_BACKEND_H_
